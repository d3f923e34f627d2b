/*
 * Puts a running-total check box and a filter label on the base trend window and overrides the
 * hooks that depend on them. The check box holds the only state: RunningTotals, TipTitle and
 * TipTitleWidth read its checked flag afresh on each call. A click therefore only has to end a
 * label edit and redisplay.
 */
#include "graphs/Graph04.h"

#include <QApplication>
#include <QFontMetrics>

#include "controls/CompoEsControls.h"
#include "graphs/GrfGlobals.h"
#include "reports/frame/EditLabelEs.h"

namespace nkgrf {

TGraph04Form* Graph04Form = nullptr;

namespace {

QFont PixelFont(const QString& name, int pixels, bool bold) {
  QFont f(name);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

}  // namespace

TGraph04Form::TGraph04Form(QWidget* parent) : TGraph02Form(parent) {
  TotalCheckBox = new TCheckBoxEs(ParamPanel);
  TotalCheckBox->setText(QStringLiteral("累積"));
  TotalCheckBox->setFont(PixelFont(QStringLiteral("ＭＳ ゴシック"), 13, false));
  TotalCheckBox->setGeometry(12, 9, 56, 20);
  PeriodTypeGroup->setGeometry(72, 0, 169, kShareParamHeight - 2);
  connect(TotalCheckBox, &QCheckBox::clicked, this, [this] {
    EndLabelEdit();
    GraphDisp();
  });
  SelectGroupLabel = new TEditLabelEs(HeaderPanel);
  SelectGroupLabel->setFont(PixelFont(QStringLiteral("ＭＳ ゴシック"), 12, true));
  SelectGroupLabel->setGeometry(2, 18, 240, 16);
  SelectGroupLabel->DefaultWidth = 240;
  SelectGroupLabel->SetAutoSize(true);
  SelectGroupLabel->SetCaption(SelectGroup);
  SelectGroupLabel->setVisible(!SelectGroup.isEmpty());
  SelectGroupLabel->OnMouseUp = [this](QObject* s, TMouseButton, TShiftState, int x, int y) {
    EditLabelMouseUp(static_cast<TEditLabelEs*>(s), x, y);
  };
}

// Besides keys starting with 7, a key starting with 9 counts when its third character is 7: "9a7"
// does, "97" does not. For a shorter key mid() gives an empty string, so no length check is
// needed.
bool TGraph04Form::Negated(const QString& Key) const {
  return Key.startsWith(u'7') || (Key.startsWith(u'9') && Key.mid(2, 1) == u"7");
}

bool TGraph04Form::RunningTotals() const { return TotalCheckBox->isChecked(); }

QString TGraph04Form::TipTitle(int N) const {
  if (!TotalCheckBox->isChecked()) return TGraph02Form::TipTitle(N);
  return RangeTipText(PeriodType(), N, StartDate);
}

int TGraph04Form::TipTitleWidth() const {
  if (!TotalCheckBox->isChecked()) return 0;
  // Works on a copy of the font, so the grid keeps its own.
  QFont f = LegendGrid->font();
  f.setFamily(QStringLiteral("ＭＳ ゴシック"));
  f.setBold(true);
  return QFontMetrics(f).horizontalAdvance(RangeTipSample(PeriodType()));
}

}  // namespace nkgrf
