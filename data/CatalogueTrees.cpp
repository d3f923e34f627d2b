#include "data/CatalogueTrees.h"

#include <algorithm>
#include <array>
#include <tuple>

#include <QSet>

#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CataloguePickLists.h"
#include "data/TradeAccIndex.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

Integer CatLevel1Count = 0;

namespace nk {

CatalogueTreeServices& CatalogueServices() {
  static CatalogueTreeServices services;
  return services;
}

QString TreeKey(QChar State, QChar Level, const QString& Code) { return QString(State) + Level + Code; }

void SetTreeStates(TStringListEs& List) {
  QChar next = u'0';  // level of the following row; "0" after the last one
  for (int i = List.Count() - 1; i >= 0; --i) {
    QString row = List[i];
    if (row.isEmpty()) continue;
    const QChar level = RowLevel(row);
    const QChar state = RowState(row);
    QChar wanted = u'.';
    if (level < next) wanted = state == u'-' || state == u'+' ? state : (level <= u'1' ? u'-' : u'+');
    if (wanted != state) {
      row[0] = wanted;
      List.Put(i, row);
    }
    next = level;
  }
}

}  // namespace nk

namespace {

TDateTime FarDate() { return nk::EncodeDate(2100, 1, 1); }

QChar NextLevel(QChar level) { return QChar(level.unicode() + 1); }

bool IsPositionSType(const QString& stype) { return stype == u"16" || stype == u"17"; }

// The SType of the brand-holding row a trade type posts to: "16" sell positions, "17" buy
// positions, "15" owned; empty for the types that post to a row of any SType.
QString TradeRowSType(TTRType type) {
  switch (type) {
    case ttPossSell: case ttCreSell: case ttBuyBack: return QStringLiteral("16");
    case ttPossBuy: case ttCreBuy: case ttSellBack: return QStringLiteral("17");
    case ttDiv: case ttInt: case ttDis: case ttIncome: case ttExpend: return QString();
    default: return QStringLiteral("15");
  }
}

bool IsPositionTrade(TTRType type) {
  return type == ttPossSell || type == ttPossBuy || (type >= ttCreSell && type <= ttSellBack);
}

// Name of a brand-holding row: the brand's name, for a position marked as a margin ("信") or
// financial-product ("金融") sell or buy position.
QString BrandRowName(const QString& brand, const QString& stype) {
  QString name = GetTabField(nk::RowOfCode(*BrandList, brand), 2);
  const bool stock = nk::CharAt(brand, 1) == u'1';
  if (stype == u"16") name += stock ? QStringLiteral(":信売") : QStringLiteral(":金融売");
  else if (stype == u"17") name += stock ? QStringLiteral(":信買") : QStringLiteral(":金融買");
  return name;
}

// Starting quantity of a brand-holding row: the holdings of its brand and position type in
// the [ACCINFO] entry of its investment account; opening sell positions count negative.
QString StartingQuantity(const QString& code, const QString& brand, const QString& stype) {
  QString invCode;
  GetInvestAccNo(code, invCode);
  long double sum = 0;
  for (const nk::AccInfoHolding& h : nk::AccInfoHoldings(GetAccInfo(invCode))) {
    if (h.Brand != brand) continue;
    const QChar kind = GetPositionKind(h.Brand, h.TRType);
    const QString type = kind == u'5' || kind == u'7' ? QStringLiteral("16")
                         : kind == u'6' || kind == u'8' ? QStringLiteral("17")
                                                          : QStringLiteral("15");
    if (type != stype) continue;
    sum += h.TRType == ttPossSell ? -h.Quantity : h.Quantity;
  }
  if (sum == 0) sum = 0;  // no "-0.000000"
  // Every digit of the sum is kept: a cut to 15 significant digits would change holdings of a
  // billion units and more.
  return QString::number(static_cast<double>(sum), 'f', 6);
}

// First pass: rows below investment accounts take their account's start date, brand rows their
// names and starting quantities; positions get their unsettled-cash row.
void FillInvestmentRows(TStringListEs& list) {
  QString inv;  // the last investment account seen
  for (int i = 0; i < list.Count(); ++i) {
    QString row = list[i];
    const QString code = nk::RowCode(row);
    const QString stype = GetTabField(row, 4);
    if (stype == u"13") inv = row;
    const QChar subKind = nk::CodeSubKind(code);
    if ((subKind == u'4' || subKind == u'5') && !inv.isEmpty()) row = SetTabField(row, 6, GetTabField(inv, 6));
    if (subKind == u'5') {
      const QString brand = GetTabField(row, 3);
      row = SetTabField(row, 2, BrandRowName(brand, stype));
      row = SetTabField(row, 7, StartingQuantity(code, brand, stype));
    }
    if (stype == u"14") row = SetTabField(row, 2, QStringLiteral("預り金"));
    else if (stype == u"1S") row = SetTabField(row, 2, QStringLiteral("未決済金"));
    list.Put(i, row);

    if (!IsPositionSType(stype) || inv.isEmpty()) continue;
    const QString invCode = nk::RowCode(inv);
    QString unsettled = invCode;
    unsettled[1] = u'S';
    unsettled[2] = u'4';
    if (nk::IndexOfCode(list, unsettled) >= 0) continue;
    const int at = FindKeyLevelEnd(list, invCode);
    if (at < 0) continue;
    list.Insert(at, JoinTabFields(nk::TreeKey(u'.', NextLevel(nk::RowLevel(inv)), unsettled), QStringLiteral("未決済金"),
                                  QString(), QStringLiteral("1S"), GetTabField(inv, 5), GetTabField(inv, 6)));
    if (at <= i) ++i;
  }
}

// True when the subtree of row Index holds a margin or financial-product position.
bool SubtreeHasPosition(const TStringListEs& list, int index) {
  const QChar level = nk::RowLevel(list[index]);
  for (int j = index + 1; j < list.Count() && nk::RowLevel(list[j]) > level; ++j)
    if (IsPositionSType(GetTabField(list[j], 4))) return true;
  return false;
}

// Second pass: an unsettled-cash row lives only as long as its account holds a position.
void RemoveUnusedUnsettledRows(TStringListEs& list) {
  for (int i = list.Count() - 1; i >= 0; --i) {
    if (GetTabField(list[i], 4) != u"1S") continue;
    QString row, invCode;
    int index = -1;
    FindInvestAccRow(nk::RowCode(list[i]), row, index, invCode);
    if (index < 0 || !SubtreeHasPosition(list, index)) list.Delete(i);
  }
}

// Third pass: the calculation header and its new-row entry.
void EnsureCalcAccountHeader(TStringListEs& list) {
  const QString entry = JoinTabFields(QStringLiteral(".24N900000"), QStringLiteral("新しい計算ｱｶｳﾝﾄを作る..."), QString(),
                                      QStringLiteral("4N"));
  const int header = nk::IndexOfCode(list, QStringLiteral("4H900000"));
  if (header < 0) {
    list.Add(JoinTabFields(QStringLiteral("+14H900000"), QStringLiteral("計算アカウント"), QString(), QStringLiteral("4H")));
    list.Add(entry);
  } else if (nk::IndexOfCode(list, QStringLiteral("4N900000")) < 0) {
    list.Insert(FindLevelEnd(list, u'1', header + 1), entry);
  }
}

// Earliest start date of the leaf asset and liability members of a calculation account.
TDateTime CalcAccountStartDate(const TStringListEs& list, const QString& code) {
  TDateTime earliest = FarDate();
  // The member list must outlive the views split from it.
  const QString members = GetCalcMembers(list, code);
  for (QStringView member : QStringView(members).split(u';')) {
    const QString row = nk::RowOfCode(list, member.toString());
    if (!IsLeafAccRow(row)) continue;
    earliest = std::min(earliest, ParseDate(GetTabField(row, 6)));
  }
  return earliest;
}

// Fourth pass, from the last row up: accounts pass their start date up to every smaller level,
// every other row takes the earliest date below it.
void SetStartDates(TStringListEs& list) {
  std::array<TDateTime, 10> earliest;
  earliest.fill(FarDate());
  SystemStartDate = FarDate();
  for (int i = list.Count() - 1; i >= 0; --i) {
    QString row = list[i];
    const QChar levelChar = nk::RowLevel(row);
    if (levelChar < u'0' || levelChar > u'9') continue;
    const int level = levelChar.unicode() - u'0';
    const QString code = nk::RowCode(row);
    const QChar kind = nk::CodeKind(code);
    if (kind == u'A' || kind == u'S') {
      TDateTime date;
      if (nk::CodeClass(code) == u'4') {
        date = CalcAccountStartDate(list, code);
        list.Put(i, SetTabField(row, 6, FormatDateText(date)));
      } else {
        date = ParseDate(GetTabField(row, 6));
      }
      earliest[level] = FarDate();
      for (int l = 0; l < level; ++l) earliest[l] = std::min(earliest[l], date);
    } else {
      list.Put(i, SetTabField(row, 6, FormatDateText(earliest[level])));
      if (level == 0) SystemStartDate = earliest[0];
      earliest[level] = FarDate();
    }
  }
}

// A category row of four fields.
QString CatRow(const char16_t* key, const QString& name, const char16_t* stype) {
  return JoinTabFields(QString::fromUtf16(key), name, QString(), QString::fromUtf16(stype));
}

// Inserts Row after the row of Anchor when its code is absent; true when inserted.
bool InsertAfterWhenAbsent(TStringListEs& list, const QString& anchor, const QString& row) {
  if (nk::IndexOfCode(list, nk::RowCode(row)) >= 0) return false;
  list.Insert(nk::IndexOfCode(list, anchor) + 1, row);
  return true;
}

// New-row entry of the income or expense header, as its last child.
void EnsureNewRowEntry(TStringListEs& list, const QString& header, const QString& row) {
  if (nk::IndexOfCode(list, nk::RowCode(row)) >= 0) return;
  list.Insert(FindLevelEnd(list, u'1', nk::IndexOfCode(list, header) + 1), row);
}

// The investment folder and its categories of one class; true when anything was added.
bool AddInvestCategories(TStringListEs& list, const QString& folder, const QString& newEntry,
                         std::initializer_list<QString> rows) {
  bool changed = false;
  if (nk::IndexOfCode(list, nk::RowCode(folder)) < 0) {
    list.Insert(std::max(0, nk::IndexOfCode(list, newEntry)), folder);
    changed = true;
  }
  // Each row goes after the folder or after the row inserted here before it, never after one that
  // was there already: a category kept for its lines or budget ends up after the rows added back.
  QString anchor = nk::RowCode(folder);
  for (const QString& row : rows) {
    if (!InsertAfterWhenAbsent(list, anchor, row)) continue;
    anchor = nk::RowCode(row);
    changed = true;
  }
  return changed;
}

// True unless both the journal and the budget say that the category holds nothing; without
// the data module's answers every category counts as used.
bool CategoryInUse(const QString& code) {
  const nk::CatalogueTreeServices& services = nk::CatalogueServices();
  if (!services.ActualCatFirstDate || !services.BudgetCatFirstMonth) return true;
  return services.ActualCatFirstDate(code) != 0 || !services.BudgetCatFirstMonth(code).isEmpty();
}

// Deletes an investment category that holds nothing, or an investment folder left without
// categories; true when deleted.
bool RemoveUnusedInvestCategory(TStringListEs& list, const QString& code) {
  const int i = nk::IndexOfCode(list, code);
  if (i < 0) return false;
  const bool remove = nk::CodeKind(code) == u'F' ? i + 1 >= list.Count() || nk::RowLevel(list[i + 1]) <= u'2'
                                                 : !CategoryInUse(code);
  if (remove) list.Delete(i);
  return remove;
}

bool RemoveCode(TStringListEs& list, const QString& code) {
  const int i = nk::IndexOfCode(list, code);
  if (i >= 0) list.Delete(i);
  return i >= 0;
}

bool HasInvestmentAccount() {
  for (const QString& row : *AccountList)
    if (GetTabField(row, 4) == u"13") return true;
  return false;
}

void WriteAccounts() {
  if (nk::CatalogueServices().AccountWrite) nk::CatalogueServices().AccountWrite();
}

void WriteCategories() {
  if (nk::CatalogueServices().CategoryWrite) nk::CatalogueServices().CategoryWrite();
}

// Appends the codes of a calculation row to Members; Expanding holds the calculation rows being
// expanded, so that a damaged list whose members contain themselves cannot recurse forever.
void AppendCalcMembers(const TStringListEs& list, const QString& code, QStringList& members, QSet<QString>& expanding) {
  auto isCalcRow = [](const QString& c) {
    const QChar cls = nk::CodeClass(c);
    return (cls == u'4' || cls == u'9') && nk::CodeKind(c) == u'A';
  };
  QStringList codes{code};
  if (isCalcRow(code)) codes += GetTabField(nk::RowOfCode(list, code), 5).split(u';', Qt::SkipEmptyParts);
  expanding.insert(code);
  for (const QString& c : codes) {
    members << c;
    const int i = nk::IndexOfCode(list, c);
    if (i < 0) continue;
    const QChar state = nk::RowState(list[i]);
    if (state != u'-' && state != u'+') continue;
    const QChar level = nk::RowLevel(list[i]);
    for (int j = i + 1; j < list.Count() && nk::RowLevel(list[j]) > level; ++j) {
      const QString sub = nk::RowCode(list[j]);
      if (isCalcRow(sub) && !expanding.contains(sub)) AppendCalcMembers(list, sub, members, expanding);
      else members << sub;
    }
  }
  expanding.remove(code);
}

}  // namespace

void RebuildAccountRows() {
  TStringListEs& list = *AccountList;
  FillInvestmentRows(list);
  RemoveUnusedUnsettledRows(list);
  EnsureCalcAccountHeader(list);
  SetStartDates(list);
  nk::SetTreeStates(list);
}

bool EnsureSystemCategories() {
  TStringListEs& list = *CategoryList;
  bool changed = false;

  EnsureNewRowEntry(list, QStringLiteral("6H900000"), CatRow(u".26N900000", QStringLiteral("新しい収入カテゴリーを作る．．．"), u"6N"));
  EnsureNewRowEntry(list, QStringLiteral("7H900000"), CatRow(u".27N900000", QStringLiteral("新しい支出カテゴリーを作る．．．"), u"7N"));

  const QString calcEntry = CatRow(u".29N900000", QStringLiteral("新しい計算カテゴリーを作る．．．"), u"9N");
  if (nk::IndexOfCode(list, QStringLiteral("9H900000")) < 0) {
    list.Add(CatRow(u"+19H900000", QStringLiteral("計算カテゴリー"), u"9H"));
    list.Add(calcEntry);
  } else {
    EnsureNewRowEntry(list, QStringLiteral("9H900000"), calcEntry);
  }

  InsertAfterWhenAbsent(list, QStringLiteral("9H900000"), CatRow(u"+29S600000", QStringLiteral("キャッシュフロー:入金"), u"9S"));
  InsertAfterWhenAbsent(list, QStringLiteral("9S600000"), CatRow(u".39S600001", QStringLiteral("収入による入金"), u"9S"));
  InsertAfterWhenAbsent(list, QStringLiteral("9S600001"), CatRow(u".39S600002", QStringLiteral("資金移動による入金"), u"9S"));
  if (nk::IndexOfCode(list, QStringLiteral("9S700000")) < 0)
    list.Insert(FindKeyLevelEnd(list, QStringLiteral("9S600000")),
                CatRow(u"+29S700000", QStringLiteral("キャッシュフロー:出金"), u"9S"));
  InsertAfterWhenAbsent(list, QStringLiteral("9S700000"), CatRow(u".39S700001", QStringLiteral("支出による出金"), u"9S"));
  InsertAfterWhenAbsent(list, QStringLiteral("9S700001"), CatRow(u".39S700002", QStringLiteral("資金移動による出金"), u"9S"));

  if (HasInvestmentAccount()) {
    changed |= AddInvestCategories(list, CatRow(u"-26F900000", QStringLiteral("投資"), u"69"), QStringLiteral("6N900000"),
                                   {CatRow(u".36A910000", QStringLiteral("利息"), u"69"),
                                    CatRow(u".36A920000", QStringLiteral("配当"), u"69"),
                                    CatRow(u".36A990000", QStringLiteral("その他"), u"69")});
    changed |= AddInvestCategories(list, CatRow(u"-27F900000", QStringLiteral("投資"), u"79"), QStringLiteral("7N900000"),
                                   {CatRow(u".37A910000", QStringLiteral("手数料"), u"79"),
                                    CatRow(u".37A920000", QStringLiteral("消費税"), u"79"),
                                    CatRow(u".37A930000", QStringLiteral("税金等"), u"79"),
                                    CatRow(u".37A990000", QStringLiteral("その他"), u"79")});
    for (const auto& [code, prefix, name] :
         {std::tuple{u"9S600003", u"9S6", u".39S600003\t運用取引による入金\t\t9S"},
          std::tuple{u"9S700003", u"9S7", u".39S700003\t運用取引による出金\t\t9S"}}) {
      const QString folder = QString::fromUtf16(prefix) + QStringLiteral("00000");
      if (nk::IndexOfCode(list, QString::fromUtf16(code)) >= 0 || nk::IndexOfCode(list, folder) < 0) continue;
      list.Insert(list.LastIndex(QString::fromUtf16(prefix)) + 1, QString::fromUtf16(name));
      changed = true;
    }
  } else {
    for (const char16_t* code : {u"6A910000", u"6A920000", u"6A990000", u"6F900000", u"7A910000", u"7A920000",
                                 u"7A930000", u"7A990000", u"7F900000"})
      changed |= RemoveUnusedInvestCategory(list, QString::fromUtf16(code));
    changed |= RemoveCode(list, QStringLiteral("9S600003"));
    changed |= RemoveCode(list, QStringLiteral("9S700003"));
  }

  CatLevel1Count = 0;
  for (const QString& row : list)
    if (nk::RowLevel(row) == u'1') ++CatLevel1Count;
  nk::SetTreeStates(list);
  return changed;
}

void NewCategory(QChar Cls, const QString& Name, QString& CatNo) {
  CatNo.clear();
  TStringListEs& list = *CategoryList;
  int entry = -1;
  for (int i = 0; i < list.Count() && entry < 0; ++i) {
    const QString code = nk::RowCode(list[i]);
    if (nk::CodeClass(code) == Cls && nk::CodeKind(code) == u'N') entry = i;
  }
  if (entry < 0) return;
  const QString code = list.NewKey(QString(Cls) + QStringLiteral("A0"), 0, 99999);
  list.Insert(entry, JoinTabFields(nk::TreeKey(u'.', u'2', code), Name, QString(), QString(Cls) + u'1'));
  WriteCategories();
  CatNo = code;
}

void MakeAccTreeList(TStringListEs& List, const QString& MarkCodes) {
  List.Clear();
  List.KeyPos = 3;
  List.KeyLen = nk::kCodeLen;
  List.AddStrings(QStringList{
      QStringLiteral("-11H900000\t資産アカウント\t1H"), QStringLiteral("-21F100000\t<現金口座>\t11"),
      QStringLiteral("-21F200000\t<預金口座>\t12"), QStringLiteral("-21F300000\t<投資口座>\t13"),
      QStringLiteral("-21F900000\t<その他資産口座>\t19"), QStringLiteral("-12H900000\t負債アカウント\t2H"),
      QStringLiteral("-22F100000\t<カード口座>\t21"), QStringLiteral("-22F200000\t<ローン口座>\t22"),
      QStringLiteral("-22F900000\t<その他負債口座>\t29")});

  int baseLevel = 2;  // level of the last own account placed; rows below it hang one deeper
  for (const QString& row : *AccountList) {
    const QString code = nk::RowCode(row);
    const QChar cls = nk::CodeClass(code);
    const QChar kind = nk::CodeKind(code);
    const QChar subKind = nk::CodeSubKind(code);
    if ((cls != u'1' && cls != u'2') || (kind != u'A' && kind != u'I' && kind != u'S')) continue;
    const QString stype = GetTabField(row, 4);
    QString folder;
    if (stype == u"11") folder = QStringLiteral("1F100000");
    else if (stype == u"12") folder = QStringLiteral("1F200000");
    else if (stype == u"13" || kind == u'I' || kind == u'S' || subKind == u'4' || subKind == u'5')
      folder = QStringLiteral("1F300000");
    else if (stype == u"19") folder = QStringLiteral("1F900000");
    else if (stype == u"21") folder = QStringLiteral("2F100000");
    else if (stype == u"22") folder = QStringLiteral("2F200000");
    else if (stype == u"29") folder = QStringLiteral("2F900000");
    else continue;

    QString key;
    if (subKind == u'0') {
      baseLevel = nk::RowLevel(row).unicode() - u'0';
      key = nk::TreeKey(stype == u"13" ? u'+' : u'.', u'3', code);
    } else {
      const int level = std::clamp(nk::RowLevel(row).unicode() - u'0' - baseLevel + 3, 1, 9);
      key = nk::TreeKey(u'.', QChar(u'0' + level), code);
    }
    List.Insert(FindKeyLevelEnd(List, folder), JoinTabFields(key, GetTabField(row, 2), GetTabField(row, 3)));
  }
  DeleteEmptyFolders(List);
  for (const QString& code : MarkCodes.split(u';', Qt::SkipEmptyParts)) {
    const int i = nk::IndexOfCode(List, code);
    if (i >= 0) List.Put(i, SetTabField(List[i], 4, QStringLiteral("1")));
  }
}

void GetAncestorCode(const TStringListEs& List, const QString& Code, QChar Level, QString& Result) {
  Result.clear();
  int i = nk::IndexOfCode(List, Code);
  if (i < 0) return;
  while (nk::RowLevel(List[i]) > Level) {
    const QChar level = nk::RowLevel(List[i]);
    int parent = i;
    GetParentIndex(List, u'1', parent);
    if (parent == i || nk::RowLevel(List[parent]) >= level) return;  // no row above it
    i = parent;
  }
  Result = nk::RowCode(List[i]);
}

void GetCalcMembers(const TStringListEs& List, const QString& Code, QString& Members) {
  QStringList members;
  QSet<QString> expanding;
  AppendCalcMembers(List, Code, members, expanding);
  Members = members.join(u';');
}

QString GetCalcMembers(const TStringListEs& List, const QString& Code) {
  QString members;
  GetCalcMembers(List, Code, members);
  return members;
}

namespace {

// Row j of the account list as a brand row: its brand, or an empty view when it is none. The
// code's sub-kind is the fifth character of the row ("-2" + the code); nothing is copied.
QStringView BrandOfRow(const QString& row) {
  const qsizetype keyEnd = row.indexOf(nk::kTab);
  if ((keyEnd < 0 ? row.size() : keyEnd) < nk::kTreeKeyLen || row[4] != u'5') return {};
  return TabFieldView(row, 3);
}

// The investment account of AccNo (its list index) and the answers that need no brand row:
// true when Result is final.
bool TradeAccStart(const QString& AccNo, const QString& Brand, QString& Result, int& index, QChar& level) {
  Result.clear();
  QString inv, invCode;
  index = -1;
  FindInvestAccRow(AccNo, inv, index, invCode);
  if (index < 0 || GetTabField(inv, 4) != u"13") return true;
  const QString serial = nk::CopyText(inv, 6, 5);
  if (Brand == u"99999") {
    Result = QStringLiteral("1S4") + serial;
    return true;
  }
  if (IsZeroText(Brand)) {
    Result = QStringLiteral("1A4") + serial;
    return true;
  }
  level = nk::RowLevel(inv);
  return false;
}

}  // namespace

void GetTradeAccNo(const QString& AccNo, const QString& Brand, TTRType TRType, QString& Result) {
  int index = -1;
  QChar level;
  if (TradeAccStart(AccNo, Brand, Result, index, level)) return;
  const QString wanted = TradeRowSType(TRType);
  const TStringListEs& list = *AccountList;
  for (int j = index + 1; j < list.Count() && nk::RowLevel(list[j]) > level; ++j) {
    const QString& row = list[j];
    const QStringView brand = BrandOfRow(row);
    if (brand.isEmpty() || brand != Brand) continue;
    if (wanted.isEmpty() || TabFieldView(row, 4) == wanted) {
      Result = nk::RowCode(row);
      return;
    }
  }
}

QString nk::TradeAccIndex::Find(const QString& AccNo, const QString& Brand, TTRType TRType) {
  QString result;
  int index = -1;
  QChar level;
  if (TradeAccStart(AccNo, Brand, result, index, level)) return result;
  auto account = byAccount_.find(index);
  if (account == byAccount_.end()) {
    Brands brands;
    const TStringListEs& list = *AccountList;
    for (int j = index + 1; j < list.Count() && nk::RowLevel(list[j]) > level; ++j) {
      const QString& row = list[j];
      const QStringView brand = BrandOfRow(row);
      if (!brand.isEmpty())
        brands[brand.toString()].push_back({TabFieldView(row, 4).toString(), nk::RowCode(row)});
    }
    account = byAccount_.insert(index, std::move(brands));
  }
  const auto rows = account->constFind(Brand);
  if (rows == account->constEnd()) return result;
  const QString wanted = TradeRowSType(TRType);
  for (const BrandRow& r : *rows)
    if (wanted.isEmpty() || r.stype == wanted) return r.code;
  return result;
}

void AddBrandAcc(const QString& AccNo, const QString& Brand, TTRType TRType) {
  QString found;
  GetTradeAccNo(AccNo, Brand, TRType, found);
  if (!found.isEmpty()) return;
  QString inv, invCode;
  int index = -1;
  FindInvestAccRow(AccNo, inv, index, invCode);
  if (index < 0 || GetTabField(inv, 4) != u"13") return;

  TStringListEs& list = *AccountList;
  QString stype = TradeRowSType(TRType);
  if (stype.isEmpty()) stype = QStringLiteral("15");
  const QChar level = nk::RowLevel(inv);
  const QChar rowLevel = NextLevel(level);
  int at = FindLevelEnd(list, level, index + 1);
  if (at - 1 > index && nk::RowLevel(list[at - 1]) == rowLevel && GetTabField(list[at - 1], 4) == u"1S") --at;

  QString mtype;
  GetBrandMType(Brand, mtype);
  const QString code = list.NewKey(QStringLiteral("1A5"), 0, 99999);
  list.Insert(at, JoinTabFields(nk::TreeKey(u'.', rowLevel, code), BrandRowName(Brand, stype), Brand, stype, mtype,
                                GetTabField(inv, 6), QString()));
  if (IsPositionTrade(TRType)) {
    // The unsettled-cash row of the account: "1S4" + its serial, as the rebuild names it.
    const QString unsettled = QStringLiteral("1S4") + nk::CopyText(inv, 6, 5);
    if (nk::IndexOfCode(list, unsettled) < 0)
      list.Insert(at + 1, JoinTabFields(nk::TreeKey(u'.', rowLevel, unsettled), QStringLiteral("未決済金"), QString(),
                                        QStringLiteral("1S"), GetTabField(inv, 5), GetTabField(inv, 6), QString()));
  }
  WriteAccounts();
  ViewReshowNeeded = true;
}
