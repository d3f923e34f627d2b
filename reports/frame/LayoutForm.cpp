/*
 * Lets the user edit the titles, margins, column widths and date format of one report layout. Each
 * show loads the shared ReportLayout, sets the printer to its paper and copies it into controls
 * that were created once; OK copies them back and saves if anything changed. LengthEditExit is the
 * common check that corrects margins and widths and recomputes the blank left over at the right.
 * Since edits report changes made by code as well, filling_ is raised around such writes so that
 * LayoutModified records the user's changes.
 */
#include "reports/frame/LayoutForm.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <algorithm>

#include "controls/CompoEsCalc.h"
#include "controls/EditEs.h"
#include "controls/HelpDisp.h"
#include "platform/Color.h"
#include "platform/EnterKey.h"
#include "platform/Fonts.h"
#include "platform/MessageDlg.h"
#include "print/ExportWriter.h"
#include "print/Printer.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nk::repo {

// Cleared on each show and set by the reset button, or when OK stores a changed top or bottom
// margin. Cancelling after a reset leaves it set.
bool LayoutReset = false;

// Entry b - 1 belongs to radio button b, so the order also fixes the screen positions, with the
// weekday forms at the odd buttons. The weekday adds 4 to the width, two brackets and one
// double-width character: 5 becomes 9 for "mm/dd". The last entry is the fallback for an unknown
// format.
const std::array<LayoutDateFormat, kDateFormats> kLayoutDateFormats = {{
    {"mm/dd(aaa)", "mm/dd(aaa)", 9},
    {"mm/dd", "mm/dd", 5},
    {"ee/mm/dd(aaa)", "ee/mm/dd(aaa)", 12},
    {"ee/mm/dd", "ee/mm/dd", 8},
    {"gee/mm/dd(aaa)", "gee/mm/dd(aaa)", 13},
    {"gee/mm/dd", "gee/mm/dd", 9},
    {"yy/mm/dd(aaa)", "yy/mm/dd(aaa)", 12},
    {"yy/mm/dd", "yy/mm/dd", 8},
    {"yyyy/mm/dd(aaa)", "yyyy/mm/dd(aaa)", 14},
    {"yyyy/mm/dd", "yyyy/mm/dd", 10},
}};

namespace {

// Geometry of the rows of columns.
constexpr int kRowTop = 112;         // the row of the blank before the columns
constexpr int kRowStep = 22;
constexpr int kRowHeight = 20;
constexpr int kSecondColumn = 240;   // offset of the rows of columns 9 to 14
constexpr int kLabelX = 12;
constexpr int kTitleX = 92;
constexpr int kLengthX = 196;
constexpr int kSet1X = 252;
constexpr int kSet2X = 412;

bool IsOneOf(const QString& id, std::initializer_list<const char*> ids) {
  return std::any_of(ids.begin(), ids.end(), [&](const char* s) { return id == QLatin1String(s); });
}

// Layouts without a character total (widths made from settings, or no columns).
bool WithoutTotal(const QString& id) {
  return IsOneOf(id, {"REPORT30", "REPORT31", "REPORT34", "REPORT38", "REPORT39"});
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int w) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, kRowHeight);
  return l;
}

// A maxLength of 0 leaves the edit's own limit in place.
TEditEs* MakeEdit(QWidget* parent, TEditType type, int x, int y, int w, int maxLength) {
  auto* e = new TEditEs(parent);
  e->SetEditType(type);
  e->setGeometry(x, y, w, kRowHeight);
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  auto* b = new QPushButton(text, parent);
  b->setGeometry(x, y, w, h);
  nk::PressOnEnter(b);
  return b;
}

void SetEditColor(TEditEs* edit, TColor color) {
  QPalette p = edit->palette();
  p.setColor(QPalette::Base, nk::ToQColor(color));
  edit->setPalette(p);
}

// A width edit that follows the date format: read-only, grey and skipped by Tab.
void SetFixed(TEditEs* edit, bool fixed) {
  edit->setReadOnly(fixed);
  SetEditColor(edit, fixed ? clBtnFace : clWindow);
  edit->setFocusPolicy(fixed ? Qt::NoFocus : Qt::StrongFocus);
}

QString MarginText(float mm) { return QString::number(static_cast<double>(mm), 'f', 2); }

}  // namespace

// Creates every control the layouts can need, once. The control arrays are used from index 1,
// matching the column numbers, and many controls start at 0 because PlaceRow or FillControls moves
// them later. Which are visible, and with what text, is decided in FillControls.
TLayoutForm::TLayoutForm(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("LayoutForm"));
  setWindowTitle(ProgramTitle);
  setFixedSize(kLayoutFormWidth, kLayoutFormHeight);
  setFont(nk::MakeFont(QStringLiteral("MS UI Gothic"), 9));
  setAttribute(Qt::WA_InputMethodEnabled, false);
  CalcPopup = new TCalcEs(this);

  HeaderPanel = new QWidget(this);
  HeaderPanel->setGeometry(0, 0, width(), 30);
  HeaderPanel->setAutoFillBackground(true);
  nk::SetWindowColor(HeaderPanel, clNavy);
  HeaderCaption = new QLabel(QStringLiteral("レポートライター"), HeaderPanel);
  HeaderCaption->setGeometry(8, 0, width() - 16, 30);
  HeaderCaption->setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 11, fsBold));
  HeaderCaption->setStyleSheet(QStringLiteral("color: white;"));

  MakeLabel(this, QStringLiteral("レポートタイトル :"), kLabelX, 40, 110);
  ReportTitleEdit = MakeEdit(this, etStr, 124, 40, 433, 0);
  ReportTitleEdit->setObjectName(QStringLiteral("ReportTitleEdit"));
  ReportTitleEdit->setAttribute(Qt::WA_InputMethodEnabled, true);

  MakeLabel(this, QStringLiteral("レポートの余白 :"), kLabelX, 68, 100);
  const auto margin = [this](const char* side, int x, const char* name) {
    MakeLabel(this, QString::fromUtf8(side), x, 68, 16);
    TEditEs* e = MakeEdit(this, etNum, x + 16, 68, 58, 8);
    e->SetDecimal(2);
    e->SetLargeDecimal(2);
    e->SetDisplayFormat(QStringLiteral("0.00"));
    e->setObjectName(QString::fromLatin1(name));
    return e;
  };
  LeftMarginEdit = margin("左", 116, "LeftMarginEdit");
  RightMarginEdit = margin("右", 196, "RightMarginEdit");
  TopMarginEdit = margin("上", 276, "TopMarginEdit");
  BottomMarginEdit = margin("下", 356, "BottomMarginEdit");
  MakeLabel(this, QStringLiteral("(単位:mm)"), 440, 68, 80);

  HeaderLabel = MakeLabel(this, QStringLiteral("項目タイトル :"), kLabelX, kRowTop - 20, 100);
  HeaderLabel2 = MakeLabel(this, QStringLiteral("項目タイトル :"), kLabelX + kSecondColumn, kRowTop - 20, 100);
  LengthHeaderLabel = MakeLabel(this, QStringLiteral("表示幅"), 136, kRowTop - 20, 112);
  LengthHeaderLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LengthHeaderLabel2 = MakeLabel(this, QStringLiteral("表示幅"), kLengthX + kSecondColumn, kRowTop - 20, 48);
  LengthHeaderLabel->setObjectName(QStringLiteral("LengthHeaderLabel"));

  const QFont mincho = nk::MakeFont(QStringLiteral("ＭＳ 明朝"), 9);
  const auto lengthEdit = [&](const QString& name) {
    TEditEs* e = MakeEdit(this, etInt, 0, 0, 40, 4);
    e->SetDisplayFormat(QStringLiteral("0"));
    e->setFont(mincho);
    e->setObjectName(name);
    return e;
  };
  LeftTitleLabel = MakeLabel(this, QStringLiteral("左余白"), 0, 0, 78);
  LeftTitleEdit = MakeLabel(this, QStringLiteral("----"), 0, 0, 100);
  LeftLengthEdit = lengthEdit(QStringLiteral("LeftLengthEdit"));
  // Row 0 is the blank before the columns, so column i can use row i directly.
  PlaceRow(0, LeftTitleLabel, LeftTitleEdit, LeftLengthEdit);
  for (int i = 1; i <= kLayoutRows; ++i) {
    TitleLabel[i] = MakeLabel(this, QString(), 0, 0, 78);
    TitleEdit[i] = MakeEdit(this, etStr, 0, 0, 100, 0);
    TitleEdit[i]->setObjectName(QStringLiteral("TitleEdit%1").arg(i));
    TitleEdit[i]->setAttribute(Qt::WA_InputMethodEnabled, true);
    NoTitleLabel[i] = MakeLabel(this, QStringLiteral("な し"), 0, 0, 100);
    LengthEdit[i] = lengthEdit(QStringLiteral("LengthEdit%1").arg(i));
    PlaceRow(i, TitleLabel[i], TitleEdit[i], LengthEdit[i]);
    // The label shares the title edit's place; FillControls shows one or the other, depending on
    // whether the column's title can be edited.
    NoTitleLabel[i]->move(TitleEdit[i]->pos());
  }
  RightTitleLabel = MakeLabel(this, QStringLiteral("右余白"), 0, 0, 78);
  RightTitleEdit = MakeLabel(this, QStringLiteral("----"), 0, 0, 100);
  RightLengthEdit = lengthEdit(QStringLiteral("RightLengthEdit"));
  // The characters left over: recomputed by every width check, never typed.
  RightLengthEdit->setReadOnly(true);
  RightLengthEdit->setFocusPolicy(Qt::NoFocus);

  const QFont navy = nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 9);
  STypeLabel1 = MakeLabel(this, QString(), kSet1X, 0, 150);
  STypeLabel2 = MakeLabel(this, QString(), kSet2X, 0, 146);
  for (QLabel* l : {STypeLabel1, STypeLabel2}) {
    l->setFont(navy);
    l->setStyleSheet(QStringLiteral("color: navy;"));
  }
  SHeaderLabel1 = MakeLabel(this, QStringLiteral("項目タイトル :"), kSet1X, 0, 100);
  SHeaderLabel2 = MakeLabel(this, QStringLiteral("項目タイトル :"), kSet2X, 0, 100);
  for (int k = 1; k <= kLayoutSubRows; ++k) {
    STitleLabel1[k] = MakeLabel(this, QString(), kSet1X, 0, 72);
    STitleEdit1[k] = MakeEdit(this, etStr, kSet1X + 74, 0, 80, 0);
    STitleLabel2[k] = MakeLabel(this, QString(), kSet2X, 0, 72);
    STitleEdit2[k] = MakeEdit(this, etStr, kSet2X + 74, 0, 71, 0);
    STitleEdit1[k]->setObjectName(QStringLiteral("STitleEdit1%1").arg(k));
    STitleEdit2[k]->setObjectName(QStringLiteral("STitleEdit2%1").arg(k));
  }

  const TDateTime today = nk::Today();
  DateFormatGroup = new QGroupBox(QStringLiteral("日付の表示形式（例：") + nk::FormatDateTime(u"yyyy/mm/dd", today) +
                                      QStringLiteral("）"),
                                  this);
  DateFormatGroup->setGeometry(240, 290, 222, 110);  // beside InitBtn, under the rows
  for (int b = 1; b <= kDateFormats; ++b) {
    const LayoutDateFormat& f = kLayoutDateFormats[b - 1];
    // The era formats show today's letter, the one the reports print today ("R08/..."), not a
    // fixed "H" that would pair a Heisei letter with another era's year.
    DateFormatBtn[b] = new QRadioButton(FormatDateEraInitial(QString::fromLatin1(f.pattern), today), DateFormatGroup);
    DateFormatBtn[b]->setObjectName(QStringLiteral("DateFormatBtn%1").arg(b));
    // The formats with the weekday, the longer ones, on the left.
    DateFormatBtn[b]->setGeometry(b % 2 == 1 ? 4 : 122, 18 + (b - 1) / 2 * 18, b % 2 == 1 ? 118 : 98, 18);
    // The signal is clicked, not toggled, because setChecked from code must not shift the column
    // widths.
    connect(DateFormatBtn[b], &QRadioButton::clicked, this, [this, b] { DateFormatBtnClick(b); });
  }

  InitBtn = MakeButton(this, QStringLiteral("既定値に戻す"), 464, 363, 93, 20);
  InitBtn->setObjectName(QStringLiteral("InitBtn"));
  OKBtn = MakeButton(this, QStringLiteral("OK"), 300, 404, 80, 24);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = MakeButton(this, QStringLiteral("キャンセル"), 386, 404, 80, 24);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  HelpBtn = MakeButton(this, QStringLiteral("ヘルプ"), 472, 404, 80, 24);
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  connect(InitBtn, &QPushButton::clicked, this, [this] { InitBtnClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });

  // Every edit marks the layout modified; margins and widths are checked when left, and open
  // the calculator on a double click.
  std::vector<TEditEs*> numbers = {LeftMarginEdit, RightMarginEdit, TopMarginEdit, BottomMarginEdit, LeftLengthEdit};
  // RightLengthEdit is left out on purpose: it holds a computed remainder, so a change in it is no
  // edit of the layout.
  for (int i = 1; i <= kLayoutRows; ++i) numbers.push_back(LengthEdit[i]);
  std::vector<TEditEs*> edits = numbers;
  edits.push_back(ReportTitleEdit);
  for (int i = 1; i <= kLayoutRows; ++i) edits.push_back(TitleEdit[i]);
  for (int k = 1; k <= kLayoutSubRows; ++k) edits.insert(edits.end(), {STitleEdit1[k], STitleEdit2[k]});
  for (TEditEs* e : edits) connect(e, &QLineEdit::textChanged, this, [this] { LayoutEditChange(); });
  for (TEditEs* e : numbers) {
    e->OnExit = [this](QObject* sender) { LengthEditExit(sender); };
    e->OnDblClickEs = [this, e](QObject*) { CalcEditDblClick(e); };
  }
  // Down without Ctrl or Shift opens the calculator as a double click does. A read-only edit
  // leaves the key untouched.
  LeftMarginEdit->OnKeyDown = [this](QObject*, int& key, TShiftState shift) {
    if (LeftMarginEdit->isReadOnly()) return;
    if (key == Qt::Key_Up || key == Qt::Key_Left || key == Qt::Key_Right) key = 0;
    if (key == Qt::Key_Down && !(shift & (ssCtrl | ssShift))) {
      key = 0;
      CalcEditDblClick(LeftMarginEdit);
    }
  };
}

// Row 8 in the first column of rows lies at 112 + 8 * 22 = 288. Row 9 in the second column counts
// as row 1 there and lies at 134, level with column 1.
int TLayoutForm::RowTop(int Row, bool Second) const {
  return kRowTop + (Second ? Row - 8 : Row) * kRowStep;
}

void TLayoutForm::PlaceRow(int Row, QLabel* Label, QWidget* Title, TEditEs* Length) {
  PlaceRow(Row, Row > 8, Label, Title, Length);
}

// Second is passed separately because the blank after the columns does not follow the "above 8"
// rule: after exactly 8 columns it is row 9 but stays in the first column, at y 310.
void TLayoutForm::PlaceRow(int Row, bool Second, QLabel* Label, QWidget* Title, TEditEs* Length) {
  const int dx = Second ? kSecondColumn : 0;
  const int y = RowTop(Row, Second);
  Label->move(kLabelX + dx, y);
  Title->move(kTitleX + dx, y);
  Length->move(kLengthX + dx, y);
}

void TLayoutForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored. Loading again then would throw away what the user has typed.
  if (!event->spontaneous()) FormShow();
}

// The order matters: the layout names the paper, the printer must have that paper before
// FillControls checks the margins against it, and LayoutModified is cleared last so that the
// dialog opens unmodified.
void TLayoutForm::FormShow() {
  LayoutReset = false;
  LoadLayout(false);
  CreatePrinterEx().SetPaperSize(ReportLayout.PaperSize, ReportLayout.Orientation);
  FillControls();
  LayoutModified = false;
  HeaderCaption->setText(QStringLiteral(" レイアウト設定 ： ") + ReportLayout.RequestTitle);
  ReportTitleEdit->setFocus();
}

// Runs on each show and again after a reset, so it must undo whatever an earlier layout left
// behind: hidden rows, locked widths, moved labels. It only reads ReportLayout; corrections made
// by the width check stay in the controls until StoreControls.
void TLayoutForm::FillControls() {
  filling_ = true;
  const TReportLayout& l = ReportLayout;
  const QString& id = l.LayoutID;
  ReportTitleEdit->SetAsString(l.ReportTitle);
  LeftMarginEdit->SetAsString(MarginText(l.LeftMargin));
  RightMarginEdit->SetAsString(MarginText(l.RightMargin));
  TopMarginEdit->SetAsString(MarginText(l.TopMargin));
  BottomMarginEdit->SetAsString(MarginText(l.BottomMargin));
  const int count = std::min(l.FieldCount, kLayoutRows);
  for (int i = 1; i <= kLayoutRows; ++i) {
    const bool column = i <= count;
    // With TitleStart 2 and TitleCount 3, columns 3, 4 and 5 get an edit and the others the fixed
    // label.
    const bool editable = i > l.TitleStart && i <= l.TitleStart + l.TitleCount;
    TitleLabel[i]->setVisible(column);
    LengthEdit[i]->setVisible(column);
    TitleEdit[i]->setVisible(column && editable);
    NoTitleLabel[i]->setVisible(column && !editable);
    NoTitleLabel[i]->setText(QStringLiteral("な し"));
    // Unlocks each row first, since the date column locked by an earlier fill may be another one
    // now.
    SetFixed(LengthEdit[i], false);
    TitleLabel[i]->setText(column ? l.DefFieldName[static_cast<std::size_t>(i - 1)] : QString());
  }
  int trailing = count + 1;
  if (IsOneOf(id, {"REPORT30", "REPORT31"})) {
    for (int i = 1; i <= 3; ++i) NoTitleLabel[i]->setText(QStringLiteral("----"));
    // These layouts put the blank after the columns at row 5, whatever their column count.
    trailing = 5;
  }
  // The blank after the columns moves into the second column of rows only with more than 8
  // columns; after exactly 8 it stays in the first, under the 8th.
  const bool second = count > 8;
  PlaceRow(trailing, second, RightTitleLabel, RightTitleEdit, RightLengthEdit);
  HeaderLabel2->setVisible(second);
  LengthHeaderLabel2->setVisible(second);
  // FieldName holds just the editable titles, counted from 0: with TitleStart 2, FieldName[0]
  // belongs to column 3. StoreControls uses the same mapping in reverse.
  for (int k = 0; k < l.TitleCount && l.TitleStart + 1 + k <= kLayoutRows; ++k)
    TitleEdit[l.TitleStart + 1 + k]->SetAsString(l.FieldName[static_cast<std::size_t>(k)]);

  // Alternative titles beside their columns, the headings above the first of them.
  for (QWidget* w : {static_cast<QWidget*>(STypeLabel1), static_cast<QWidget*>(STypeLabel2),
                     static_cast<QWidget*>(SHeaderLabel1), static_cast<QWidget*>(SHeaderLabel2)})
    w->hide();
  // Hides all the alternative titles first, because the part below shows only as many as this
  // layout has.
  for (int k = 1; k <= kLayoutSubRows; ++k)
    for (QWidget* w : {static_cast<QWidget*>(STitleLabel1[k]), static_cast<QWidget*>(STitleEdit1[k]),
                       static_cast<QWidget*>(STitleLabel2[k]), static_cast<QWidget*>(STitleEdit2[k])})
      w->hide();
  if (l.SubCount > 0) {
    const int top = RowTop(l.SubStart + 1);
    const bool expense = id == QLatin1String("REPORT04") || id == QLatin1String("REPORT07");
    STypeLabel1->setText(expense ? QStringLiteral("支出カテゴリー") : QStringLiteral("負債アカウント"));
    STypeLabel2->setText(id == QLatin1String("REPORT04")   ? QStringLiteral("損益･計算ｶﾃｺﾞﾘｰ")
                         : id == QLatin1String("REPORT07") ? QStringLiteral("計算カテゴリー")
                                                           : QStringLiteral("計算アカウント"));
    // With labels 16 high, the set's name covers top - 34 to top - 18 and the heading top - 16 to
    // top, where the first row begins.
    STypeLabel1->move(kSet1X, top - 34);
    STypeLabel2->move(kSet2X, top - 34);
    SHeaderLabel1->move(kSet1X, top - 16);
    SHeaderLabel2->move(kSet2X, top - 16);
    // The headings sit tight above the rows: their labels are a little shorter than a row.
    for (QLabel* h : {STypeLabel1, STypeLabel2, SHeaderLabel1, SHeaderLabel2}) {
      h->resize(h->width(), 16);
      h->show();
    }
    for (int k = 0; k < l.SubCount && k < kLayoutSubRows; ++k) {
      const int y = RowTop(l.SubStart + 1 + k);
      STitleLabel1[k + 1]->move(kSet1X, y);
      STitleEdit1[k + 1]->move(kSet1X + 74, y);
      STitleLabel2[k + 1]->move(kSet2X, y);
      STitleEdit2[k + 1]->move(kSet2X + 74, y);
      STitleLabel1[k + 1]->setText(l.DefSFieldName1[static_cast<std::size_t>(k)]);
      STitleEdit1[k + 1]->SetAsString(l.SFieldName1[static_cast<std::size_t>(k)]);
      STitleLabel2[k + 1]->setText(l.DefSFieldName2[static_cast<std::size_t>(k)]);
      STitleEdit2[k + 1]->SetAsString(l.SFieldName2[static_cast<std::size_t>(k)]);
      for (QWidget* w : {static_cast<QWidget*>(STitleLabel1[k + 1]), static_cast<QWidget*>(STitleEdit1[k + 1]),
                         static_cast<QWidget*>(STitleLabel2[k + 1]), static_cast<QWidget*>(STitleEdit2[k + 1])})
        w->show();
    }
  }

  LeftLengthEdit->SetAsInteger(l.FieldLength[0]);
  // Lifts the lock that the end of this method puts on the left blank for some layouts; without it
  // a later layout would keep the edit disabled.
  LeftLengthEdit->setEnabled(true);
  SetFixed(LeftLengthEdit, false);
  // In FieldLength, index 0 is the left blank, 1 to count are the columns and count + 1 is the
  // right blank. The index for the right blank is capped at the array's last element.
  for (int i = 1; i <= count; ++i) LengthEdit[i]->SetAsInteger(l.FieldLength[static_cast<std::size_t>(i)]);
  RightLengthEdit->SetAsInteger(l.FieldLength[static_cast<std::size_t>(std::min(count + 1, kLayoutFields - 1))]);

  DateFormatGroup->setVisible(l.DateField > 0);
  shownDateFormat_ = 0;
  if (l.DateField > 0 && l.DateField <= kLayoutRows) {
    SetFixed(LengthEdit[l.DateField], true);
    // A stored format that matches no entry, an empty one included, selects the last button, the
    // same fallback StoreControls uses.
    int checked = kDateFormats;
    for (int b = 1; b <= kDateFormats; ++b)
      if (l.DateFmt == QLatin1String(kLayoutDateFormats[b - 1].stored)) checked = b;
    DateFormatBtn[checked]->setChecked(true);  // no click: the widths stay
    shownDateFormat_ = checked;
  }
  // Must follow the widths, from which it computes the right blank. Without a sender it still
  // raises margins that are too small, but does not settle a pair of margins wider than the paper.
  LengthEditExit(nullptr);
  // The placeholder goes in after the check, which still reads this edit as a number. Disabling it
  // also tells StoreControls to keep the loaded width.
  if (IsOneOf(id, {"REPORT34", "REPORT38", "REPORT39"})) {
    LeftLengthEdit->SetAsString(QStringLiteral("---- "));
    SetFixed(LeftLengthEdit, true);
    LeftLengthEdit->setEnabled(false);
  }
  // The narrower position needs a caption on two lines: 53 is below the limit of 90 tested next,
  // 93 is not.
  if (IsOneOf(id, {"REPORT36", "REPORT37"})) InitBtn->setGeometry(504, 344, 53, 39);
  else InitBtn->setGeometry(464, 363, 93, 20);
  InitBtn->setText(InitBtn->width() < 90 ? QStringLiteral("既定値に\n戻す") : QStringLiteral("既定値に戻す"));
  filling_ = false;
}

void TLayoutForm::LayoutEditChange() {
  // Text changes arrive here for writes by code too; the flag keeps those from counting as edits.
  if (!filling_) LayoutModified = true;
}

// Corrects in a fixed order: margins up to the printer's minimum, negative widths to 0, the margin
// just left down to the paper, and then the right blank from the results. It runs when a numeric
// edit is left and, with a null Sender, after a fill or a change of date format.
void TLayoutForm::LengthEditExit(QObject* Sender) {
  // FillControls and DateFormatBtnClick may call this with the flag already raised, so the old
  // value is put back at the end rather than false.
  const bool keep = filling_;
  filling_ = true;  // corrections and the total are no edits of the user's
  const TPrinterEx& printer = CreatePrinterEx();
  const auto raise = [](TEditEs* e, float least) {
    // The edits show two decimals, so half of the last digit is tolerated. A minimum of 4.233 is
    // written as "4.23"; without the 0.005 that text would count as too small on each check.
    if (static_cast<float>(e->AsFloat()) < least - 0.005f) e->SetAsString(MarginText(least));
  };
  raise(LeftMarginEdit, PrinterXToMillimeters(printer.LeftMargin()));
  raise(RightMarginEdit, PrinterXToMillimeters(printer.RightMargin()));
  raise(TopMarginEdit, PrinterYToMillimeters(printer.TopMargin()));
  raise(BottomMarginEdit, PrinterYToMillimeters(printer.BottomMargin()));
  if (LeftLengthEdit->isEnabled() && LeftLengthEdit->AsInteger() < 0) LeftLengthEdit->SetAsInteger(0);
  for (int i = 1; i <= kLayoutRows; ++i)
    if (LengthEdit[i]->AsInteger() < 0) LengthEdit[i]->SetAsInteger(0);
  // Two margins wider than the paper: the one just left gives way.
  const auto fit = [](TEditEs* edited, TEditEs* other, float paper) {
    // On paper 210 wide with the other margin at 150, an entry of 80 makes 230 and is cut to 60.
    if (static_cast<float>(edited->AsFloat() + other->AsFloat()) > paper)
      edited->SetAsString(MarginText(paper - static_cast<float>(other->AsFloat())));
  };
  const float paperWidth = PrinterXToMillimeters(printer.PhysWidth());
  const float paperHeight = PrinterYToMillimeters(printer.PhysHeight());
  if (Sender == LeftMarginEdit) fit(LeftMarginEdit, RightMarginEdit, paperWidth);
  if (Sender == RightMarginEdit) fit(RightMarginEdit, LeftMarginEdit, paperWidth);
  if (Sender == TopMarginEdit) fit(TopMarginEdit, BottomMarginEdit, paperHeight);
  if (Sender == BottomMarginEdit) fit(BottomMarginEdit, TopMarginEdit, paperHeight);

  LengthHeaderLabel->setText(QStringLiteral("表示幅"));
  const TReportLayout& l = ReportLayout;
  QFont font = RightLengthEdit->font();
  if (WithoutTotal(l.LayoutID)) {
    RightLengthEdit->SetAsString(QStringLiteral("---- "));
    RightLengthEdit->setEnabled(false);
    font.setBold(false);
    SetEditColor(RightLengthEdit, clBtnFace);
    RightLengthEdit->setStyleSheet(QString());
  } else {
    // Works on a copy with the margins now on screen, so the total follows the typing while
    // ReportLayout stays unchanged until OK.
    TReportLayout edited = l;
    edited.LeftMargin = static_cast<float>(LeftMarginEdit->AsFloat());
    edited.RightMargin = static_cast<float>(RightMarginEdit->AsFloat());
    const int total = LayoutFittingCharacters(edited);
    LengthHeaderLabel->setText(QStringLiteral("表示幅(Total:%1)").arg(total));
    int used = LeftLengthEdit->AsInteger();
    for (int i = 1; i <= std::min(l.FieldCount, kLayoutRows); ++i) used += LengthEdit[i]->AsInteger();
    // With a total of 100, a left blank of 2 and columns adding up to 90, 8 remain. Columns adding
    // up to 105 give -7, shown in bold on another ground to tell the user that the row is too
    // wide.
    const int rest = total - used;
    RightLengthEdit->setEnabled(true);
    RightLengthEdit->SetAsInteger(rest);
    font.setBold(rest < 0);
    SetEditColor(RightLengthEdit, rest < 0 ? TColor(255) : clBtnFace);
  }
  RightLengthEdit->setFont(font);
  filling_ = keep;
}

int TLayoutForm::CheckedDateFormat() const {
  for (int b = 1; b <= kDateFormats; ++b)
    if (DateFormatBtn[b]->isChecked()) return b;
  return 0;
}

// Gives the date column the width of the chosen format and lets a neighbouring column take up the
// difference, so the row's total stays the same while the neighbour has room.
void TLayoutForm::DateFormatBtnClick(int Index) {
  const TReportLayout& l = ReportLayout;
  if (l.DateField <= 0 || l.DateField > kLayoutRows) return;
  // A click on the format already chosen changes nothing (and is no edit).
  if (Index == shownDateFormat_) return;
  shownDateFormat_ = Index;
  TEditEs* date = LengthEdit[l.DateField];
  // In REPORT11 the column two places on gives or takes the difference, elsewhere the next one.
  const int neighbourIndex = l.DateField + (l.LayoutID == QLatin1String("REPORT11") ? 2 : 1);
  const int oldWidth = date->AsInteger();
  const int newWidth = kLayoutDateFormats[Index - 1].width;
  const bool keep = filling_;
  filling_ = true;
  if (neighbourIndex <= kLayoutRows) {
    TEditEs* neighbour = LengthEdit[neighbourIndex];
    // From width 10 to 5, a neighbour of 12 grows to 17. From 5 to 14, a neighbour of 3 would
    // become -6; the check below sets it to 0 and the right blank loses the other 6.
    neighbour->SetAsInteger(neighbour->AsInteger() + oldWidth - newWidth);
  }
  date->SetAsInteger(newWidth);
  filling_ = keep;
  LengthEditExit(nullptr);
  // Set by hand because the width changes above were made with filling_ raised.
  LayoutModified = true;
}

// Reloads ReportLayout at once rather than on OK, then refills the controls. The refill does not
// count as an edit, so LayoutModified is set afterwards; otherwise OK would close without saving
// the reset.
void TLayoutForm::InitBtnClick() {
  LayoutReset = true;
  ClearLayout();
  LoadLayout(true);
  FillControls();
  LayoutModified = true;
}

// Copies the controls into ReportLayout. It returns false before writing anything when the title
// is blank, so a refused OK leaves the layout as it was.
bool TLayoutForm::StoreControls() {
  QString title = ReportTitleEdit->text();
  // Full-width spaces count as blank too. The trimmed copy serves only this test; the title is
  // stored as typed, with its outer spaces.
  const auto blank = [](QChar c) { return c == u' ' || c == u'\u3000'; };
  while (!title.isEmpty() && blank(title.front())) title.remove(0, 1);
  while (!title.isEmpty() && blank(title.back())) title.chop(1);
  if (title.isEmpty()) {
    ShowInfoMessage(QStringLiteral("レポートタイトルを入力してください。"));
    ReportTitleEdit->setFocus();
    return false;
  }
  TReportLayout& l = ReportLayout;
  const float top = static_cast<float>(TopMarginEdit->AsFloat());
  const float bottom = static_cast<float>(BottomMarginEdit->AsFloat());
  // Must be compared before the new margins overwrite the old ones below.
  if (top != l.TopMargin || bottom != l.BottomMargin) LayoutReset = true;
  l.ReportTitle = ReportTitleEdit->text();
  l.LeftMargin = static_cast<float>(LeftMarginEdit->AsFloat());
  l.RightMargin = static_cast<float>(RightMarginEdit->AsFloat());
  l.TopMargin = top;
  l.BottomMargin = bottom;
  const int count = std::min(l.FieldCount, kLayoutRows);
  // A disabled blank edit shows "---- ": its width stays as loaded.
  if (LeftLengthEdit->isEnabled()) l.FieldLength[0] = LeftLengthEdit->AsInteger();
  for (int i = 1; i <= count; ++i) l.FieldLength[static_cast<std::size_t>(i)] = LengthEdit[i]->AsInteger();
  // A disabled edit shows dashes instead of a remainder, so the loaded value is kept; the bound
  // stops a full set of columns from writing past the array.
  if (RightLengthEdit->isEnabled() && count + 1 < kLayoutFields)
    l.FieldLength[static_cast<std::size_t>(count + 1)] = RightLengthEdit->AsInteger();
  for (int k = 0; k < l.TitleCount && l.TitleStart + 1 + k <= kLayoutRows; ++k)
    l.FieldName[static_cast<std::size_t>(k)] = TitleEdit[l.TitleStart + 1 + k]->text();
  for (int k = 0; k < l.SubCount && k < kLayoutSubRows; ++k) {
    l.SFieldName1[static_cast<std::size_t>(k)] = STitleEdit1[k + 1]->text();
    l.SFieldName2[static_cast<std::size_t>(k)] = STitleEdit2[k + 1]->text();
  }
  l.DateFmt.clear();
  // A layout without a date column keeps the empty format set above.
  if (l.DateField > 0) {
    const int b = CheckedDateFormat();
    l.DateFmt = QString::fromLatin1(kLayoutDateFormats[(b > 0 ? b : kDateFormats) - 1].stored);
  }
  return true;
}

// An unmodified layout is neither stored nor saved, yet the result is still mrOk. A refused title
// keeps the dialog open.
void TLayoutForm::OKBtnClick() {
  if (LayoutModified) {
    if (!StoreControls()) return;
    SaveLayout();
  }
  done(mrOk);
}

// Qt sends Esc and the window's close button through reject, so these end with the same result as
// the cancel button.
void TLayoutForm::reject() { done(mrCancel); }

void TLayoutForm::CalcEditDblClick(TEditEs* Edit) {
  // Locked widths, such as that of the date column, must not be changed through the calculator
  // either.
  if (Edit->isReadOnly()) return;
  CalcPopup->Execute(this, Edit, [this, Edit](QObject*, long double V) {
    // An integer edit drops the fraction: a result of 12.9 is entered as 12. Either way the new
    // text passes through textChanged and marks the layout modified.
    if (Edit->EditType() == etInt) Edit->SetAsInteger(static_cast<int>(V));
    else Edit->SetAsFloat(V);
    Edit->setFocus();
    Edit->selectAll();
  });
}

void TLayoutForm::HelpBtnClick() { ExecuteHelpDisp(QStringLiteral("h75"), this); }

int ShowLayoutForm() {
  // An open modal window is preferred as owner over the active window, so that the dialog belongs
  // to the window the user is working in.
  QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  auto* form = new TLayoutForm(owner);
  const int result = form->exec();
  form->deleteLater();
  QCoreApplication::processEvents();
  // Callers get one of two values: anything but mrOk is reported as mrCancel.
  return result == mrOk ? mrOk : mrCancel;
}

}  // namespace nk::repo
