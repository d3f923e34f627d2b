/*
 * Lets the user tick which accounts count as cash and stores their codes as one string.
 * ExecuteCashSet turns AccountList and CashAccStr into check rows with CashCheckRows, FormShow
 * turns the selected rows into marks, and after OK CashCodesOf turns the marks back into a code
 * string. Rows and the frame's SelectList must keep the same length and order, since a mark
 * belongs to the row with its index.
 */
#include "entry/CashSet.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "controls/ShutGrid.h"
#include "entry/EntryDialog.h"
#include "platform/MessageDlg.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

constexpr int kColumnWidth = 308;
constexpr int kGridRows = 14;
constexpr int kFrameTop = nk::kEntryHeaderHeight + 40;

bool Offered(const QString& row) {
  // The length test comes first: it covers the fixed positions read below and the eight-character
  // code at 2 to 9.
  if (row.size() < 10 || row.at(1) <= u'0') return false;
  const QChar c1 = row.at(2), c2 = row.at(3), c3 = row.at(4);
  if (c2 == u'N' || c1 == u'4' || c1 == u'2' || c2 == u'I') return false;
  return c3 != u'4' && c3 != u'5';
}

}  // namespace

namespace nk {

QStringList CashCheckRows(const QStringList& accountRows, const QString& cashAccStr) {
  const QStringList cash = cashAccStr.split(u';', Qt::SkipEmptyParts);
  QStringList rows;
  for (const QString& row : accountRows) {
    if (!Offered(row)) continue;
    QString first = GetTabField(row, 1);
    QString name = GetTabField(row, 2);
    const QString type = GetTabField(row, 4);
    // An investment account listed under its own code counts as well: IsCashAcc accepts both.
    bool selected = cash.contains(first.mid(2, 8));
    // Only the third code character changes: 1A300012 is offered as 1A400012. The lookup runs
    // before and after the change, so either code in the string selects the row.
    if (type == u"13") {
      first[0] = u'.';
      first[4] = u'4';
      name += QStringLiteral("(預り金)");
      selected = selected || cash.contains(first.mid(2, 8));
    }
    if (first.at(1) == u'1') first[0] = u'-';
    // The type moves from field 4 of the account row to field 3 here, and field 4 now tells
    // FormShow whether the row is selected.
    rows << first + u'\t' + name + u'\t' + type + u'\t' + (selected ? QStringLiteral("1") : QString());
  }
  return rows;
}

QString CashCodesOf(const QStringList& rows, const std::vector<uint8_t>& marks) {
  QStringList codes;
  for (int i = 0; i < rows.size() && i < static_cast<int>(marks.size()); ++i) {
    const uint8_t m = marks[static_cast<size_t>(i)];
    // A row without A as its second code character is passed over even when marked. Marks 1, 0, 2
    // on three account rows give the first and third codes.
    if (rows[i].size() > 3 && rows[i].at(3) == u'A' && (m == 1 || m == 2)) codes << rows[i].mid(2, 8);
  }
  return codes.join(u';');
}

}  // namespace nk

TCashSetForm::TCashSetForm(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("CashSetForm"));
  setWindowTitle(ProgramTitle);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // KeyPos counts from 1, so the key is the same code that mid(2, 8) cuts out of a row.
  AccList.KeyPos = 3;
  AccList.KeyLen = 8;
  const int frameWidth = kColumnWidth + nk::kShutBarWidth + 2;
  const int width = frameWidth + 2 * nk::kEntryMargin;
  HeaderPanel = nk::MakeEntryHeader(this, QStringLiteral("キャッシュフローに含めるアカウントの設定"), width);
  auto* text = new QLabel(QStringLiteral("チェックしたアカウントをキャッシュフローに含めるアカウントとします。"), this);
  text->setWordWrap(true);
  text->setGeometry(nk::kEntryMargin, nk::kEntryHeaderHeight + 6, frameWidth, 32);
  // The frame is handed the address of Rows, which is still empty here and is filled by FormShow.
  AccFrame = nk::MakeCheckListFrame(this, &Rows, QStringLiteral("CashAccGrid"), kColumnWidth, nk::kEntryMargin, kFrameTop);
  const int buttons = kFrameTop + kGridRows * nk::kShutRowHeight + 2 + 12;
  const int right = width - nk::kEntryMargin;
  HelpBtn = nk::MakeEntryButton(this, QStringLiteral("ヘルプ"), right - nk::kEntryButtonWidth, buttons, "HelpBtn");
  CancelBtn = nk::MakeEntryButton(this, QStringLiteral("キャンセル"), right - 2 * nk::kEntryButtonWidth - 6, buttons, "CancelBtn");
  OKBtn = nk::MakeEntryButton(this, QStringLiteral("OK"), right - 3 * nk::kEntryButtonWidth - 12, buttons, "OKBtn");
  setFixedSize(width, buttons + nk::kEntryButtonHeight + 12);
  connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

TCashSetForm::~TCashSetForm() = default;

void TCashSetForm::reject() { done(mrCancel); }

void TCashSetForm::FormShow() {
  Rows = AccList.Lines();
  AccFrame->SelectList.assign(static_cast<size_t>(Rows.size()), 0);
  QStringList checked;
  for (const QString& row : Rows)
    if (!GetTabField(row, 4).isEmpty()) checked << row.mid(2, 8);
  nk::CheckCodes(Rows, AccFrame->SelectList, checked);
  AccFrame->FrameInit(kGridRows);
  AccFrame->Grid->setFocus();
}

int ExecuteCashSet() {
  int result = 2;
  {
    TCashSetForm form(nk::LifecycleLinks().MainWindow);
    form.AccList.Assign(nk::CashCheckRows(AccountList != nullptr ? AccountList->Lines() : QStringList(), CashAccStr));
    if (form.AccList.IsEmpty()) {
      ShowInfoMessage(QStringLiteral("資産アカウントは作成されていません。"));
      return 0;
    }
    form.FormShow();
    if (form.exec() == mrOk) {
      const QString codes = nk::CashCodesOf(form.Rows, form.AccFrame->SelectList);
      // The codes are compared as one text in list order: the same codes stored in another order,
      // or an investment account stored under its own code instead of the deposit code, count as a
      // change.
      if (codes != CashAccStr) {
        CashAccStr = codes;
        IniWriteString(TempDBPath + QStringLiteral("Nokaru.BTF"), QStringLiteral("SYSTEM"), QStringLiteral("CashAccStr"),
                       codes);
        DataChanged = true;
        result = 1;
      }
    }
  }
  QApplication::processEvents();
  return result;
}
