/*
 * Adds a running-total check box and a group filter line to the inherited trend window. The box
 * holds the only copy of that choice: page data, hover title and tip width each read it through
 * the overrides here.
 */
#include "graphs/Graph03.h"

#include <QApplication>
#include <QFontMetrics>

#include "controls/CompoEsControls.h"
#include "graphs/GrfGlobals.h"
#include "reports/frame/EditLabelEs.h"

namespace nkgrf {

TGraph03Form* Graph03Form = nullptr;

namespace {

// Sized in pixels, not points, so the text keeps to the fixed pixel geometry below at any screen
// resolution.
QFont PixelFont(const QString& name, int pixels, bool bold) {
  QFont f(name);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

}  // namespace

TGraph03Form::TGraph03Form(QWidget* parent) : TGraph01Form(parent) {
  TotalCheckBox = new TCheckBoxEs(ParamPanel);
  TotalCheckBox->setText(QStringLiteral("累積"));
  TotalCheckBox->setFont(PixelFont(QStringLiteral("ＭＳ ゴシック"), 13, false));
  TotalCheckBox->setGeometry(10, 13, 60, 20);
  // Starts 2 px right of the check box, which ends at 10 + 60 = 70.
  PeriodTypeGroup->setGeometry(72, 0, kLegendWidth - 72, 38);
  // clicked fires on user clicks only; setChecked from code does not redraw the graph.
  connect(TotalCheckBox, &QCheckBox::clicked, this, [this] {
    EndLabelEdit();
    GraphDisp();
  });
  SelectGroupLabel = new TEditLabelEs(HeaderPanel);
  SelectGroupLabel->setFont(PixelFont(QStringLiteral("ＭＳ Ｐゴシック"), 12, true));
  SelectGroupLabel->setGeometry(2, 18, 240, 16);
  SelectGroupLabel->DefaultWidth = 240;
  SelectGroupLabel->SetAutoSize(true);
  SelectGroupLabel->SetCaption(SelectGroup);
  SelectGroupLabel->setVisible(!SelectGroup.isEmpty());
  SelectGroupLabel->OnMouseUp = [this](QObject* s, TMouseButton, TShiftState, int x, int y) {
    EditLabelMouseUp(static_cast<TEditLabelEs*>(s), x, y);
  };
}

bool TGraph03Form::RunningTotals() const { return TotalCheckBox->isChecked(); }

QString TGraph03Form::TipTitle(int N) const {
  const QString period = TGraph01Form::TipTitle(N);
  if (!TotalCheckBox->isChecked()) return period;
  // By month from April 2024, N = 2 gives "2024年4月～2024年6月", the span RunOn has summed.
  return RangeTipText(PeriodType(), N, StartDate);
}

int TGraph03Form::TipTitleWidth() const {
  // 0 makes PrepareTip skip widening the name column.
  if (!TotalCheckBox->isChecked()) return 0;
  QFont f = LegendGrid->font();
  f.setFamily(QStringLiteral("ＭＳ ゴシック"));
  f.setBold(true);
  return QFontMetrics(f).horizontalAdvance(RangeTipSample(PeriodType()));
}

void TGraph03Form::LayoutExtras() {}

}  // namespace nkgrf
