#include "data/CatalogueAccess.h"

#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueTree.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

nk::ViewerSelectedAccRowHook gViewerSelectedAccRow = nullptr;

bool IsRetiredBrand(const QString& brandRow) { return GetTabField(brandRow, 8) == QLatin1String("1"); }

// Class, kind and sub-kind of a code: "1A5" tests without building substrings.
bool CodeIs(const QString& code, QChar cls, QChar kind, QChar subKind) {
  return nk::CodeClass(code) == cls && nk::CodeKind(code) == kind && nk::CodeSubKind(code) == subKind;
}

}  // namespace

void GetAccMType(const QString& AccNo, QString& MType) {
  MType = BaseMTypeKey;
  if (IsZeroText(AccNo)) return;
  const QChar cls = nk::CodeClass(AccNo);
  if (cls != u'1' && cls != u'2') return;
  const QChar kind = nk::CodeKind(AccNo);
  const QChar sub = nk::CodeSubKind(AccNo);
  QString field;
  if (kind == u'A' && sub == u'0') {
    field = GetTabField(nk::RowOfCode(*AccountList, AccNo), 5);
  } else if (sub == u'4' || sub == u'5' || kind == u'I') {
    QString row, invCode;
    int index;
    FindInvestAccRow(AccNo, row, index, invCode);
    field = GetTabField(row, 5);
  }
  if (!IsZeroText(field)) MType = field;
}

QString GetAccMType(const QString& AccNo) {
  QString m;
  GetAccMType(AccNo, m);
  return m;
}

void GetAccBrand(const QString& AccNo, const QString& Row, QString& Brand) {
  Brand.clear();
  if (!IsBrandCode(AccNo)) return;
  Brand = GetTabField(Row.isEmpty() ? nk::RowOfCode(*AccountList, AccNo) : Row, 3);
}

void GetBrandMType(const QString& Brand, QString& MType) {
  MType = BaseMTypeKey;
  if (IsZeroText(Brand)) return;
  const QString field = GetTabField(nk::RowOfCode(*BrandList, Brand), 5);
  if (!IsZeroText(field)) MType = field;
}

void GetBrandMTypeData(const QString& Brand, QString& Symbol, int& Decimals, QString& MType) {
  GetBrandMType(Brand, MType);
  Symbol = GetTabField(nk::RowOfCode(*MTypeList, MType), 3);
  Decimals = GetMTypeDecimals(MType);
}

int GetMTypeDecimals(const QString& MType) {
  if (IsBaseMType(MType)) return BaseMTypeDecimals;
  return ParseInt(GetTabField(nk::RowOfCode(*MTypeList, MType), 4));
}

void GetAccDecimals(const QString& Code, int& MinDec, int& MaxDec, QString& MType) {
  MType = BaseMTypeKey;
  MinDec = MaxDec = BaseMTypeDecimals;
  if (IsBrandCode(Code)) {
    MinDec = 0;
    MaxDec = 6;
  } else if (nk::CodeClass(Code) == u'1' || nk::CodeClass(Code) == u'2') {
    GetAccMType(Code, MType);
    MinDec = MaxDec = GetMTypeDecimals(MType);
  }
}

bool IsBaseMType(const QString& MType) { return IsZeroText(MType) || MType == BaseMTypeKey; }

void GetDefaultBrand(bool FromViewer, QString& Brand) {
  Brand.clear();
  if (FromViewer && gViewerSelectedAccRow) {
    const QString code = nk::CopyText(gViewerSelectedAccRow(), 3, nk::kCodeLen);
    const QString row = nk::RowOfCode(*AccountList, code);
    if (!row.isEmpty() && IsBrandRow(row)) {
      QString brand;
      GetAccBrand(code, row, brand);
      if (!IsRetiredBrand(nk::RowOfCode(*BrandList, brand))) {
        Brand = brand;
        return;
      }
    }
  }
  for (const QString& row : *BrandList) {
    if (!IsRetiredBrand(row)) {
      Brand = row.left(5);
      return;
    }
  }
}

bool IsCashAcc(const QString& Code) {
  if (nk::CodeInList(Code, CashAccStr)) return true;
  if (nk::CodeSubKind(Code) != u'4') return false;
  QString own = Code;
  own[2] = u'0';
  return nk::CodeInList(own, CashAccStr);
}

bool ExistLoanAcc() {
  for (const QString& row : *AccountList) {
    const QString code = nk::RowCode(row);
    if (nk::RowState(row) == u'.' && nk::CodeClass(code) == u'2' && nk::CodeKind(code) == u'A' &&
        GetTabField(row, 4) == QLatin1String("22"))
      return true;
  }
  return false;
}

bool ExistBrandAcc() {
  for (const QString& row : *AccountList)
    if (CodeIs(nk::RowCode(row), u'1', u'A', u'5')) return true;
  return false;
}

bool ExistStockBrandAcc() {
  for (const QString& row : *AccountList)
    if (CodeIs(nk::RowCode(row), u'1', u'A', u'5') && GetTabField(row, 3).startsWith(u'1')) return true;
  return false;
}

namespace nk {

void SetViewerSelectedAccRowHook(ViewerSelectedAccRowHook hook) { gViewerSelectedAccRow = hook; }

}  // namespace nk
