#include "invest/InvForecast.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>

#include "controls/CompoEsCalc.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/FieldButtons.h"
#include "controls/TStringListEs.h"
#include "data/AmountRange.h"
#include "data/CatalogueAccess.h"
#include "data/MoneyConvert.h"
#include "data/RegisterRows.h"
#include "invest/InvGridCells.h"
#include "invest/InvView.h"
#include "platform/Fonts.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace nk::inv {

namespace {

const QString kThousands = QStringLiteral("n");

bool IsOpening(TTRType t) { return t == ttPossSell || t == ttPossBuy || t == ttCreSell || t == ttCreBuy; }

QString Quantity(long double v) { return FormatValueZero(QString(), 0, 6, v, kThousands, QString()); }

// Field 1 without its state character: what identifies a row across rebuilds.
QString RowIdentity(const QString& Row) { return GetTabField(Row, 1).mid(1); }

}  // namespace

int ForecastField(int ACol) {
  switch (ACol) {
    case kSellCountCol: return 13;
    case kSellPriceCol: return 14;
    case kSellFeeCol: return 16;
    default: return 0;
  }
}

bool IsEditCell(TInvType Type, int ACol, int ARow, const QString& Row) {
  if (Type != itExpect || ARow < 1 || ForecastField(ACol) == 0 || Row.size() < 13) return false;
  if (Row[1] == u'2') return Row[8] >= u'1' && Row[8] <= u'4';
  if (Row[1] == u'3') return IsOpening(CodeToTRType(GetTabField(Row, 3)));
  return false;
}

ForecastDecimals ForecastEditDecimals(int ACol, const QString& Row, TInvKind Kind, bool AsBase) {
  if (ACol == kSellCountCol) return {0, 6};
  // Price and fee are in the row's currency (the brand's), or in the base currency when the
  // list is converted.
  QString mtype;
  int d = 0;
  GetRowMType(Row, Kind, AsBase, mtype, d);
  if (ACol == kSellPriceCol) return {d, 6};
  return {d, d};
}

QString ForecastEditText(int ACol, const QString& Row, int Decimal) {
  const int field = ForecastField(ACol);
  if (field == 0) return QString();
  const long double v = ParseFloat(GetTabField(Row, field));
  const auto d = static_cast<uint8_t>(Decimal);
  if (ACol == kSellCountCol) return FormatValue(0, 6, kThousands, v, QString());
  if (ACol == kSellPriceCol) return FormatValue(d, 6, kThousands, v, QString());
  return FormatValue(d, d, kThousands, v, QString());
}

QString ForecastEntryError(int ACol, long double Value, const QString& Row) {
  if (Value < 0) {
    if (ACol == kSellCountCol) return QStringLiteral("マイナスの数量を入力することはできません。");
    if (ACol == kSellPriceCol) return QStringLiteral("マイナスの相場価格を入力することはできません。");
    return QStringLiteral("マイナスの売却手数料を入力することはできません。");
  }
  if (ACol != kSellCountCol || Value <= 0) return QString();
  const long double limit = ParseFloat(GetTabField(Row, 12));
  if (Value <= limit) return QString();
  if (Row.size() > 1 && Row[1] == u'3') {
    const QString brand = BrandList->Key(Row.mid(9, 4).toInt());
    const QString kind = brand.startsWith(u'1') ? QStringLiteral("信用取引") : QStringLiteral("金融商品");
    return kind + QStringLiteral("の残数量（") + Quantity(limit) + QStringLiteral("）を超えています。");
  }
  return QStringLiteral("保有数量を超えています。");
}

bool ForecastFigure(const QString& Shown, uint8_t Decimal, uint8_t LargeDecimal, long double& Value) {
  Value = 0;
  const QString plain = QString(Shown.trimmed()).remove(u',');
  if (plain.isEmpty()) return true;
  // The figure's reading takes twenty characters: a longer one would lose its end.
  if (plain.size() > 20) return false;
  Value = ParseShownAmount(Shown);
  if (!AmountFits(Value)) return false;
  // Stored, the figure must read back as the one shown.
  const long double stored = ParseFloat(nk::QuantityText(static_cast<double>(Value)));
  const EditFormat format{etNum, Decimal, LargeDecimal, QString()};
  return NormalizedEditText(format, FormatValue(Decimal, LargeDecimal, kThousands, stored, QString())) ==
         NormalizedEditText(format, Shown);
}

QString ForecastSaleError(int ACol, long double Value, const QString& Row) {
  if (ACol != kSellCountCol && ACol != kSellPriceCol) return QString();
  const long double count = ACol == kSellCountCol ? Value : ParseFloat(GetTabField(Row, 13));
  const long double price = ACol == kSellPriceCol ? Value : ParseFloat(GetTabField(Row, 14));
  double unit = Row.size() >= 13 ? GetBrandUnit(BrandList->Key(Row.mid(9, 4).toInt())) : 1;
  if (unit == 0) unit = 1;
  return AmountFits(count * (price / unit)) ? QString() : AmountBeyondRangeMessage();
}

bool NextForecastCell(bool Forward, int Col, int Row, int RowCount, const std::function<bool(int, int)>& Editable,
                      int& NewCol, int& NewRow) {
  NewRow = Row;
  if (Forward && Col == kSellCountCol) return NewCol = kSellPriceCol, true;
  if (Forward && Col == kSellPriceCol) return NewCol = kSellFeeCol, true;
  if (!Forward && Col == kSellFeeCol) return NewCol = kSellPriceCol, true;
  if (!Forward && Col == kSellPriceCol) return NewCol = kSellCountCol, true;
  const int rows = RowCount - 1;  // data rows 1 .. RowCount - 1
  if (rows < 1) return false;
  NewCol = Forward ? kSellCountCol : kSellFeeCol;
  for (int step = 1; step < rows; ++step) {
    // Row r of 1..rows, `step` rows after (or before) Row, wrapping round.
    const int offset = Forward ? step : -step;
    const int r = ((Row - 1 + offset) % rows + rows) % rows + 1;
    if (Editable(NewCol, r)) return NewRow = r, true;
  }
  return false;
}

void CarryForecastEntries(const QStringList& Old, TStringListEs& List, bool NowBase, TInvKind Kind, TDateTime Date) {
  const QString sdate = FormatDateText(Date);
  for (int i = 0; i < List.Count(); ++i) {
    QString row = List[i];
    const QString key = GetTabField(row, 1);
    if (key.size() < 2) continue;
    const bool group = key[1] == u'1' && (key[0] == u'+' || key[0] == u'-');
    if (!group && key[1] != u'2' && key[1] != u'3') continue;
    // The same list built over the same tables: the row at the same place is the one; a list
    // that moved falls back to the first row of the same key.
    const QString id = key.mid(1);
    QString old;
    if (i < Old.size() && RowIdentity(Old[i]) == id) {
      old = Old[i];
    } else {
      for (const QString& o : Old)
        if (RowIdentity(o) == id) {
          old = o;
          break;
        }
    }
    if (old.isEmpty()) continue;
    long double price = ParseFloat(GetTabField(old, 14));
    Currency fee = Currency::FromDouble(ParseFloat(GetTabField(old, 16)));
    QString mtype;
    int dec = 0;
    GetRowMType(row, Kind, false, mtype, dec);
    if (!IsBaseMType(mtype)) {
      const long double rate = DataForm->GetMRate(mtype, sdate);
      if (NowBase) {
        fee = Currency::FromDouble(RoundHalfUp(BaseMTypeDecimals, rate * fee.ToExtended()));
        price = rate * price;
      } else if (rate != 0) {
        fee = Currency::FromDouble(RoundHalfUp(dec, fee.ToExtended() / rate));
        price = price / rate;
      } else {
        fee = Currency();
        price = 0;
      }
    }
    row = SetTabField(row, 13, QuantityText(static_cast<double>(ParseFloat(GetTabField(old, 13)))));
    row = SetTabField(row, 14, QuantityText(static_cast<double>(price)));
    row = SetTabField(row, 16, QuantityText(static_cast<double>(fee.ToExtended())));
    List.Put(i, row);
  }
}

}  // namespace nk::inv

using namespace nk::inv;

namespace {

constexpr TColor kEditColor = kForecastEditColor;
const QString kUndoName = QStringLiteral("InvGridEditChange");

}  // namespace

// --- the editor ------------------------------------------------------------------------------

void TInvViewFrame::BuildForecastEditor() {
  Panel = new QFrame(InvestGrid->viewport());
  Panel->setObjectName(QStringLiteral("Panel"));
  QPalette pal = Panel->palette();
  pal.setColor(QPalette::Window, nk::ToQColor(kEditColor));
  pal.setColor(QPalette::Base, nk::ToQColor(kEditColor));
  Panel->setPalette(pal);
  Panel->setAutoFillBackground(true);
  Edit = new TEditEs(Panel);
  Edit->setObjectName(QStringLiteral("Edit"));
  Edit->setFrame(false);
  Edit->setPalette(pal);
  Edit->SetEnterKeyNextFocus(false);  // Enter stays with the forecast (GridEditKeyPress)
  Btn = nk::MakeFieldButton(Panel, nk::FieldGlyph::Calculator);
  // A press on the button leaves the keys with the editor: a button that takes no focus would
  // otherwise hand the press's focus on to the grid under it, and the entry would be left.
  Btn->setFocusProxy(Edit);
  Panel->hide();
  Edit->OnChange = [this](QObject*) { GridEditChange(); };
  Edit->OnExit = [this](QObject*) { GridEditExit(); };
  Edit->OnKeyDown = [this](QObject*, int& Key, TShiftState Shift) { GridEditKeyDown(Key, Shift); };
  Edit->OnKeyPress = [this](QObject*, QChar& Key) { GridEditKeyPress(Key); };
  Edit->OnDblClickEs = [this](QObject*) { GridBtnClick(); };
  connect(Btn, &QToolButton::clicked, this, [this] { GridBtnClick(); });
  nk::OnTypedCharacter(InvestGrid, [this](QKeyEvent* key) { return TypeIntoForecastEditor(key); });
}

bool TInvViewFrame::IsEditCell(int ACol, int ARow) const {
  return nk::inv::IsEditCell(InvType, ACol, ARow, RowText(ARow));
}

bool TInvViewFrame::ForecastCellDrawing(int ACol, int ARow) {
  if (InvType != itExpect) {
    if (Panel->isVisible()) QueueForecastEditor();
    return false;
  }
  const bool editable = IsEditCell(ACol, ARow);
  const bool current = ACol == InvestGrid->Col() && ARow == InvestGrid->Row() && CurrentRow >= 0;
  if (editable && current && !(Panel->isVisible() && EditCol == ACol && EditRow == ARow)) QueueForecastEditor();
  return editable;
}

void TInvViewFrame::DrawForecastFrame(int ACol, const TRect& Rect) {
  TCanvas* cv = InvestGrid->Canvas();
  const int left = ACol == kSellCountCol ? 2 : 1;
  const int right = ACol == kSellFeeCol ? 2 : 1;
  cv->Brush.Style = bsSolid;
  cv->Brush.Color = clBlack;
  cv->FillRect(TRect(Rect.Left, Rect.Top, Rect.Right, Rect.Top + 2));
  cv->FillRect(TRect(Rect.Left, Rect.Bottom - 2, Rect.Right, Rect.Bottom));
  cv->FillRect(TRect(Rect.Left, Rect.Top, Rect.Left + left, Rect.Bottom));
  cv->FillRect(TRect(Rect.Right - right, Rect.Top, Rect.Right, Rect.Bottom));
}

void TInvViewFrame::QueueForecastEditor() {
  // Widgets are not moved inside a paint event: the editor follows once the painting is done.
  if (FEditorQueued) return;
  FEditorQueued = true;
  QTimer::singleShot(0, this, [this] { PlaceForecastEditor(); });
}

void TInvViewFrame::PlaceForecastEditor() {
  FEditorQueued = false;
  if (InvType != itExpect) {
    HideForecastEditor();
    return;
  }
  // While the main window or the frame is disabled (a message, the report) nothing changes.
  if (!isEnabled() || !window()->isEnabled() || !isVisible()) return;
  const int c = InvestGrid->Col(), r = InvestGrid->Row();
  if (CurrentRow < 0 || !IsEditCell(c, r)) return;
  const TRect cr = InvestGrid->CellRect(c, r);
  const bool full = cr.Width() == InvestGrid->ColWidths(c) && cr.Height() == InvestGrid->RowHeights(r) &&
                    cr.Right <= InvestGrid->viewport()->width() && cr.Bottom <= InvestGrid->viewport()->height();
  if (!full) {
    HideForecastEditor();
    return;
  }
  const QRect g(cr.Left + 1, cr.Top + 2, cr.Width() - 3, cr.Height() - 4);
  if (Panel->isVisible() && EditCol == c && EditRow == r) {
    Panel->setGeometry(g);  // the grid scrolled or was laid out again
    return;
  }
  if (Panel->isVisible() && Edit->hasFocus()) HideForecastEditor();
  Panel->hide();
  Panel->setGeometry(g);
  const int bw = std::min(Btn->width(), g.width());
  Btn->setGeometry(g.width() - bw, 0, bw, g.height());
  Edit->setGeometry(0, 0, std::max(0, g.width() - bw - 2), g.height());
  Edit->SetEditType(etNum);
  Edit->setReadOnly(false);
  Edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  Edit->ClearTickCount();
  EditCol = c;
  EditRow = r;
  const QString row = RowText(r);
  const ForecastDecimals d = ForecastEditDecimals(c, row, InvKind, BaseMTypeCheckBox->isChecked());
  Edit->SetDecimal(static_cast<uint8_t>(d.Decimal));
  Edit->SetLargeDecimal(static_cast<uint8_t>(d.LargeDecimal));
  Edit->setMaxLength(15);
  Edit->setFont(nk::MakeFont(GridFontName, 9));
  Edit->SetAsString(ForecastEditText(c, row, d.Decimal));
  Edit->setModified(false);
  // Each opening starts unchanged: an Enter without typing moves on.
  EditModified = false;
  Panel->show();
  Panel->raise();
  Edit->setFocus();
  Edit->selectAll();
}

// After Enter or a choice the grid has the keys until it has painted the next cell and the
// editor stands there: a character typed in between places the editor now and goes into it.
bool TInvViewFrame::TypeIntoForecastEditor(QKeyEvent* Key) {
  if (InvType != itExpect || Panel->isVisible() || CurrentRow < 0) return false;
  PlaceForecastEditor();
  if (!Panel->isVisible()) return false;
  QApplication::sendEvent(Edit, Key);
  return true;
}

void TInvViewFrame::HideForecastEditor() {
  if (!Panel->isVisible()) return;
  if (Edit->hasFocus()) InvestGrid->setFocus();  // leaving the editor stores its entry first
  Panel->hide();
}

void TInvViewFrame::ForecastMouseUp(int X, int Y) {
  if (InvType != itExpect) return;
  int col = -1, row = -1;
  InvestGrid->MouseToCell(X, Y, col, row);
  if (row <= 0 || !IsEditCell(col, row)) HideForecastEditor();
}

void TInvViewFrame::GridEditGet(int ACol, int ARow) {
  if (ARow < 1 || ARow >= InvestGrid->RowCount()) return;
  InvestGrid->MoveTo(ACol, ARow);
  InvestGrid->setFocus();
  if (CurrentRow != ARow) {
    if (CurrentRow >= 0) InvestGrid->InvalidateRow(CurrentRow);
    CurrentRow = ARow;
  }
  InvestGrid->InvalidateCell(ACol, ARow);
}

void TInvViewFrame::GridNextCell(int Key) {
  if (InvType != itExpect || EditCol < 0 || EditRow < 0) return;
  bool forward = false;
  switch (Key) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
      forward = true;
      break;
    case Qt::Key_Backspace:
    case Qt::Key_Left:
      break;
    default:
      return;
  }
  int col = 0, row = 0;
  const auto editable = [this](int c, int r) { return IsEditCell(c, r); };
  if (NextForecastCell(forward, EditCol, EditRow, static_cast<int>(IndexList.size()), editable, col, row))
    GridEditGet(col, row);
}

void TInvViewFrame::GridEditChange() {
  if (EditCol < 0 || EditRow < 1) return;
  if (Edit->text() != ForecastEditText(EditCol, RowText(EditRow), Edit->Decimal())) EditModified = true;
}

void TInvViewFrame::GridEditExit() {
  if (FEditExiting) return;
  FEditExiting = true;
  StoreForecastEntry();
  FEditExiting = false;
  QWidget* focus = QApplication::focusWidget();
  if (focus != Edit && focus != InvestGrid && Panel->isVisible()) {
    // The focus went elsewhere: no row of the grid is current any more.
    Panel->hide();
    const int old = CurrentRow;
    CurrentRow = -1;
    if (old >= 0) InvestGrid->InvalidateRow(old);
  }
}

void TInvViewFrame::StoreForecastEntry() {
  if (InvType != itExpect || !IsEditCell(EditCol, EditRow) || EditRow >= static_cast<int>(IndexList.size())) return;
  const int index = IndexList[EditRow];
  const QString row = (*InvestList)[index];
  const int dec = Edit->Decimal();
  const QString old = ForecastEditText(EditCol, row, dec);
  // The text as the field shows it once left (thousands grouped, decimals cut).
  const nk::EditFormat format{etNum, Edit->Decimal(), Edit->LargeDecimal(), QString()};
  const QString typed = nk::NormalizedEditText(format, Edit->text());
  if (typed == old) return;
  // The cell's value before the change is the undo buffer, the entry accepted or refused: Undo
  // after a refusal puts back this cell's unchanged value, not an earlier cell's.
  SetUndoInfo(kUndoName, old, EditCol, EditRow);
  // The whole figure as shown: a figure the row cannot keep as it stands is refused, not cut.
  long double value = 0;
  QString error;
  if (!ForecastFigure(typed, Edit->Decimal(), Edit->LargeDecimal(), value)) error = nk::AmountBeyondRangeMessage();
  if (error.isEmpty()) error = ForecastEntryError(EditCol, value, row);
  if (error.isEmpty()) error = ForecastSaleError(EditCol, value, row);
  if (!error.isEmpty()) {
    Edit->SetAsString(old);
    ShowInfoMessage(error, ProgramTitle);
  } else {
    InvestList->Put(index, SetTabField(row, ForecastField(EditCol), nk::QuantityText(static_cast<double>(value))));
  }
  // Refused or not, the profits are computed afresh.
  DataForm->InvestProfitCalc(InvKind, BaseMTypeCheckBox->isChecked(), InvestDate, *InvestList);
  RepaintForecastCells();
}

void TInvViewFrame::RepaintForecastCells() {
  for (int r = 1; r < static_cast<int>(IndexList.size()); ++r) {
    const QString row = RowText(r);
    if (row.size() < 2 || !(row[1] == u'1' || row[1] == u'2' || IsEditCell(kSellCountCol, r))) continue;
    for (int c : {12, 13, 15, 14, 16, 17}) InvestGrid->InvalidateCell(c, r);
  }
}

void TInvViewFrame::GridEditKeyDown(int& Key, TShiftState Shift) {
  if (Key == Qt::Key_Down && !(Shift & (ssCtrl | ssShift))) {
    Key = 0;
    GridBtnClick();
  }
}

void TInvViewFrame::GridEditKeyPress(QChar& Key) {
  if (Key != QChar(u'\r')) return;
  Key = QChar();
  GridEditExit();
  if (EditModified) {
    // The entry was taken (or refused): the editor opens again on the same cell with the value
    // as it is now stored.
    const int col = EditCol, row = EditRow;
    BaseMTypeCheckBox->setFocus();
    GridEditGet(col, row);
  } else {
    GridNextCell(Qt::Key_Return);
  }
}

void TInvViewFrame::GridBtnClick() {
  if (!Panel->isVisible()) return;
  TCalcEs local;
  TCalcEs* calc = CalcPopup != nullptr ? CalcPopup : &local;
  calc->Execute(window(), Edit, [this](QObject* Sender, long double V) { Calcurated(Sender, V); });
}

void TInvViewFrame::Calcurated(QObject*, long double Value) {
  Edit->SetAsFloat(Value);
  Edit->setFocus();
  Edit->selectAll();
}

void TInvViewFrame::InvestListReset(int UndoCol, int UndoRow, const QString& UndoText) {
  const int field = ForecastField(UndoCol);
  if (field == 0 || UndoRow < 1 || UndoRow >= static_cast<int>(IndexList.size())) return;
  const int index = IndexList[UndoRow];
  if (index < 0 || index >= InvestList->Count()) return;
  // The undo text is the cell as it showed, grouped: read whole, its separators aside.
  const double value = static_cast<double>(ParseShownAmount(UndoText));
  InvestList->Put(index, SetTabField((*InvestList)[index], field, nk::QuantityText(value)));
  DataForm->InvestProfitCalc(InvKind, BaseMTypeCheckBox->isChecked(), InvestDate, *InvestList);
  InvestGrid->InvalidateGrid();
}

bool TInvViewFrame::UndoGridEdit() {
  QString name, text;
  Integer col = 0, row = 0;
  GetUndoInfo(name, text, col, row);
  if (name != kUndoName) return false;
  const bool editing = Panel->isVisible();
  if (editing) GridEditExit();
  if (editing && Edit->isUndoAvailable()) {
    Edit->undo();
  } else {
    InvestListReset(col, row, text);
    if (Panel->isVisible() && EditCol == col && EditRow == row) {
      // The editor stands on the cell: it shows the restored value, unchanged.
      Edit->SetAsString(ForecastEditText(col, RowText(row), Edit->Decimal()));
      EditModified = false;
    }
    GridEditGet(col, row);
  }
  ClearUndoInfo();
  return true;
}
