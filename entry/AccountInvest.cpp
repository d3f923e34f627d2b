// The account wizard's investment pages: the starting-holdings grid on Panel_Inve, its copy on
// the confirmation page Panel_DispInve, their pick lists, calendar and calculator, and the
// holdings checks. The rules of the cells are entry/AccountHoldings.h.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "controls/AmountFit.h"
#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/CompoEsControls.h"
#include "controls/EditGrid.h"
#include "controls/FieldButtons.h"
#include "controls/FileGrid.h"
#include "controls/PopList.h"
#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/AmountRange.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CataloguePickLists.h"
#include "entry/Account.h"
#include "entry/AccountCalls.h"
#include "entry/AccountHoldings.h"
#include "entry/AccountStore.h"
#include "platform/MessageDlg.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

using nk::AccPage;

namespace {

// A TColor keeps red in its lowest byte, so the digits read blue, green, red: 99 66 33 is 153,
// 102, 51 backwards.
constexpr TColor kTitleColor = 0x02996633;     // RGB(51, 102, 153)
constexpr TColor kLockedColor = 0x02E0E0E0;    // settled rows and a locked grid
constexpr TColor kSymbolBoxColor = 0x02D8D8D8;
constexpr int kGridFontPixels = 12;
// The brand, date and trade editors have their pick, calendar or list button right of the cell
// (button type 2), so that their text has the cell's width: the editor is 6 pixels narrower
// than the cell, and a line edit keeps 2 pixels free on each side of its text.
constexpr int kPickEditorButton = 2;
constexpr int kPickEditorMargin = 6 + 4;

// The cell rules work on this copy of the row; what they change reaches the grid only when the
// caller writes it back, as CheckGridCell does.
QStringList RowCells(TEditGridFrame* frame, int r) {
  QStringList row;
  for (int c = 0; c < nk::kHoldingsCols; ++c) row << frame->Grid->Cells(c, r);
  return row;
}

QString CurrencySymbol(const QString& mtype) { return GetTabField(nk::RowOfCode(*MTypeList, mtype), 3); }

// The clamp keeps a negative count from wrapping in the unsigned cast, and keeps the decimals
// codes that ShowGridEdit builds from it (times 100, times 101) to one digit per part.
uint8_t Dec(const QString& mtype) { return static_cast<uint8_t>(std::clamp(GetMTypeDecimals(mtype), 0, 6)); }

// The symbol a column shows before its number: in a row where the account's or the brand's
// currency is not the base currency, the price shows the brand's symbol and the amount and fees
// the account's, so that both sides of a foreign holding say their currency ("" otherwise).
QString ColumnSymbol(int col, const QString& brand, const QString& accMType) {
  if (col != nk::kHoldPrice && col != nk::kHoldAmount && col != nk::kHoldFees) return QString();
  const QString brandMType = nk::NoBrand(brand) ? QString() : nk::BrandMTypeOf(brand);
  // An account in a foreign currency gets past this line even without a brand: its amount and fees
  // then still carry the account's symbol, while the price stays bare until a brand is chosen.
  if (IsBaseMType(accMType) && (brandMType.isEmpty() || IsBaseMType(brandMType))) return QString();
  if (col == nk::kHoldPrice) return brandMType.isEmpty() ? QString() : CurrencySymbol(brandMType);
  return CurrencySymbol(accMType);
}

// The room of a number column in characters, less a symbol's.
int ColumnRoom(int col, const QString& symbol) {
  const int room = col == nk::kHoldFees ? 10 : 13;
  if (symbol.isEmpty()) return room;
  // A symbol of up to three characters costs its own length, a longer one a flat three: a price
  // has 13 characters alone, 12 beside a one-character symbol and 10 beside a four-character one.
  return symbol.size() >= 4 ? room - 3 : room - static_cast<int>(symbol.size());
}

// A number shortened by trailing decimal zeros while it is wider than its room.
QString FitNumber(QString text, int room) {
  // Zeros are dropped only while a decimal point is left, so whole digits are never lost:
  // "1234567.5000" in a room of 10 becomes "1234567.50", and "1000.00" can shrink to "1000" but
  // not to "100". A number whose whole part is too long comes back wider than the room.
  while (text.size() > room && text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.'))) {
    const bool point = text.endsWith(u'.');
    text.chop(1);
    if (point) break;
  }
  return text;
}

}  // namespace

void TAccountForm::BuildInvePages() {
  Panel_Inve = NewPage();
  auto* title = new QLabel(QStringLiteral("開始日付より前から保有している銘柄を入力してください（オプション）"), Panel_Inve);
  title->setGeometry(12, 8, width() - 24, 20);
  InvFrame = new TEditGridFrame(Panel_Inve);
  SetupInvFrame(InvFrame);
  InvFrame->move(3, 34);
  CreBackLabel = new QLabel(Panel_Inve);
  CreBackLabel->setGeometry(12, 338, 380, 18);
  CreBackHelpBtn = new TShortHelpBtn(Panel_Inve);
  CreBackHelpBtn->setGeometry(396, 339, 16, 16);

  Panel_DispInve = NewPage();
  BuildDispPage(Panel_DispInve, DispInve);
  InvFrameI = new TEditGridFrame(Panel_DispInve);
  SetupInvFrame(InvFrameI);
  // InvFrame must have been set up before this line, since its width is the sum that SetupInvFrame
  // computes from the columns.
  InvFrameI->setGeometry(3, 190, InvFrame->width(), 150);
  CreBackLabelI = new QLabel(Panel_DispInve);
  CreBackLabelI->setGeometry(12, 342, 380, 16);
  CreBackHelpBtnI = new TShortHelpBtn(Panel_DispInve);
  CreBackHelpBtnI->setGeometry(396, 342, 16, 16);
  for (QWidget* w : std::initializer_list<QWidget*>{CreBackLabel, CreBackHelpBtn, CreBackLabelI, CreBackHelpBtnI}) w->hide();
}

// Gives either grid its columns and handlers. The widths start from character counts, then pixels
// are moved between columns without changing their sum, so the frame still fits the page. The
// handlers capture the frame, which lets one set of form methods serve both grids.
void TAccountForm::SetupInvFrame(TEditGridFrame* frame) {
  TFileGrid* grid = frame->Grid;
  QFont f = grid->font();
  f.setPixelSize(kGridFontPixels);
  grid->setFont(f);
  const auto& cols = nk::HoldingsColumns();
  // Widths in half-width characters of the grid font, narrowed as needed to fit the page.
  int chars = 0;
  for (const nk::HoldingsColumn& c : cols) chars += c.width;
  // Pixels left per character once the scroll bar, the frame's edge, 4 pixels of padding per
  // column and one grid line per column are taken off; the same 4 and 1 are added back below where
  // the widths and the total are built.
  const double room = (width() - 8 - nk::kEditGridBarWidth - 4 * nk::kHoldingsCols - nk::kHoldingsCols) / double(chars);
  // The digit's own width is the upper limit, so a wide page does not stretch the columns; a
  // narrow one shrinks all of them in the same proportion.
  const double ch = std::min<double>(QFontMetrics(f).horizontalAdvance(u'0'), room);
  grid->SetColCount(nk::kHoldingsCols);
  grid->SetRowCount(2);
  std::vector<int> widths;
  for (const nk::HoldingsColumn& c : cols) widths.push_back(static_cast<int>(c.width * ch) + 4);
  // A date and a trade's name are never cut, in the cell nor in the editor, whose button stands
  // right of the cell (kPickEditorButton): the brand column gives up what they lack.
  const auto textWidth = [&](const QString& text) {
    // The cell and its editor can have different fonts, so the wider of the two measurements
    // counts.
    return std::max(QFontMetrics(f).horizontalAdvance(text), frame->Edit->fontMetrics().horizontalAdvance(text));
  };
  int tradeText = 0;
  for (TTRType t : {ttPoss, ttPossSell, ttPossBuy})
    for (QChar kind : {QChar(u'1'), QChar(u'4')}) tradeText = std::max(tradeText, textWidth(nk::StartTradeName(t, kind, false)));
  const std::pair<int, int> needs[] = {{nk::kHoldDate, textWidth(QStringLiteral("0000/00/00")) + kPickEditorMargin},
                                       {nk::kHoldTrade, tradeText + kPickEditorMargin}};
  for (const auto& [col, need] : needs) {
    // With a date column of 70 pixels that needs 78, the brand column gives 8 and the total stays
    // as it was. The brand may fall below its own minimum here, which is why its check comes after
    // this loop.
    if (widths[col] >= need) continue;
    widths[nk::kHoldBrand] -= need - widths[col];
    widths[col] = need;
  }
  // The brand's editor keeps room for a short name (five full-width characters); what it lacks
  // comes from the price and amount columns, the widest.
  const int brandNeed = textWidth(QStringLiteral("銘柄銘柄銘")) + kPickEditorMargin;
  if (const int lack = brandNeed - widths[nk::kHoldBrand]; lack > 0) {
    widths[nk::kHoldBrand] = brandNeed;
    // The odd pixel goes to the price: a lack of 7 takes 4 here and 3 from the amount, together
    // just what the brand gained.
    widths[nk::kHoldPrice] -= (lack + 1) / 2;
    widths[nk::kHoldAmount] -= lack / 2;
  }
  int total = 0;
  std::vector<TEditType> types;
  for (int c = 0; c < nk::kHoldingsCols; ++c) {
    grid->SetColWidths(c, widths[static_cast<size_t>(c)]);
    total += widths[static_cast<size_t>(c)] + 1;
    types.push_back(cols[static_cast<size_t>(c)].type);
  }
  grid->SetFixedColor(kTitleColor);
  frame->clSelColor = clWhite;
  frame->FFixedFontColor = clWhite;
  frame->FFixedRowIs3D = false;
  frame->GridName = QStringLiteral("StartBrand");
  // The Enter table is one for the whole grid, while the step after the price depends on the row's
  // brand. It starts out leading to the fees, and ShowGridEdit sets it again for the row being
  // edited.
  frame->FrameInit(types, nk::HoldingsNextCols(false), QStringList(nk::kHoldingsCols, QString()));
  frame->KeyCol = nk::kHoldBrand;
  for (int c = 0; c < nk::kHoldingsCols; ++c) grid->SetCells(c, 0, QString::fromUtf8(cols[static_cast<size_t>(c)].title));
  frame->resize(total + nk::kEditGridBarWidth + 4, 300);
  frame->OnGetEditType = [this, frame](QObject*, int c, int r, const std::vector<TEditType>&) {
    return GetEditType(frame, c, r);
  };
  frame->OnShowSubForms = [this, frame](QObject*, int c, int r) { ShowSubForms(frame, c, r); };
  frame->OnShowGridEdit = [this, frame](QObject*, int c, int r, const TRect& rect, TEditType) {
    ShowGridEdit(frame, c, r, rect);
  };
  frame->OnShowGridCell = [this, frame](QObject*, int c, int r, const TRect& rect) { ShowGridCell(frame, c, r, rect); };
  frame->OnGetGridEditText = [this, frame](QObject*, int c, int r) { return GetGridEditText(frame, c, r); };
  frame->OnCheckGridCell = [this, frame](QObject*, int c, int r, QString& message) {
    // A quantity, price, amount or fee whose amount lies beyond the range keeps the editor on
    // its cell; the amount is not computed from it.
    if (!nk::HoldingsRowFits(RowCells(frame, r))) {
      // Returning true with a message refuses the entry. Both checks read the grid's cells rather
      // than the editor, so the edited text has to be in the grid by the time this handler runs.
      message = nk::AmountBeyondRangeMessage();
      return true;
    }
    // An acquisition date is a held day: the starting trade is stored on it.
    if (const QString date = frame->Grid->Cells(c, r).trimmed(); c == nk::kHoldDate && !date.isEmpty()) {
      // ParseDate gives 0 for text that is no date. An empty refusal leaves the message empty, and
      // the entry goes on to CheckGridCell, as an emptied date cell does too.
      message = ParseDate(date) == 0 ? QStringLiteral("日付を入力してください。") : nk::AcquisitionDateRefusal(date);
      if (!message.isEmpty()) return true;
    }
    // Comes last because it rewrites cells: a refused entry must not recompute the amount.
    CheckGridCell(frame, c, r);
    return false;
  };
  frame->Edit->OnKeyDown = [this, frame](QObject*, int& key, TShiftState shift) { InvFrameEditKeyDown(frame, key, shift); };
}

// Row 0 holds the titles, so index i of the result is grid row i + 1. Rows still empty are
// included, which keeps that offset fixed for CheckHoldings when it jumps to a failing row.
std::vector<QStringList> TAccountForm::HoldingsRows(TEditGridFrame* frame) const {
  std::vector<QStringList> rows;
  TFileGrid* g = frame->Grid;
  for (int r = 1; r < g->RowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < nk::kHoldingsCols; ++c) row << g->Cells(c, r);
    rows.push_back(row);
  }
  return rows;
}

namespace {

void PutRows(TEditGridFrame* frame, const std::vector<QStringList>& rows) {
  TFileGrid* g = frame->Grid;
  g->SetRowCount(static_cast<int>(rows.size()) + 1);
  // Every body cell is written, with value() giving an empty string where a row is short, so
  // nothing of the previous contents stays behind.
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < nk::kHoldingsCols; ++c) g->SetCells(c, r + 1, rows[static_cast<size_t>(r)].value(c));
  frame->SetBarSize();
  g->update();
}

}  // namespace

// Fills the grid from the stored account, or with a single blank row when an account is being
// added, and shows the note and help button if positions are settled.
void TAccountForm::LoadHoldings() {
  nk::HoldingsLoad load;
  if (EditMode != emAdd) load = nk::LoadHoldingsRows(SAccNo, GetAccInfo(SAccNo));
  // Set before the grid is filled and shown, because GetEditType and ShowGridCell look up the
  // locked rows in it. When adding, this also clears what an earlier account left.
  BackBIndexStr = load.backIndexStr;
  // One blank row after the loaded ones, so that there is a place to enter a further brand.
  load.rows.push_back(QStringList(nk::kHoldingsCols, QString()));
  PutRows(InvFrame, load.rows);
  for (QLabel* l : {CreBackLabel, CreBackLabelI}) {
    l->setText(load.note);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(153, 0, 0));
    l->setPalette(p);
  }
  for (TShortHelpBtn* b : {CreBackHelpBtn, CreBackHelpBtnI}) b->SetHelpItems(load.helpLines);
  const bool notes = !BackBIndexStr.isEmpty();
  CreBackLabel->setVisible(notes);
  CreBackHelpBtn->setVisible(notes && !load.helpLines.isEmpty());
  InvFrame->Grid->MoveTo(nk::kHoldBrand, 1);
  InvFrame->FrameShow();
}

// The row is read afresh on each call, so a brand just chosen or cleared changes at once which of
// its cells can be edited. The title row and a disabled frame give etNone before any cell rule is
// asked.
TEditType TAccountForm::GetEditType(TEditGridFrame* frame, int ACol, int ARow) const {
  if (!frame->isEnabled() || ARow < 1) return etNone;
  return nk::HoldingsEditType(ACol, RowCells(frame, ARow), AccMType, BackBIndexStr);
}

// Opens the helper that fits the column: pick list for brand and trade, calendar for the date,
// calculator for the numbers. The result comes back through a callback that fills the editor and
// then ends the edit, so picked and typed values take the same way into the grid.
void TAccountForm::ShowSubForms(TEditGridFrame* frame, int ACol, int ARow) {
  TEditEs* edit = frame->Edit;
  if (GetEditType(frame, ACol, ARow) == etNone) return;
  // Captured by value so that the callbacks can still use it after this method has returned. If
  // the editor is still showing after EditExit, it gets the focus with its text selected, ready to
  // be typed over.
  const auto deliver = [frame, edit] {
    if (edit == frame->Edit) frame->EditExit();
    if (edit->isVisible()) {
      edit->setFocus();
      edit->selectAll();
    }
  };
  if (ACol == nk::kHoldBrand) {
    QStringList list;
    MakeFixedPickList(list, 14, u'N');
    int current = -1;
    for (int i = 0; i < list.size(); ++i)
      if (GetTabField(list[i], 2) == StartBrand) current = i;
    ExecutePopList(
        edit, list, current,
        [this, frame, list](QObject*, int index) {
          if (index >= 0 && index < list.size()) BrandSelected(frame, GetTabField(list[index], 2));
        },
        frame->Btn, false);
  } else if (ACol == nk::kHoldDate) {
    if (CalendarPopup != nullptr)
      CalendarPopup->Execute(this, edit, [edit, deliver](QObject*, TDateTime v) {
        edit->SetAsDateTime(v);
        deliver();
      });
  } else if (ACol == nk::kHoldTrade) {
    // The list's wording depends on the brand kind, but its second field carries the trade code,
    // and the choice is turned back into a type through that code.
    const QChar kind = nk::BrandKindOf(frame->Grid->Cells(nk::kHoldBrand, ARow));
    QStringList list;
    int current = 0;
    for (TTRType t : {ttPoss, ttPossSell, ttPossBuy}) {
      if (t == StartTRType) current = static_cast<int>(list.size());
      list << nk::StartTradeName(t, kind, true) + u'\t' + TRTypeToCode(t);
    }
    ExecutePopList(
        edit, list, current,
        [this, frame, list, kind, deliver](QObject*, int index) {
          if (index < 0 || index >= list.size()) return;
          // Must be set before deliver ends the edit: GetGridEditText takes the cell's value from
          // StartTRType, and the name put into the editor is for display only.
          StartTRType = CodeToTRType(GetTabField(list[index], 2));
          frame->Edit->setText(nk::StartTradeName(StartTRType, kind, false));
          deliver();
        },
        frame->Btn, false);
  } else if (CalcPopup != nullptr) {
    CalcPopup->Execute(this, edit, [edit, deliver](QObject*, long double v) {
      edit->SetAsFloat(v);
      deliver();
    });
  }
}

// Takes a key from the pick list, creating a brand first when asked to, and stores it in the row
// being edited together with a trade code that suits it.
void TAccountForm::BrandSelected(TEditGridFrame* frame, const QString& key) {
  QString brand = key;
  // "N" is not a brand but the request to add one. If the dialog is cancelled or names nothing,
  // the focus returns to the editor and the cell, StartBrand and trade code stay as they were.
  if (brand == u"N") {
    QString created;
    if (nk::AccountServices().ExecuteBrandAdd(QStringLiteral("Account"), created) != mrOk || created.isEmpty()) {
      frame->Edit->setFocus();
      return;
    }
    brand = created.left(5);
  }
  // Without a valid edit row the grid's current row is used; row 0 would be the titles.
  const int row = frame->EditRow() >= 1 ? frame->EditRow() : frame->Grid->Row();
  // Must precede EditExit, because GetGridEditText stores StartBrand and not the name shown in the
  // editor.
  StartBrand = brand;
  frame->Edit->setText(nk::BrandNameOf(brand));
  const QString trade = frame->Grid->Cells(nk::kHoldTrade, row);
  // A fund or bond loses any trade code the row had; a stock without one gets the code of ttPoss;
  // a code already there survives a change from one stock to another.
  if (!nk::BrandHasTrade(brand)) frame->Grid->SetCells(nk::kHoldTrade, row, QString());
  else if (trade.isEmpty()) frame->Grid->SetCells(nk::kHoldTrade, row, TRTypeToCode(ttPoss));
  frame->EditExit();
  frame->Grid->update();
}

// Prepares the editor for one cell: it starts right of the currency symbol, gets the button glyph
// of its column, and for brand and trade shows a name while StartBrand or StartTRType holds the
// real value.
void TAccountForm::ShowGridEdit(TEditGridFrame* frame, int ACol, int ARow, const TRect& Rect) {
  const QStringList row = RowCells(frame, ARow);
  const QString cell = row.value(ACol);
  const QString brand = row.value(nk::kHoldBrand);
  // A row without a brand borrows the account's currency, so the price still has a number of
  // decimals to be edited with.
  const QString brandMType = nk::NoBrand(brand) ? AccMType : nk::BrandMTypeOf(brand);
  const bool same = nk::HoldingsAmountEditable(row, AccMType);
  const QString symbol = ColumnSymbol(ACol, brand, AccMType);
  const int symbolWidth = symbol.isEmpty() ? 0 : QFontMetrics(frame->Grid->font()).horizontalAdvance(symbol) + 4;
  frame->Edit->move(2 + symbolWidth, frame->Edit->y());
  frame->Btn->setIcon(nk::FieldGlyphIcon(ACol == nk::kHoldDate          ? nk::FieldGlyph::Calendar
                                         : ACol == nk::kHoldBrand || ACol == nk::kHoldTrade ? nk::FieldGlyph::Popup
                                                                                            : nk::FieldGlyph::Calculator));
  const int room = ColumnRoom(ACol, symbol);
  switch (ACol) {
    case nk::kHoldBrand:
      StartBrand = cell;
      frame->F_ShowGridEdit(Rect, etStr, nk::BrandNameOf(cell), 20, 0, QString(), kPickEditorButton, imClose);
      // Read-only because typed text would be lost: the value comes from the pick list by way of
      // StartBrand.
      frame->Edit->setReadOnly(true);
      frame->Edit->setCursorPosition(0);  // a long name shows its start
      break;
    case nk::kHoldDate:
      frame->F_ShowGridEdit(Rect, etDate, cell, 10, 0, QStringLiteral("yyyy/mm/dd"), kPickEditorButton, imClose);
      break;
    case nk::kHoldTrade: {
      const TTRType t = CodeToTRType(cell);
      // An empty cell or any other code is edited as ttPoss, so the pick list has an entry to
      // stand on and the stored code is one of the three.
      StartTRType = t == ttPossSell || t == ttPossBuy ? t : ttPoss;
      frame->F_ShowGridEdit(Rect, etStr, nk::StartTradeName(StartTRType, nk::BrandKindOf(brand), false), 8, 0, QString(),
                            kPickEditorButton, imClose);
      frame->Edit->setReadOnly(true);
      frame->Edit->setCursorPosition(0);  // a long name shows its start
      break;
    }
    case nk::kHoldQty: frame->F_ShowGridEdit(Rect, etNum, cell, 9, 6, QString(), 1, imClose); break;
    case nk::kHoldPrice:
      // The decimals code holds the least number in its hundreds and the greatest below, matching
      // the pairs ShowGridCell formats with: a currency of 2 decimals gives 206 for the price (2
      // to 6) and 202 for the amount (just 2).
      frame->F_ShowGridEdit(Rect, etNum, cell, room, Dec(brandMType) * 100 + 6, QString(), 1, imClose);
      frame->NextColSet(nk::kHoldPrice, same ? nk::kHoldAmount : nk::kHoldFees);
      break;
    case nk::kHoldAmount:
      frame->F_ShowGridEdit(Rect, etNum, cell, room, Dec(AccMType) * 101, QString(), 1, imClose);
      break;
    case nk::kHoldFees:
      frame->F_ShowGridEdit(Rect, etNum, cell, room, Dec(AccMType) * 101, QString(), 1, imClose);
      frame->NextColSet(nk::kHoldPrice, same ? nk::kHoldAmount : nk::kHoldFees);
      break;
    default: break;
  }
}

// Paints one cell from the row's stored values: keys and codes become names, numbers are cut to
// the room beside the symbol, and the symbol's box is drawn last over the cell's left edge.
void TAccountForm::ShowGridCell(TEditGridFrame* frame, int ACol, int ARow, const TRect& Rect) {
  const QStringList row = RowCells(frame, ARow);
  const QString brand = row.value(nk::kHoldBrand);
  const bool locked = !frame->isEnabled() || nk::IsSettledRow(row, BackBIndexStr);
  const TColor back = locked ? kLockedColor : clWhite;
  const QString symbol = ColumnSymbol(ACol, brand, AccMType);
  TCanvas* canvas = frame->Grid->Canvas();
  // The room right of the symbol's box (drawn below over the cell's left) to the figure's inset.
  const int symbolRoom = Rect.Width() - 8 - QFontMetrics(frame->Grid->font()).horizontalAdvance(symbol);
  const auto number = [&](uint8_t minDec, uint8_t maxDec) {
    const QString text = FormatValue(minDec, maxDec, QStringLiteral("n"), ParseFloat(row.value(ACol)), QString());
    // Quantities have no symbol and leave here uncut; the fitting below is for price, amount and
    // fees.
    if (ACol < nk::kHoldPrice) return text;
    const QString fitted = FitNumber(text, ColumnRoom(ACol, symbol));
    // Too wide beside the symbol: whole "#" marks in that room, none under the box.
    return symbol.isEmpty() || canvas == nullptr ? fitted : nk::AmountTextInWidth(fitted, *canvas, symbolRoom);
  };
  const QString brandMType = nk::NoBrand(brand) ? AccMType : nk::BrandMTypeOf(brand);
  switch (ACol) {
    // Shows the line's place in the grid, not the position number stored in the cell, which can
    // differ and is the one that IsSettledRow compares.
    case nk::kHoldNo: frame->F_ShowGridCell(ARow, QString::number(ARow), Rect, 1, back); break;
    case nk::kHoldBrand: frame->F_ShowGridCell(ARow, nk::BrandNameOf(brand), Rect, 0, back); break;
    case nk::kHoldDate: frame->F_ShowGridCell(ARow, row.value(ACol), Rect, 1, back); break;
    case nk::kHoldTrade: {
      QString text;
      if (!brand.isEmpty() && nk::BrandHasTrade(brand))
        text = nk::StartTradeName(CodeToTRType(row.value(ACol)), nk::BrandKindOf(brand), false);
      frame->F_ShowGridCell(ARow, text, Rect, 1, back);
      break;
    }
    case nk::kHoldQty: frame->F_ShowGridCell(ARow, number(0, 6), Rect, 2, back); break;
    case nk::kHoldPrice: frame->F_ShowGridCell(ARow, number(Dec(brandMType), 6), Rect, 2, back); break;
    case nk::kHoldAmount: {
      // Grey marks an amount that cannot be typed: that of a brand in another currency, and that
      // of a row without a brand.
      const bool grey = !nk::HoldingsAmountEditable(row, AccMType);
      if (grey && canvas != nullptr) canvas->Font.Color = clGray;
      frame->F_ShowGridCell(ARow, number(Dec(AccMType), Dec(AccMType)), Rect, 2, back);
      break;
    }
    case nk::kHoldFees: frame->F_ShowGridCell(ARow, number(Dec(AccMType), Dec(AccMType)), Rect, 2, back); break;
    default: break;
  }
  if (!symbol.isEmpty() && canvas != nullptr) {
    // The same width, text plus 4, by which ShowGridEdit shifts the editor; changed in one place
    // only, the editor would cover the symbol or leave a gap.
    const int w = QFontMetrics(frame->Grid->font()).horizontalAdvance(symbol) + 4;
    TRect box{Rect.Left + 1, Rect.Top + 1, Rect.Left + 1 + w, Rect.Bottom - 1};
    canvas->Brush.Style = bsSolid;
    canvas->Brush.Color = kSymbolBoxColor;
    canvas->FillRect(box);
    canvas->Font.Color = clGray;
    canvas->Brush.Style = bsClear;
    canvas->DrawText(symbol, box, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    // The canvas is shared with the cells painted next, so the brush goes back to solid after the
    // transparent text.
    canvas->Brush.Style = bsSolid;
  }
}

// The editor shows names for brand and trade, so their keys come from the form's fields. Both
// grids share these two fields, which belong to the cell last opened for editing.
QString TAccountForm::GetGridEditText(TEditGridFrame* frame, int ACol, int) const {
  if (ACol == nk::kHoldBrand) return StartBrand;
  if (ACol == nk::kHoldTrade) return TRTypeToCode(StartTRType);
  return frame->Edit->text();
}

// Applies the follow-up rules to a copy of the row and writes back the cells that differ. A change
// in one column can alter another, such as the amount after a new quantity, so all columns are
// compared. The start date is read from the page the grid stands on, since it decides the
// conversion rate.
void TAccountForm::CheckGridCell(TEditGridFrame* frame, int ACol, int ARow) {
  QStringList row = RowCells(frame, ARow);
  const QString startDate = (frame == InvFrameI ? DispInve.DateEdit : DateEdit)->text();
  nk::HoldingsCellChanged(ACol, row, AccMType, startDate);
  for (int c = 0; c < nk::kHoldingsCols; ++c)
    if (row.value(c) != frame->Grid->Cells(c, ARow)) frame->Grid->SetCells(c, ARow, row.value(c));
  frame->Grid->InvalidateRow(ARow);
}

void TAccountForm::InvFrameEditKeyDown(TEditGridFrame* frame, int& Key, TShiftState Shift) {
  TEditEs* edit = frame->Edit;
  const int col = frame->EditCol();
  const int row = frame->EditRow();
  const bool trade = nk::BrandHasTrade(frame->Grid->Cells(nk::kHoldBrand, row));
  // Right at the end of the date would step into the trade column, which funds and bonds leave
  // empty. The frame handles the key first, so the edit is finished in the usual way, and then the
  // cursor moves on to the quantity; Left at the start of the quantity does the reverse.
  if (col == nk::kHoldDate && Key == Qt::Key_Right && !edit->hasSelectedText() && edit->cursorPosition() >= edit->text().size()) {
    frame->EditKeyDown(edit, Key, Shift);
    if (!trade) frame->Grid->MoveTo(nk::kHoldQty, row);
    return;
  }
  if (col == nk::kHoldQty && Key == Qt::Key_Left && !edit->hasSelectedText() && edit->cursorPosition() == 0) {
    frame->EditKeyDown(edit, Key, Shift);
    if (!trade) frame->Grid->MoveTo(nk::kHoldDate, row);
    return;
  }
  // Copied because the frame's handler gets Key by reference and may change it, while the Delete
  // test below needs the key that was pressed.
  const int key = Key;
  frame->EditKeyDown(edit, Key, Shift);
  if (col == nk::kHoldBrand && key == Qt::Key_Delete) {
    // The brand editor is read-only, so Delete does not empty it by itself. Clearing StartBrand is
    // what empties the stored value; without a brand the amount is not editable, and the price
    // leads to the fees.
    StartBrand.clear();
    edit->clear();
    frame->NextColSet(nk::kHoldPrice, nk::kHoldFees);
  }
}

// Returns true when a row stops the wizard and false when all rows pass. The loop runs the checks
// again from a given row after each answer or repair, working on a copy of the grid's rows.
bool TAccountForm::CheckHoldings() {
  std::vector<QStringList> rows = HoldingsRows(InvFrame);
  const QString startDate = DateEdit->text();
  int from = 0;
  for (;;) {
    const nk::HoldingsCheck c = nk::CheckHoldingsFrom(rows, AccMType, from);
    if (c.number == 0) return false;
    // Every failure ends here: the form is made usable again, the holdings page comes up and the
    // cursor goes to the failing row, one below its index because of the title row.
    const auto stop = [this, &c] {
      setEnabled(true);
      PrevBtn->setText(QStringLiteral("戻る"));
      NextBtn->setText(QStringLiteral("次へ"));
      PrevBtn->setVisible(true);
      ShowPage(AccPage::Inve);
      InvFrame->Grid->MoveTo(nk::kHoldBrand, c.row + 1);
      InvFrame->Grid->setFocus();
      return true;
    };
    if (c.question) {
      if (MessageDlgDef(c.message, mtWarning, mbYesNo, mbNo) == mrYes) {
        // Yes accepts the row as it is: after a question about index 2 the checks go on from index
        // 3, so the same question does not come up again.
        from = c.row + 1;
        continue;
      }
      return stop();
    }
    QStringList& row = rows[static_cast<size_t>(c.row)];
    const QString brandMType = nk::BrandMTypeOf(row.value(nk::kHoldBrand));
    // Check 4 can be cured without the user when the brand has another currency, as its amount
    // follows from the rates. In the account's own currency there is nothing to convert, and the
    // message is shown.
    if (c.number == 4 && brandMType != AccMType) {
      // The amount of another currency comes from the rates at the start date; a missing rate
      // is asked for first, as for the account's own currency.
      for (const QString& m : {brandMType, AccMType})
        if (nk::CheckRates(m, startDate, this) < 0) return stop();
      // Without the test for zero, an amount that converts to 0 could fail the same check again
      // and keep the loop going; instead it falls through to the message.
      if (nk::ConvertHoldingAmount(row, AccMType, startDate) && ParseFloat(row.value(nk::kHoldAmount)) != 0) {
        // The conversion changed only the local copy, so the amount is put into the grid too;
        // otherwise the checks would pass on a figure that HoldingsRows does not return later.
        InvFrame->Grid->SetCells(nk::kHoldAmount, c.row + 1, row.value(nk::kHoldAmount));
        // The same row again, not the next one: with its amount filled in, it still has to pass
        // the remaining checks.
        from = c.row;
        continue;
      }
    }
    MessageDlg(c.message, mtInformation, mbOK);
    return stop();
  }
}
