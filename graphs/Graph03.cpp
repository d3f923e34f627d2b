#include "graphs/Graph03.h"

#include <QApplication>
#include <QFontMetrics>

#include "controls/CompoEsControls.h"
#include "graphs/GrfGlobals.h"
#include "graphs/Prn01.h"
#include "reports/frame/EditLabelEs.h"

namespace nkgrf {

TGraph03Form* Graph03Form = nullptr;

namespace {

QFont PixelFont(const QString& name, int pixels, bool bold) {
  QFont f(name);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// The first period's start as the running total's title begins: year, month and day by day.
QString RangeStart(int periodType, TDateTime d) {
  QString text = QString::number(nk::YearOf(d)) + u'年';
  if (periodType == ptYear) return text;
  text += QString::number(nk::MonthOf(d)) + u'月';
  if (periodType == ptDay) text += QString::number(nk::DayOf(d)) + u'日';
  return text;
}

}  // namespace

TGraph03Form::TGraph03Form(QWidget* parent) : TGraph01Form(parent) {
  TotalCheckBox = new TCheckBoxEs(ParamPanel);
  TotalCheckBox->setText(QStringLiteral("累積"));
  TotalCheckBox->setFont(PixelFont(QStringLiteral("ＭＳ ゴシック"), 13, false));
  TotalCheckBox->setGeometry(10, 13, 60, 20);
  PeriodTypeGroup->setGeometry(72, 0, kLegendWidth - 72, 38);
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
  return RangeStart(PeriodType(), StartDate) + u'～' + period;
}

int TGraph03Form::TipTitleWidth() const {
  if (!TotalCheckBox->isChecked()) return 0;
  QFont f = LegendGrid->font();
  f.setFamily(QStringLiteral("ＭＳ ゴシック"));
  f.setBold(true);
  const QString longest = PeriodType() == ptDay     ? QStringLiteral("yyyy年mm月dd日～yyyy年mm月dd日")
                          : PeriodType() == ptMonth ? QStringLiteral("yyyy年mm月～yyyy年mm月")
                                                    : QStringLiteral("yyyy年～yyyy年");
  return QFontMetrics(f).horizontalAdvance(longest);
}

void TGraph03Form::LayoutExtras() {}

namespace Graph03 {

void ShowGraph() {
  auto* form = new TGraph03Form(CallerWindow);
  form->PrintGraph = &Prn03::PrintGraph;
  Graph03Form = form;
  struct Release {
    TGraph03Form* f;
    ~Release() {
      Graph03Form = nullptr;
      delete f;
      QApplication::processEvents();
    }
  } release{form};
  form->exec();
}

}  // namespace Graph03

}  // namespace nkgrf
