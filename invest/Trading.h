#pragma once
// The trade dialog: enters or changes one trade of an investment account (purchases and sales,
// income, splits, moves, margin and financial-product positions). It shows and checks the
// values, learns the quantity held and the open positions from the investment work tables, and
// writes the edited values back into the caller's TTradeData; storing and deleting are the
// caller's (the register).
#include <QDialog>
#include <QString>
#include <QStringList>

#include "platform/DateTime.h"
#include "controls/EditEs.h"
#include "platform/Events.h"
#include "store/TypeDef.h"

class QLabel;
class QPushButton;
class QToolButton;
class TEditEs;
class TShortHelpBtn;

namespace nk {

constexpr int kTradingFormWidth = 600;
constexpr int kTradingFormHeight = 484;

// How a trade type lays the dialog out.
enum class FieldState { Enabled, ReadOnly, Disabled, Hidden };
struct TradeLayout {
  QString countPrefix;          // "購入", "売却", ...; empty: the kind's plain quantity label
  bool allTrades = false;       // work tables over every trade (closings), else up to the date
  bool countEnabled = false;
  FieldState price = FieldState::Disabled;
  FieldState brandValue = FieldState::Disabled;
  bool accountValueWhenForeign = false;  // the account-currency amount when the currencies differ
  bool costsEnabled = false;
  bool receivingAccount = false;  // ttMove
  bool position = false;          // ttBuyBack, ttSellBack
};
TradeLayout TradeTypeLayout(TTRType type);

// Quantity words of a brand kind: the plain label, the holding label and the word.
struct QuantityWords {
  QString label, holding, word;
};
QuantityWords QuantityWordsOf(const QString& kind);
// The second price label of an investment fund by its unit code ("(10,000口当り)", ...).
QString FundUnitText(const QString& unit);
// Category written into a trade of type (the giving deposit row for a move).
QString TradeCategory(TTRType type, const QString& givingRow);
// Position side names: long ("信用売り", "金融買い"), short ("信売", "金買") and the closing name
// ("買戻し" / "売戻し"); stock positions are those of kind "1".
QString PositionSideName(TTRType type, const QString& kind, bool isShort);
QString ClosingName(TTRType type);
// The start-date warning of the OK check; receiving: the move target's wording.
QString StartDateWarning(bool receiving, const QString& startDate, const QString& accountName, bool holdingsAfter);

}  // namespace nk

class TTradingForm : public QDialog {
  Q_OBJECT

 public:
  explicit TTradingForm(QWidget* AOwner = nullptr);

  QStringList ChargeList;   // open positions a buy-back or sell-back can close
  QString S_IActNo;         // trade number; "000000000000" for a new trade
  QString S_AccNo;          // deposit row of the trade (a move: the giving account's)
  QString S_ExAccNo;        // a move: the receiving account's row
  QString S_Brand;          // brand key, "00000" when none
  QString S_BKind;          // first character of the brand key
  TTRType S_TRType = ttNone;
  QString S_RActNo;         // the position a closing trade closes
  TTRType PreTRType = ttNone;

  QLabel* TitleLabel1 = nullptr;
  QLabel* TitleLabel2 = nullptr;
  TShortHelpBtn* ShortHelpBtn1 = nullptr;
  TEditEs* DateEdit = nullptr;
  TEditEs* BrandEdit = nullptr;
  TEditEs* TradeEdit = nullptr;
  TEditEs* AccEdit = nullptr;
  TEditEs* ExAccEdit = nullptr;
  TEditEs* CountEdit = nullptr;
  TEditEs* BRateEdit = nullptr;
  TEditEs* BValueEdit = nullptr;
  TEditEs* IValueEdit = nullptr;
  TEditEs* Cost1Edit = nullptr;
  TEditEs* Cost2Edit = nullptr;
  TEditEs* Cost3Edit = nullptr;
  TEditEs* NotesEdit = nullptr;
  TEditEs* GroupEdit = nullptr;
  QToolButton* DateBtn = nullptr;
  QToolButton* BrandBtn = nullptr;
  QToolButton* TradeBtn = nullptr;
  QToolButton* AccBtn = nullptr;
  QToolButton* ExAccBtn = nullptr;
  QToolButton* CountBtn = nullptr;
  QToolButton* BRateBtn = nullptr;
  QToolButton* BValueBtn = nullptr;
  QToolButton* IValueBtn = nullptr;
  QToolButton* Cost1Btn = nullptr;
  QToolButton* Cost2Btn = nullptr;
  QToolButton* Cost3Btn = nullptr;
  QToolButton* NotesBtn = nullptr;
  QToolButton* GroupBtn = nullptr;
  QLabel* CountLabel = nullptr;
  QLabel* BRateLabel = nullptr;
  QLabel* BRateLabel2 = nullptr;
  QLabel* BValueLabel = nullptr;
  QLabel* Cost1Label = nullptr;
  QLabel* Cost2Label = nullptr;
  QLabel* Cost3Label = nullptr;
  QLabel* ExAccLabel = nullptr;
  QLabel* BMTypeLabel = nullptr;
  QLabel* IMTypeLabel = nullptr;
  QWidget* SCountPanel = nullptr;
  QLabel* SCountLabel = nullptr;
  QLabel* SCountValue = nullptr;
  QWidget* CreditPanel = nullptr;
  QLabel* CreditLabel = nullptr;
  QPushButton* CreditBtn = nullptr;
  QLabel* CreditTradeLabel = nullptr;
  QLabel* CreditDateLabel = nullptr;
  QLabel* CreditCountPanel = nullptr;
  QLabel* CreditBRatePanel = nullptr;
  QLabel* CreditValuePanel = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* DeleteBtn = nullptr;
  QPushButton* OKBtn = nullptr;

  // Fills the controls from the trade (ExecuteTrading's steps 3 and 4).
  void LoadTrade(const TTradeData& TradeData);
  // Writes the controls back (after OK).
  void SaveTrade(TTradeData& TradeData) const;
  // The first field whose amount (typed, or quantity x price) lies beyond what an amount holds;
  // null when every amount fits.
  QWidget* FieldBeyondRange() const;
  void Layout();
  void OKBtnClick();
  void CountEditEnter();
  void EditExit(QObject* Sender);
  void PopupSelected(QObject* Sender, int Index);
  void LPopupSelected(QObject* Sender, int Index);
  // The quantity held as the holding panel shows it.
  double HeldCount() const { return FHeld; }

 private:
  void BuildControls();
  TEditEs* AddEdit(int x, int y, int w, TEditType type, int maxLen, QToolButton** btn, int glyph);
  void OpenPick(TEditEs* edit);
  void OpenSubForm(TEditEs* edit);
  void EditKeyDown(QObject* Sender, int& Key, TShiftState Shift);
  void AmountFromCountAndPrice();
  void ApplyState(TEditEs* edit, QToolButton* btn, nk::FieldState state);
  void SetBrand(const QString& key);
  void SetAccount(TEditEs* edit, const QString& code);
  void SetDecimals();
  QString ChargeLine(const QString& no) const;
  double OpenCountOf(const QString& line) const;
  void ShowCreditPanel();
  bool CheckStartDate(const QString& row, bool receiving);
  QString AccMType() const;
  QString BrandMType() const;
  bool CurrenciesDiffer() const;

  double FHeld = 0;
  QStringList FPickList;
  bool FReadOnlyTrade = false;
};

// Shows the trade dialog for trade IActNo ("000000000000" new) with TradeData (in and out).
// mrOk: TradeData holds the new values; mrNo: Delete was chosen; mrCancel otherwise.
int ExecuteTrading(const QString& IActNo, TTradeData& TradeData);
