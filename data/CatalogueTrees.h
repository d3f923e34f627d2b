#pragma once
// The account and category trees: the rebuilds that keep the derived rows of AccountList and
// CategoryList right after every read, the creation of user categories and brand-holding rows,
// the calculation members of a row, and the asset/liability tree of the today's-status view.
//
// Derived content of AccountList (rewritten by RebuildAccountRows):
//   - rows below an investment account ("13"): start date of the account; name of a deposit
//     ("預り金") or unsettled-cash ("未決済金") row; name and starting quantity of a
//     brand-holding row (from the account's [ACCINFO] holdings)
//   - one unsettled-cash row "1S4" + serial, kept last under an investment account while it
//     holds a margin or financial-product position ("16"/"17"), and only then
//   - the calculation header "4H900000" with its new-row entry "4N900000"
//   - field 6 of roots, headers, folders and clean-up rows (earliest start date below them),
//     of calculation accounts (earliest start date of their leaf members), SystemStartDate
//   - the state character of every row
// CategoryList gets its new-row entries, the calculation header, the cash-flow rows and, while
// an investment account exists, the investment categories (EnsureSystemCategories).
//
// The journal, the budget and the writes of the lists belong to the data module; the rebuilds
// reach them through nk::CatalogueServices() so that they can run before (and without) it.
#include <QChar>
#include <QString>

#include <functional>

#include "data/CatalogueTree.h"
#include "platform/DateTime.h"
#include "store/TypeDef.h"

class TStringListEs;

// Number of level-1 rows of CategoryList (set by EnsureSystemCategories).
extern Integer CatLevel1Count;

// Rebuilds the derived content of AccountList (see above) and sets SystemStartDate.
void RebuildAccountRows();
// Ensures the system rows of CategoryList; true when investment categories were added or
// removed (the caller then writes the list).
bool EnsureSystemCategories();
// Inserts the user category Name as the last ordinary row of the income ("6") or expense ("7")
// header and writes the category list; CatNo the new code, empty when the header has no
// new-row entry (nothing is created then).
void NewCategory(QChar Cls, const QString& Name, QString& CatNo);
// List := the asset/liability tree of the today's-status view: fixed folders by account type,
// the accounts below them (rows below an investment account one level deeper), empty folders
// removed. Rows whose codes are in the ";"-joined MarkCodes get "1" in field 4.
void MakeAccTreeList(TStringListEs& List, const QString& MarkCodes);
// Code of the row of Code or of its nearest ancestor whose level is at most Level; empty when
// Code is not in List or none qualifies.
void GetAncestorCode(const TStringListEs& List, const QString& Code, QChar Level, QString& Result);
// Every code a calculation row adds up, ";"-joined, beginning with Code itself: a member that is
// a header or folder brings in all codes below it, a calculation row below such a folder is
// expanded in turn; a calculation row named directly as a member is not.
void GetCalcMembers(const TStringListEs& List, const QString& Code, QString& Members);
QString GetCalcMembers(const TStringListEs& List, const QString& Code);
// The account row a trade of Brand in the investment account of AccNo posts to: "1S4" + serial
// for Brand "99999", the deposit row "1A4" + serial for no brand, else the first brand-holding
// row of Brand whose position type fits TRType; empty when there is none.
void GetTradeAccNo(const QString& AccNo, const QString& Brand, TTRType TRType, QString& Result);
// Adds the brand-holding row (and for a position trade the unsettled-cash row) that
// GetTradeAccNo does not find, then writes the account list.
void AddBrandAcc(const QString& AccNo, const QString& Brand, TTRType TRType);

namespace nk {

// What the tree operations need of the data module. A member left empty means the service is
// not there: the category queries then answer "in use" (so no category is ever dropped on a
// guess), and the list writes do nothing.
struct CatalogueTreeServices {
  // Date of the first journal line of a category; 0 when it has none.
  std::function<TDateTime(const QString& CatNo)> ActualCatFirstDate;
  // First budget month ("yyyy/mm") of a category; empty when it has no budget.
  std::function<QString(const QString& CatNo)> BudgetCatFirstMonth;
  // The data module's AccountWrite and CategoryWrite (store the list, read it back).
  std::function<void()> AccountWrite;
  std::function<void()> CategoryWrite;
};
CatalogueTreeServices& CatalogueServices();

// Sets the state character of every row of a tree from the levels: a row followed by a deeper
// row is a parent (a leaf that became one gets "-" at level 1 and "+" deeper; "-" and "+"
// stay), every other row becomes a leaf ".".
void SetTreeStates(TStringListEs& List);

// Field 1 of a tree row: state, level and code.
QString TreeKey(QChar State, QChar Level, const QString& Code);

}  // namespace nk
