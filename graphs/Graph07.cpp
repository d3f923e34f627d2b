#include "graphs/Graph07.h"


namespace nkgrf {

TGraph07Form* Graph07Form = nullptr;

namespace {

QString FirstPeriod() { return QStringLiteral("%1 ～ %2").arg(ReportDate1, ReportDate2); }
QString SecondPeriod() { return QStringLiteral("%1 ～ %2").arg(ReportSDate1, ReportSDate2); }

}  // namespace

TGraph07Form::TGraph07Form(QWidget* parent) : TGraph05Form(parent) {
  UseGroupLabel();
  NameLabel1->setText(FirstPeriod());
  NameLabel2->setText(SecondPeriod());
  // The names are as wide as "yyyy/mm/dd ～ yyyy/mm/dd"; the second pair stands further right.
  PlaceLegend(16, 56, 161, 248, 288, 161);
}

QString TGraph07Form::TipCaption(int Line) const {
  switch (Line) {
    case 0: return QStringLiteral("   ") + FirstPeriod();
    case 1: return QStringLiteral("   ") + SecondPeriod();
    default: return QString(14, u' ') + u'差';
  }
}

}  // namespace nkgrf
