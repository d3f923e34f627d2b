// TEdyLoadForm: the form, reading the card into the Edy grid, choosing the card's account and
// the balance difference.
#include "exchange/EdyLoad.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <vector>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/LPopList.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/AmountRange.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueNames.h"
#include "data/CataloguePickLists.h"
#include "data/CatalogueTrees.h"
#include "controls/FieldButtons.h"
#include "data/RegisterRows.h"
#include "data/SameLine.h"
#include "exchange/ActImportRows.h"
#include "exchange/DLFile.h"
#include "exchange/EdyReader.h"
#include "exchange/ExchangeMarks.h"
#include "exchange/TitleBand.h"
#include "platform/WideSum.h"
#include "platform/EnterKey.h"
#include "platform/MessageDlg.h"
#include "platform/PaintBox.h"
#include "platform/Sound.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TextFileLines.h"
#include "store/TypeDef.h"

namespace {

const QString kSystem = QStringLiteral("SYSTEM");
// History texts whose category is remembered per card, forgotten when the card's order number
// goes back (the card was reissued or reset).
const QString kCardTexts[] = {QStringLiteral("Edyﾁｬｰｼﾞ("), QStringLiteral("Edyｷﾞﾌﾄ("), QStringLiteral("Edyﾘｶﾊﾞﾘｰ("),
                              QStringLiteral("Edy支払(")};

QPushButton* MakeButton(QWidget* parent, const QString& text, int w) {
  auto* b = new QPushButton(text, parent);
  b->resize(w, 25);
  nk::PressOnEnter(b);
  return b;
}

QLabel* MarkLabel(QWidget* parent, nk::ExchangeMark mark) {
  auto* l = new QLabel(parent);
  l->setPixmap(QPixmap::fromImage(nk::ExchangeMarkImage(mark)));
  l->resize(16, 16);
  return l;
}

QString CardNumberText(const QString& no) {
  return QStringLiteral("Edy番号 ： ") + no.mid(0, 4) + u'-' + no.mid(4, 4) + u'-' + no.mid(8, 4) + u'-' + no.mid(12, 4);
}

// The sixteen characters after the first ":" of a conversion text.
QString CardOfText(const QString& text) {
  const qsizetype colon = text.indexOf(u':');
  return colon < 0 ? QString() : text.mid(colon + 1, 16);
}

}  // namespace

TEdyLoadForm::TEdyLoadForm(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle(ProgramTitle);
  setObjectName(QStringLiteral("EdyLoadForm"));
  AccList = std::make_unique<TStringListEs>();
  CatList = std::make_unique<TStringListEs>();
  for (TStringListEs* l : {AccList.get(), CatList.get()}) {
    l->KeyPos = 3;
    l->KeyLen = 8;
  }
  ReadConvertAccList(ConvertAccList);
  ReadConvertCatList(ConvertCatList);
  BuildControls();
  setMinimumSize(nk::kEdyLoadMinWidth, 480);
  resize(nk::kEdyLoadWidth, nk::kEdyLoadHeight);
}

TEdyLoadForm::~TEdyLoadForm() = default;

TFileGrid* TEdyLoadForm::ActGrid() const { return ActFrame->Grid; }
TFileGrid* TEdyLoadForm::EdyGrid() const { return EdyFrame->Grid; }

void TEdyLoadForm::BuildControls() {
  HeaderPanel = new QWidget(this);
  nk::FillTitleBand(HeaderPanel, QStringLiteral("電子マネー：Edyの入出金データを取り込む"), 500)
      ->setObjectName(QStringLiteral("HeaderLabel"));

  Image1 = new QLabel(this);
  Image1->setPixmap(nk::TitleMark());
  FileTitleLabel = new QLabel(
      QStringLiteral("FeliCaリーダ／ライタに Edyカード または おサイフケータイ(Edy) をセットし、「Edyの取り込み」ボタンをクリックしてください。"),
      this);
  FileTitleLabel->setWordWrap(true);
  OpenBtn = MakeButton(this, QStringLiteral("Edyの取り込み"), 120);
  OpenBtn->setObjectName(QStringLiteral("OpenBtn"));
  FileNameLabel = new QLabel(this);
  FileNameLabel->setObjectName(QStringLiteral("FileNameLabel"));
  QPalette fp = FileNameLabel->palette();
  fp.setColor(QPalette::WindowText, Qt::blue);
  FileNameLabel->setPalette(fp);
  Label6 = new QLabel(QStringLiteral("差額"), this);
  BalanceLabel = new QLabel(QStringLiteral("--- "), this);
  BalanceLabel->setObjectName(QStringLiteral("BalanceLabel"));
  BalanceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  BalanceLabel->setFrameShape(QFrame::Panel);
  BalanceLabel->setFrameShadow(QFrame::Sunken);
  Image5 = new QLabel(this);
  Image5->setPixmap(nk::TitleMark().scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  Label5 = new QLabel(QStringLiteral("ノカルのアカウントを指定してください。"), this);
  AccEdit = new TEditEs(this);
  AccEdit->setObjectName(QStringLiteral("AccEdit"));
  AccEdit->setReadOnly(true);
  AccEdit->installEventFilter(this);
  AccEdit->OnDblClickEs = [this](QObject*) { AccBtnClick(); };
  AccBtn = nk::MakeFieldButton(this, nk::FieldGlyph::Popup);
  AccBtn->setObjectName(QStringLiteral("AccBtn"));
  ActAddBtn = MakeButton(this, QStringLiteral("ｱｸﾁｭｱﾙﾃﾞｰﾀを追加する"), nk::kEdyRowButtonWidth);
  BalanceBtn = MakeButton(this, QStringLiteral("ｱｶｳﾝﾄ残高を調整する"), nk::kEdyRowButtonWidth);

  CheckPaintBox = new TPaintBox(this);
  CheckPaintBox->setObjectName(QStringLiteral("CheckPaintBox"));
  ActFrame = new TEditGridFrame(this);
  ActFrame->setObjectName(QStringLiteral("ActFrame"));
  EdyFrame = new TEditGridFrame(this);
  EdyFrame->setObjectName(QStringLiteral("EdyFrame"));

  Image2 = MarkLabel(this, nk::ExchangeMark::Stored);
  Image3 = MarkLabel(this, nk::ExchangeMark::ReadyRow);
  Image4 = MarkLabel(this, nk::ExchangeMark::Excluded);
  Label2 = new QLabel(QStringLiteral("：既に取り込まれた明細データ"), this);
  Label3 = new QLabel(QStringLiteral("：取り込む条件が整った明細データ"), this);
  Label4 = new QLabel(QStringLiteral("：取り込まない明細データ"), this);
  // A caption's text starts at its top line, where the label stands.
  for (QLabel* l : {Label2, Label3, Label4}) l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label1 = new QLabel(QStringLiteral("ノカルのカテゴリーをあてはめてください。"), this);
  QPalette mp = Label1->palette();
  mp.setColor(QPalette::WindowText, QColor(128, 0, 0));
  Label1->setPalette(mp);
  Bevel1 = new QFrame(this);
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);

  HelpBtn = MakeButton(this, QStringLiteral("ヘルプ"), 90);
  HelpBtn->setEnabled(false);  // no help page for this window
  CancelBtn = MakeButton(this, QStringLiteral("キャンセル"), 90);
  AccessBtn = MakeButton(this, QStringLiteral("取り込み"), 90);
  AccessBtn->setObjectName(QStringLiteral("AccessBtn"));
  ActAddBtn->setObjectName(QStringLiteral("ActAddBtn"));
  BalanceBtn->setObjectName(QStringLiteral("BalanceBtn"));

  Cal = new TCalEs(this);
  Calc = new TCalcEs(this);

  connect(OpenBtn, &QPushButton::clicked, this, [this] { OpenBtnClick(); });
  connect(AccBtn, &QToolButton::clicked, this, [this] { AccBtnClick(); });
  connect(ActAddBtn, &QPushButton::clicked, this, [this] { ActAddBtnClick(); });
  connect(BalanceBtn, &QPushButton::clicked, this, [this] { BalanceBtnClick(); });
  connect(AccessBtn, &QPushButton::clicked, this, [this] { AccessBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });

  SetupActGrid();
  SetupEdyGrid();
  EdyFrame->Edit->installEventFilter(this);
}

// ---- showing and layout ----

void TEdyLoadForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  ActGrid()->SetCol(1);
  ActGrid()->SetRow(1);
  EdyGrid()->SetCol(2);
  EdyGrid()->SetRow(0);
  AccListChanged = true;
  CatListChanged = true;
  DataReading = false;
  ClearEdyData();
  OpenBtn->setFocus();
}

void TEdyLoadForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutControls();
}

void TEdyLoadForm::LayoutControls() {
  if (HeaderPanel == nullptr) return;
  const int w = width(), h = height();
  HeaderPanel->setGeometry(0, 0, w, 32);
  Image1->setGeometry(12, 38, 32, 32);
  FileTitleLabel->setGeometry(52, 36, w - 64, 34);
  OpenBtn->move(52, 70);
  FileNameLabel->setGeometry(184, 72, 300, 20);
  Label6->setGeometry(w - 214, 72, 30, 20);
  BalanceLabel->setGeometry(w - 180, 70, 172, 22);
  Image5->setGeometry(14, 92, 20, 20);
  Label5->setGeometry(40, 94, 230, 18);
  BalanceBtn->move(w - 8 - BalanceBtn->width(), 91);
  ActAddBtn->move(BalanceBtn->x() - 6 - ActAddBtn->width(), 91);
  const int accWidth = std::clamp(ActAddBtn->x() - nk::kEdyAccButtonGap - nk::kEdyAccBtnWidth - nk::kEdyAccEditLeft,
                                  nk::kEdyAccEditMinWidth, nk::kEdyAccEditWidth);
  AccEdit->setGeometry(nk::kEdyAccEditLeft, 93, accWidth, 20);
  AccBtn->setGeometry(nk::kEdyAccEditLeft + accWidth, 93, nk::kEdyAccBtnWidth, 20);

  // Both grids start right of the check column, so that their columns stand one above the other.
  const int gridWidth = w - nk::kEdyCheckWidth;
  if (EdyFrame->isVisibleTo(this)) {
    PlaceEdyGrid();
  } else {
    ActFrame->setGeometry(nk::kEdyCheckWidth, nk::kEdyAccountTop, gridWidth, h - 215);
  }
  CheckPaintBox->setGeometry(0, nk::kEdyAccountTop, nk::kEdyCheckWidth, h - 215);
  // The 25-pixel buttons end 8 above the bottom.
  Image2->move(12, h - 82);
  Label2->setGeometry(30, h - 79, 200, 18);
  Image3->move(240, h - 82);
  Label3->setGeometry(258, h - 79, 230, 18);
  Image4->move(500, h - 82);
  Label4->setGeometry(518, h - 79, 200, 18);
  Label1->setGeometry(12, h - 60, w - 24, 18);
  Bevel1->setGeometry(8, h - 40, w - 16, 2);
  HelpBtn->move(8, h - 33);
  AccessBtn->move(w - 8 - AccessBtn->width(), h - 33);
  CancelBtn->move(AccessBtn->x() - 6 - CancelBtn->width(), h - 33);
}

// The Edy grid as high as its rows and ending 98 pixels above the bottom; the account grid
// takes what remains above it (never less than its title and four rows, the Edy grid scrolling
// instead when a card gives more lines than the window holds).
void TEdyLoadForm::PlaceEdyGrid() {
  const int w = width(), h = height();
  const int bottom = h - nk::kEdyGridBottomGap;
  // The sideways scroll bar stands inside the grid: without its height it would cover the last row.
  const int bar = EdyScrollBarHeight(w - nk::kEdyCheckWidth);
  const int rowsHeight = EdyGrid()->RowCount() * EdyGrid()->DefaultRowHeight() + 2 + bar;
  const int room = bottom - nk::kEdyAccountTop - nk::kEdyGridsGap - nk::kEdyAccountMinHeight;
  const int edyHeight = std::clamp(rowsHeight, EdyGrid()->DefaultRowHeight() + 2 + bar, std::max(room, 22 + bar));
  const int edyTop = bottom - edyHeight;
  EdyFrame->setGeometry(nk::kEdyCheckWidth, edyTop, w - nk::kEdyCheckWidth, edyHeight);
  ActFrame->setGeometry(nk::kEdyCheckWidth, nk::kEdyAccountTop, w - nk::kEdyCheckWidth,
                        edyTop - nk::kEdyAccountTop - nk::kEdyGridsGap);
  ActFrame->SetBarSize();
  EdyFrame->SetBarSize();
}

// The height of the Edy grid's sideways scroll bar in a frame `frameWidth` wide: the bar's own
// height when the columns are wider than the grid's client area, else 0.
int TEdyLoadForm::EdyScrollBarHeight(int frameWidth) const {
  const TFileGrid* g = EdyGrid();
  const int margins = g->width() - g->contentsRect().width();
  const int room = frameWidth - nk::kEditGridBarWidth - margins;
  int used = -g->GridLineWidth();
  for (int c = 0; c < g->ColCount(); ++c) used += g->ColWidths(c) + g->GridLineWidth();
  return used > room ? g->horizontalScrollBar()->sizeHint().height() : 0;
}

void TEdyLoadForm::reject() { done(mrCancel); }

void TEdyLoadForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    done(mrCancel);
    return;
  }
  QDialog::keyPressEvent(event);
}

// ---- emptying and reading ----

void TEdyLoadForm::ClearEdyData() {
  AccEdit->clear();
  AccEdit->setEnabled(false);
  AccBtn->setEnabled(false);
  FileNameLabel->clear();
  TFileGrid* a = ActGrid();
  a->SetRowCount(2);
  for (int c = 0; c < a->ColCount(); ++c) a->SetCells(c, 1, QString());
  ActFrame->SetBarSize();
  ActFrame->setEnabled(false);
  TFileGrid* e = EdyGrid();
  e->SetRowCount(1);
  for (int c = 0; c < e->ColCount(); ++c) e->SetCells(c, 0, QString());
  CheckList.assign(1, 0);
  EdyFrame->hide();
  EdyFrame->setEnabled(false);
  for (QWidget* wgt : std::initializer_list<QWidget*>{CheckPaintBox, AccessBtn, ActAddBtn, BalanceBtn})
    wgt->setEnabled(false);
  EdyNo.clear();
  EdyAccNo.clear();
  EdyCarry = Currency();
  AccDate = 0;
  AccCarry = Currency();
  ReadLines.clear();
  // Kept: the difference of the card read before would stand beside an empty window, a wrong figure.
  BalanceLabel->setText(QStringLiteral("--- "));
  LayoutControls();
  CheckPaintBox->update();
}

void TEdyLoadForm::OpenBtnClick() {
  if (DataReading) return;
  DataReading = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{DataReading};
  ClearEdyData();
  const int result = nk::RunEdyReader(EdyCarry, EdyOrder);
  if (result < 0) return;
  nk::PlaySoundAsync(nk::ResolveFileCase(ResourcePath + QStringLiteral("EdyRead.wav")));
  if (result == 0) {
    ShowInfoMessage(QStringLiteral("Edyに有効なデータがありませんでした。"));
    return;
  }
  bool cut = false;
  const QStringList lines = nk::ReadDLFileLines(nk::DLFilePath(), &cut);
  // The reader writes a marked file; one without a mark is read as it reads best, and the user
  // is told which reading was taken when it could be another, or that a marked file held bytes
  // its encoding cannot read.
  const QString guess = lines.isEmpty() ? QString() : nk::ReadingGuessNote(ReadTextEncoding());
  if (!guess.isEmpty()) ShowInfoMessage(guess);
  EdyNo = lines.isEmpty() ? QString() : lines.first().trimmed();
  // The card's number names its account, its conversion entries and its last order number: a
  // first line that is no 16-digit number (a damaged history, or one cut inside its number) would
  // file them under another card.
  static const QRegularExpression kCardNumber(QStringLiteral("^[0-9]{16}$"));
  if ((!lines.isEmpty() || cut) && !kCardNumber.match(EdyNo).hasMatch()) {
    EdyNo.clear();
    ShowInfoMessage(QStringLiteral("Edy番号を読み取れませんでした。\r\rもう一度読み込んでください。"));
    return;
  }
  FileName = CardNumberText(EdyNo);
  FileNameLabel->setText(FileName);
  if (lines.size() < 2 && !cut) {
    ShowInfoMessage(QStringLiteral("Edyに有効なデータがありませんでした。"));
    return;
  }
  const int stored = IniReadInteger(nk::WorkSettingsFile(), kSystem, QStringLiteral("EdyOrder") + EdyNo, -1);
  if (EdyOrder > 0 && EdyOrder < stored) {
    const int before = ConvertCatList.Count();
    ConvertCatList.RemoveIf([this](const QString& text, const QString&) {
      if (CardOfText(text) != EdyNo) return false;
      return std::any_of(std::begin(kCardTexts), std::end(kCardTexts), [&](const QString& p) { return text.startsWith(p); });
    });
    if (ConvertCatList.Count() != before) CatTableTrimmed = true;
  }
  FindAccNoByName(&ConvertAccList, EdyNo, EdyAccNo);
  LoadHistory(lines, cut);
}

bool TEdyLoadForm::Excluded(int EdyRow) const {
  return EdyRow >= 0 && EdyRow < static_cast<int>(CheckList.size()) && CheckList[EdyRow] == 1;
}

// The history lines (after the card number) into the Edy grid: checked as the statement import
// checks its lines, categories preassigned from the conversion table, stored twins marked.
void TEdyLoadForm::LoadHistory(const QStringList& Lines, bool LastLineCut) {
  const int total = std::max(static_cast<int>(Lines.size()) - 1, 0);
  ProgBarOpen(this, QStringLiteral("データを読み込んでいます。　　しばらくお待ちください。"), total, 0, false);
  TFileGrid* g = EdyGrid();
  CheckList.assign(static_cast<size_t>(std::max(total, 1)), 0);
  // The card's running balance, worked wide: lines that take it past the range's end and back
  // are all read, and every later balance is exact; a balance beyond the range shows at its end.
  nk::WideSum balance(EdyCarry);
  nk::DLLeftOut leftOut{};
  if (LastLineCut) ++leftOut[static_cast<int>(nk::DLLineFault::CutLine)];
  int cutLines = 0, strippedLines = 0, beforeStart = 0;
  const QString start = EdyAccNo.isEmpty() ? QString() : GetTabField(AccountList->DataOfKey(EdyAccNo), 6);
  std::vector<Currency> values;  // the signed amount of each row
  int row = 0;
  for (int n = 1; n <= total; ++n) {
    ProgBarStep(QStringLiteral(" %1 / %2").arg(n).arg(total), 1, false);
    const QString& line = Lines[n];
    if (TrimSpaces(line).isEmpty()) continue;
    const QStringList f = line.split(u'\t');
    const QString dateText = TrimSpaces(f.value(0));
    // The history's text becomes the stored line's memo: cut to what the memo holds, so a text
    // of any length neither overflows the grid's row nor is stored longer than the field.
    bool cut = false, stripped = false;
    const QString text = nk::ImportFieldText(TrimSpaces(f.value(1)), nk::kImportMemoUnits, cut, &stripped);
    const Currency deposit = nk::ImportAmount(f.value(2));
    const Currency withdrawal = nk::ImportAmount(f.value(3));
    TDateTime date = 0;
    const nk::ImportDateFault dateFault = nk::ReadImportDate(dateText, date);
    nk::DLLineFault failed = nk::DLLineFault::None;
    if (dateFault == nk::ImportDateFault::NoDate || dateFault == nk::ImportDateFault::BadDate) failed = nk::DLLineFault::NoDate;
    else if (dateFault == nk::ImportDateFault::Loose) failed = nk::DLLineFault::LooseDate;
    else if (dateFault == nk::ImportDateFault::Early) failed = nk::DLLineFault::Early;
    else if (dateFault == nk::ImportDateFault::Late) failed = nk::DLLineFault::Late;
    else if (!nk::ImportAmountFits(f.value(2)) || !nk::ImportAmountFits(f.value(3))) failed = nk::DLLineFault::TooLarge;
    else if (!nk::ImportAmountReadWhole(f.value(2)) || !nk::ImportAmountReadWhole(f.value(3))) failed = nk::DLLineFault::BadAmount;
    else if (deposit.IsZero() && withdrawal.IsZero()) failed = nk::DLLineFault::NoAmount;
    else if (!deposit.IsZero() && !withdrawal.IsZero()) failed = nk::DLLineFault::BothAmounts;
    if (failed != nk::DLLineFault::None) {
      ++leftOut[static_cast<int>(failed)];
      continue;
    }
    if (cut) ++cutLines;
    if (stripped) ++strippedLines;
    QString cat;
    if (!deposit.IsZero()) {
      FindCatNoByText(&ConvertCatList, text + u':' + EdyNo, u'6', cat);
      if (cat.isEmpty()) FindCatNoByText(&ConvertCatList, text.section(u'(', 0, 0) + u':' + EdyNo, u'6', cat);
    } else {
      FindCatNoByText(&ConvertCatList, text + u':' + EdyNo, u'7', cat);
    }
    balance += deposit.IsZero() ? -withdrawal : deposit;
    if (g->RowCount() < row + 1) g->SetRowCount(row + 1);
    const QString cells[7] = {QString(),
                              nk::DateToText(date),
                              cat,
                              nk::CurrencyText(deposit),
                              nk::CurrencyText(withdrawal),
                              nk::CurrencyText(balance.Within()),
                              text};
    for (int c = 0; c < 7; ++c) g->SetCells(c, row, cells[c]);
    if (row >= static_cast<int>(CheckList.size())) CheckList.resize(static_cast<size_t>(row) + 1, 0);
    CheckList[row] = 0;
    values.push_back(deposit.IsZero() ? -withdrawal : deposit);
    ++row;
  }
  ProgBarClose();
  // Lines already stored, every row's own category first: a row takes a line stored under another
  // category only when no row of the history matches that line exactly. A line before the
  // account's start date that is not stored starts excluded.
  std::vector<QString> lines(static_cast<size_t>(row));
  if (!EdyAccNo.isEmpty() && DataForm != nullptr)
    lines = nk::MatchStoredLines(*DataForm, 0, row - 1, [&](int r) {
      return nk::SameLineRow{g->Cells(1, r), EdyAccNo, SameLineCategory(r), values[static_cast<size_t>(r)], QString()};
    });
  for (int r = 0; r < row; ++r) {
    if (!lines[static_cast<size_t>(r)].isEmpty()) {
      g->SetCells(0, r, lines[static_cast<size_t>(r)]);
      CheckList[r] = 1;
    } else if (!start.isEmpty() && g->Cells(1, r) < start) {
      CheckList[r] = 1;
      ++beforeStart;
    }
  }
  // One message: the lines left out with their reasons, the texts cut or cleaned, and the lines
  // that start excluded for lying before the account's start date.
  QStringList notes{nk::DLLeftOutMessage(leftOut), nk::ImportClosingNote(0, cutLines, false, strippedLines),
                    nk::StartDateNote(beforeStart)};
  notes.removeAll(QString());
  if (!notes.isEmpty()) ShowInfoMessage(notes.join(QStringLiteral("\r\r")));
  if (row == 0) {
    ShowInfoMessage(QStringLiteral("ファイルに有効なデータがありませんでした。"));
    return;
  }
  g->SetRowCount(row);
  CheckList.resize(static_cast<size_t>(row));
  ExcludedByHand.assign(CheckList.size(), 0);
  EdyFrame->show();
  PlaceEdyGrid();
  ShowEdyAccount();
  ActGrid()->update();
  EdyGrid()->update();
  CheckPaintBox->update();
}

// ---- the card's account ----

void TEdyLoadForm::AccBtnClick() {
  if (!AccEdit->isEnabled()) return;
  if (AccListChanged) {
    MakeAccPickList(*AccList, 1, QString());
    AccListChanged = false;
  }
  PopupLines = AccList->Lines();
  ExecuteLPopList(AccEdit, &PopupLines, AccList->IndexOfKey(EdyAccNo),
                  [this](QObject*, int i) { AccLPopupSelected(i); }, nullptr, u'9');
}

void TEdyLoadForm::AccLPopupSelected(int Index) {
  if (Index < 0 || Index >= AccList->Count()) return;
  EdyAccNo = AccList->Key(Index);
  ShowEdyAccount();
  ActGrid()->update();
  EdyGrid()->update();
  CheckPaintBox->update();
}

void TEdyLoadForm::ShowEdyAccount() {
  AccEdit->setEnabled(true);
  AccBtn->setEnabled(true);
  TFileGrid* a = ActGrid();
  ReadLines.clear();
  if (EdyAccNo.isEmpty()) {
    AccEdit->clear();
    a->SetRowCount(2);
    for (int c = 0; c < a->ColCount(); ++c) a->SetCells(c, 1, QString());
    AccDate = 0;
    AccCarry = Currency();
    for (QWidget* wgt : std::initializer_list<QWidget*>{ActFrame, EdyFrame, ActAddBtn, BalanceBtn, CheckPaintBox, AccessBtn})
      wgt->setEnabled(false);
    AccEdit->setFocus();
    return;
  }
  AccEdit->SetAsString(GetAccName(EdyAccNo, 0));
  if (DataForm != nullptr) DataForm->ActualEdyRead(a, EdyAccNo, EdyGrid()->Cells(1, 0), AccDate, AccCarry);
  for (int r = 2; r < a->RowCount(); ++r) {
    QStringList cells;
    for (int c = 1; c < 10; ++c) cells << a->Cells(c, r);
    ReadLines.insert(a->Cells(0, r), cells);
  }
  ShowBalanceDifference();
  ActFrame->setEnabled(true);
  ActFrame->SetBarSize();
  a->SetTopRow(std::max(1, a->RowCount() - std::max(1, a->VisibleRowCount())));
  a->SetCol(2);
  a->SetRow(a->RowCount() - 1);
  for (QWidget* wgt : std::initializer_list<QWidget*>{EdyFrame, ActAddBtn, CheckPaintBox, AccessBtn}) wgt->setEnabled(true);
  EdyGrid()->setFocus();
}

// ---- the balance difference ----

Currency TEdyLoadForm::GetBalanceDifference() { return WideBalanceDifference().Within(); }

nk::WideSum TEdyLoadForm::WideBalanceDifference() {
  TFileGrid* a = ActGrid();
  TFileGrid* e = EdyGrid();
  // Both balances are worked wide: lines that take either past the range's end and back leave
  // the difference exact; only a difference itself beyond the range stops at its end.
  nk::WideSum account(AccCarry);
  for (int r = 2; r < a->RowCount(); ++r) {
    account += nk::ImportAmount(a->Cells(3, r));
    account -= nk::ImportAmount(a->Cells(4, r));
  }
  nk::WideSum card(EdyCarry);
  for (int r = 0; r < e->RowCount(); ++r) {
    nk::WideSum change(nk::ImportAmount(e->Cells(3, r)));
    change -= nk::ImportAmount(e->Cells(4, r));
    card += change;
    if (!Excluded(r)) account += change;
  }
  return account - card;
}

void TEdyLoadForm::ShowBalanceDifference() {
  const Currency difference = EdyAccNo.isEmpty() ? Currency() : GetBalanceDifference();
  if (difference.IsZero()) {
    BalanceLabel->setText(QStringLiteral("--- "));
    BalanceBtn->setEnabled(false);
    return;
  }
  BalanceLabel->setText(FormatValueZero(QString(), 0, static_cast<uint8_t>(BaseMTypeDecimals), difference.ToExtended(),
                                        QStringLiteral("n"), QString()) +
                        u' ');
  BalanceBtn->setEnabled(true);
}

// The line that makes the account's balance equal the card's: dated today, under "残高調整"
// (made when missing), into the empty last row or a new one.
void TEdyLoadForm::BalanceBtnClick() {
  // A difference beyond what an amount holds makes no balancing line: one at the range's end
  // would leave the balances apart and store a figure the user never had.
  const nk::WideSum wide = -WideBalanceDifference();
  if (wide.Beyond()) {
    ShowInfoMessage(nk::AmountBeyondRangeMessage());
    return;
  }
  const Currency a = wide.Within();
  if (!a.IsZero()) {
    const QChar cls = a.raw >= 0 ? u'6' : u'7';
    QString cat;
    FindCatNoByText(&ConvertCatList, QStringLiteral("残高調整"), cls, cat);
    if (cat.isEmpty()) {
      NewCategory(cls, QStringLiteral("残高調整"), cat);
      CatListChanged = true;
      ViewReshowNeeded = true;
    }
    TFileGrid* g = ActGrid();
    int row = g->RowCount() - 1;
    // The carry row (row 1) is never stored, so the line never goes into it, dated or not.
    if (row < 2 || !g->Cells(1, row).isEmpty()) {
      row = g->RowCount();
      g->SetRowCount(row + 1);
    }
    const QString cells[10] = {QStringLiteral("000000000000"),
                               nk::DateToText(nk::Today()),
                               cat,
                               a.raw >= 0 ? nk::CurrencyText(a) : QString(),
                               a.raw < 0 ? nk::CurrencyText(-a) : QString(),
                               QString(),  // the running balance, worked out below
                               QStringLiteral(";Edy残高調整"),
                               QString(),
                               QString(),
                               QStringLiteral("0040000")};
    for (int c = 0; c < 10; ++c) g->SetCells(c, row, cells[c]);
    RecalcBalances(row);  // exact also after a balance that stopped at the range's end
    ActFrame->SetBarSize();
    g->SetRow(row);
    g->update();
  }
  ShowBalanceDifference();
}

void TEdyLoadForm::ActAddBtnClick() {
  TFileGrid* g = ActGrid();
  const int last = g->RowCount() - 1;
  if (g->Cells(1, last).isEmpty() ||
      (g->RowCount() > 2 && nk::ImportAmount(g->Cells(3, last)).IsZero() && nk::ImportAmount(g->Cells(4, last)).IsZero())) {
    g->SetRow(last);
  } else {
    const int row = last + 1;
    g->SetRowCount(row + 1);
    const QString cells[10] = {QStringLiteral("000000000000"), nk::DateToText(nk::Today()), QStringLiteral("00000000"),
                               QString(), QString(), g->Cells(5, last), QString(), QString(), QString(), QString()};
    for (int c = 0; c < 10; ++c) g->SetCells(c, row, cells[c]);
    ActFrame->SetBarSize();
    g->SetRow(row);
  }
  g->setFocus();
  g->update();
}

void TEdyLoadForm::RecalcBalances(int Row) {
  TFileGrid* g = ActGrid();
  if (Row < 2) Row = 2;
  // Worked wide from the carried balance over every row, not from the balance shown on the row
  // before: that one may have stopped at the range's end, and the rows after it come back inside.
  nk::WideSum balance(AccCarry);
  for (int r = 2; r < g->RowCount(); ++r) {
    balance += nk::ImportAmount(g->Cells(3, r));
    balance -= nk::ImportAmount(g->Cells(4, r));
    if (r >= Row) g->SetCells(5, r, nk::CurrencyText(balance.Within()));
  }
  g->update();
}

int ExecuteEdyLoad() {
  QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  TEdyLoadForm form(owner);
  const int result = form.exec();
  QCoreApplication::processEvents();
  return result;
}
