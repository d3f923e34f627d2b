#pragma once
// The investment work tables and lists computed the way the program first did, field by field
// through texts: the oracle for the faster routines of the data module (see the .cpp).
#include <QString>

#include "store/TypeDef.h"

class TDataForm;
class TStringListEs;

namespace nktest::slow {

// As TDataForm::InvestTableMake(InvestDate, BrandKey, false): fills Form's InvestATable and
// InvestBTable.
void InvestTableMake(TDataForm& Form, TDateTime InvestDate, const QString& BrandKey);
// As TDataForm::InvestListMake, reading Form's work tables.
void InvestListMake(TDataForm& Form, TInvKind InvKind, TInvMode InvMode, TDateTime InvestDate,
                    TStringListEs& InvestList, bool BaseMTypeChecked, QChar ListLevel);

}  // namespace nktest::slow
