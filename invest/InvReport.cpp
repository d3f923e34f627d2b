/*
 * Builds the report request for the analysis on screen and hands it over. ReportBtnClick first
 * ends an open forecast edit, and only then does MakeInvReportRequest read the panels, keys and
 * rows from the frame, so a pending entry can still reach the list rows. The analysis type selects
 * the keys, the section name and the rows in three separate switches, which have to agree with
 * each other.
 */
#include "invest/InvReport.h"

#include <QCoreApplication>

#include "controls/CompoEsControls.h"
#include "controls/TStringListEs.h"
#include "data/ReportKind.h"
#include "invest/InvView.h"
#include "store/CommonIni.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk::inv {

// Enumerations are written as their numeric values, so renumbering one changes the request.
QList<QPair<QString, QString>> InvReportKeys(const TInvViewFrame& Frame, const InvReportPanelState& Panels) {
  QList<QPair<QString, QString>> keys;
  const auto add = [&keys](const char* key, const QString& value) { keys.append({QLatin1String(key), value}); };
  const auto number = [](int n) { return QString::number(n); };
  add("InvestDate", FormatDateText(Frame.InvestDate));
  add("InvType", number(Frame.InvType));
  // Only the shown analysis adds its settings; Panels holds values for the others too, and they
  // stay out.
  switch (Frame.InvType) {
    case itHolder:
    case itExpect:
    case itReally:
      add("InvKind", number(Frame.InvKind));
      add("AsBaseMType", number(Frame.BaseMTypeCheckBox->isChecked() ? 1 : 0));
      break;
    case itBRate:
      add("BRateIndex", number(Panels.BRateIndex));
      add("BRateBrand", Panels.BRateBrand);
      add("BRateMType", Panels.BRateMType);
      add("BRateDateType", number(Frame.BRateDateType));
      add("BrandName", TrimSpaces(Panels.BrandName));
      add("MTypeName", TrimSpaces(Panels.MTypeName));
      break;
    case itPFolio:
      add("PFolioType", number(Frame.PFolioType));
      add("PFolioOrder", number(Panels.PFolioOrder));
      break;
  }
  return keys;
}

QString InvReportSection(TInvType Type) {
  switch (Type) {
    case itBRate: return QStringLiteral("BRATE");
    case itPFolio: return QStringLiteral("PFOLIO");
    default: return QStringLiteral("INVEST");
  }
}

QStringList InvReportRows(const TInvViewFrame& Frame, const InvReportPanelState& Panels) {
  switch (Frame.InvType) {
    case itBRate: return Panels.BRateRows;
    case itPFolio: return Panels.PFolioRows;
    default: return Frame.InvestList->Lines();
  }
}

nk::ReportRequest MakeInvReportRequest(TInvViewFrame& Frame) {
  const InvReportPanelState panels = InvReportPanels(Frame);
  nk::ReportRequest r;
  r.library = nk::ReportLibrary::Report;
  r.reportName = TitleOf(ReportKind::Invest);
  r.window = &Frame;
  // The common keys must be in place first, because the insertion below counts back from the last
  // of them.
  nk::AddCommonReportKeys(r, Frame.window());
  // The analysis' own keys go between OperationMode and Bounds (the last common key).
  const QList<QPair<QString, QString>> own = InvReportKeys(Frame, panels);
  // The list grows with each insertion, so size() - 1 is the place just before Bounds every time
  // and the keys keep their order: with Bounds at index 3, own[0] goes to 3 and own[1] to 4.
  for (qsizetype i = 0; i < own.size(); ++i) r.keys.insert(r.keys.size() - 1, own[i]);
  const QString section = InvReportSection(Frame.InvType);
  const QStringList rows = InvReportRows(Frame, panels);
  // Section and rows are captured by value because the function object leaves with the request,
  // after these locals are gone.
  r.addSections = [section, rows](const QString& requestFile) {
    return WriteIniList(requestFile, section, rows, 0);
  };
  return r;
}

}  // namespace nk::inv

void TInvViewFrame::ReportBtnClick() {
  // Whatever the editor holds belongs to the request.
  if (Panel->isVisible()) GridEditExit();
  // The hand-off disables the frame meanwhile and gives it back enabled and focused in every
  // case; a missing library or an unwritten request is reported there and nothing is sent.
  nk::ExecuteReportRequest(nk::inv::MakeInvReportRequest(*this));
}
