#pragma once
// Catalogue accessors: what the account, brand and currency lists say about a code. Every
// register line, viewer cell and report row asks these, so they go through the keyed lists'
// code index and never scan a list, apart from the Exist... tests and GetDefaultBrand. None of
// them changes anything.
//
// "Base currency": an empty or all-"0" currency key, or BaseMTypeKey.
#include <QString>

// Currency key of an account: field 5 of an own account; of the investment account above a
// deposit, brand-holding, unsettled-cash or clean-up row; BaseMTypeKey for every other code and
// whenever the field is empty or all "0".
void GetAccMType(const QString& AccNo, QString& MType);
QString GetAccMType(const QString& AccNo);
// Brand key of a brand-holding code: field 3 of Row when given, else of the code's row.
void GetAccBrand(const QString& AccNo, const QString& Row, QString& Brand);
void GetBrandMType(const QString& Brand, QString& MType);
void GetBrandMTypeData(const QString& Brand, QString& Symbol, int& Decimals, QString& MType);
int GetMTypeDecimals(const QString& MType);
// Decimals of an account's amounts, or 0..6 for the quantity of a brand-holding row.
void GetAccDecimals(const QString& Code, int& MinDec, int& MaxDec, QString& MType);
bool IsBaseMType(const QString& MType);
// The brand preselected for a new trade: from the money viewer's selected brand row when
// FromViewer is true and it is not retired, else the first brand not retired; empty when none.
void GetDefaultBrand(bool FromViewer, QString& Brand);

// The account counts in the cash flow (CashAccStr); a deposit row counts as its investment
// account.
bool IsCashAcc(const QString& Code);
bool ExistLoanAcc();
bool ExistBrandAcc();
bool ExistStockBrandAcc();

namespace nk {

// The money viewer tells GetDefaultBrand which account row is selected: the hook returns the
// selected row's field 1 (state, level, code) when the selection lies in its account grid at a
// column of 0 or more, else an empty text. Without a hook nothing is selected.
using ViewerSelectedAccRowHook = QString (*)();
void SetViewerSelectedAccRowHook(ViewerSelectedAccRowHook hook);

}  // namespace nk
