#include "data/CataloguePickLists.h"

#include <algorithm>
#include <array>
#include <functional>

#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/CatalogueTrees.h"
#include "data/ReportKind.h"
#include "platform/IniFile.h"
#include "store/Common.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

QString SelectedReportName;

namespace {

bool OneOf(const QString& text, std::initializer_list<const char16_t*> texts) {
  for (const char16_t* t : texts)
    if (text == QStringView(t)) return true;
  return false;
}

using nk::ReportKind;

// Whether the report selected (SelectedReportName) is of one of the kinds.
bool SelectedOneOf(std::initializer_list<ReportKind> kinds) {
  const std::optional<ReportKind> selected = nk::CurrentReportKind();
  for (const ReportKind k : kinds)
    if (selected == k) return true;
  return false;
}

// Account reports that total calculation accounts.
bool AccountReportWithCalc() {
  return SelectedOneOf({ReportKind::AccountDetail, ReportKind::AccountTrendGraph, ReportKind::AccountShareTrendGraph,
                        ReportKind::AccountShareGraph});
}

// Category reports that total calculation categories, and those of them without cash flow.
bool CategoryReportWithCalc() {
  return SelectedOneOf({ReportKind::CategoryTotals, ReportKind::CategoryDetail, ReportKind::BudgetActual,
                        ReportKind::PeriodCompare, ReportKind::CategoryTrendGraph, ReportKind::CategoryShareTrendGraph,
                        ReportKind::BudgetActualGraph, ReportKind::PeriodCompareGraph, ReportKind::YearOverYearGraph});
}

bool CategoryReportWithoutCashFlow() {
  return SelectedOneOf({ReportKind::BudgetActual, ReportKind::CategoryShareTrendGraph, ReportKind::BudgetActualGraph});
}

void PrepareTree(TStringListEs& list) {
  list.Clear();
  list.KeyPos = 3;
  list.KeyLen = nk::kCodeLen;
}

// A closed top row shown open.
QChar OpenedState(QChar state, QChar level) { return level == u'1' && state == u'+' ? u'-' : state; }

// Replaces the calculation header by three group captions and sorts the calculation rows below
// it into their groups (GroupOf gives 0, 1 or 2; rows keep their order within a group).
void RegroupCalcRows(TStringListEs& list, const QString& header, const std::array<QString, 3>& captions,
                     const std::function<QString(const QString&)>& nameOf,
                     const std::function<int(const QString&)>& groupOf) {
  const int at = nk::IndexOfCode(list, header);
  if (at < 0) return;
  const QString headerRow = list[at];
  const QChar level = nk::RowLevel(headerRow);
  const int end = FindLevelEnd(list, level, at + 1);
  std::array<QStringList, 3> groups;
  for (int j = at + 1; j < end; ++j) groups[std::clamp(groupOf(nk::RowCode(list[j])), 0, 2)] << list[j];
  QStringList rows;
  for (int g = 0; g < 3; ++g) {
    QString caption = nk::TreeKey(nk::RowState(headerRow), level, captions[g]) + headerRow.mid(nk::kTreeKeyLen);
    rows << SetTabField(caption, 2, nameOf(captions[g])) << groups[g];
  }
  for (int j = end - 1; j >= at; --j) list.Delete(j);
  for (int k = 0; k < rows.size(); ++k) list.Insert(at + k, rows[k]);
}

bool MemberSubtracts(const TStringListEs& catalogue, const QString& code) {
  return HasMinusMember(catalogue.FieldOfKey(code, 5));
}

QString FullWidthDigits(int n) {
  QString text = QString::number(n);
  for (QChar& c : text) c = QChar(c.unicode() - u'0' + 0xFF10);
  return text;
}

}  // namespace

void MakeAccPickList(TStringListEs& List, int Mode, const QString& MType) {
  PrepareTree(List);
  const bool withoutInvestRows = Mode == 0 || Mode == 1 || Mode == 3 || Mode == 6 || Mode == 8;
  const bool opensTop = Mode == 1 || Mode == 6 || Mode == 7 || Mode == 8;
  for (const QString& row : *AccountList) {
    QString code = nk::RowCode(row);
    if (code.isEmpty()) continue;
    QChar level = nk::RowLevel(row);
    QChar state = nk::RowState(row);
    const QChar cls = nk::CodeClass(code);
    const QChar kind = nk::CodeKind(code);
    const QChar subKind = nk::CodeSubKind(code);
    const QString stype = GetTabField(row, 4);
    if (level == u'0' || kind == u'N') continue;

    if (withoutInvestRows) {
      if (kind == u'I' || subKind == u'4' || subKind == u'5') continue;
      if (stype == u"13") {
        state = u'.';
        if (Mode == 0) code[2] = u'4';  // choosing the account chooses its deposit row
      }
    }
    if (Mode == 1 && (stype == u"13" || cls == u'2')) continue;
    if (cls == u'4' && !(Mode == 4 || (Mode == 5 && AccountReportWithCalc()))) continue;
    if (stype == u"22" && !(Mode == 2 || Mode == 4 || Mode == 5 || Mode == 6)) continue;
    if (Mode == 6 && kind == u'A' && stype != u"22") continue;
    if (Mode == 7) {
      if (!OneOf(stype, {u"1H", u"13", u"15", u"16", u"17", u"1I", u"1F"})) continue;
      if (SelectedOneOf({ReportKind::BrandGains}) && OneOf(stype, {u"15", u"16", u"17"}) &&
          nk::CharAt(GetTabField(row, 3), 1) != u'1')
        continue;  // stocks only
    }
    if (Mode == 8 && !OneOf(stype, {u"11", u"12", u"19", u"1F"})) continue;
    if (Mode == 9) {
      if (stype != u"13") continue;
      state = u'.';
      level = u'2';
    }
    if (opensTop) state = OpenedState(state, level);
    if (!MType.isEmpty() && state == u'.') {
      const QString currency = GetTabField(row, 5);
      if ((IsZeroText(currency) ? BaseMTypeKey : currency) != MType) continue;
    }
    List.Add(JoinTabFields(nk::TreeKey(state, level, code), GetTabField(row, 2), GetAccTypeMark(code, stype),
                           QStringLiteral("1")));
  }

  if (Mode == 0 || Mode == 9) List.Add(QStringLiteral(".10N900000\t新しいアカウントを作る．．．"));
  if (Mode == 5 && SelectedOneOf({ReportKind::AccountShareTrendGraph, ReportKind::AccountShareGraph})) {
    RegroupCalcRows(
        List, QStringLiteral("4H900000"),
        {QStringLiteral("4H100000"), QStringLiteral("4H200000"), QStringLiteral("4H300000")},
        [](const QString& code) { return GetAccName(code, 0); },
        [](const QString& code) {
          if (code.startsWith(u"4A1") && !MemberSubtracts(*AccountList, code)) return 0;
          if (code.startsWith(u"4A2")) return 1;
          return 2;
        });
  }
  DeleteEmptyFolders(List);
}

void MakeCatPickList(TStringListEs& List, int Mode, QChar MaxLevel) {
  PrepareTree(List);
  if (Mode == 0) {
    List.Add(QStringLiteral(".1MH900000\t口座間の資金移動．．．Ctrl+A"));
    List.Add(QStringLiteral(".1IH900000\t銘柄の運用取引．．．Ctrl+B"));
  }
  const bool deep = MaxLevel >= u'2';
  for (const QString& row : *CategoryList) {
    const QString code = nk::RowCode(row);
    if (code.isEmpty()) continue;
    const QChar level = nk::RowLevel(row);
    QChar state = nk::RowState(row);
    const QChar cls = nk::CodeClass(code);
    const QChar kind = nk::CodeKind(code);
    if (level == u'0') continue;
    if (cls == u'M' && Mode != 4) continue;
    if (cls == u'9') {
      if (!deep || !(Mode == 4 || Mode == 5 || Mode == 6)) continue;
      if (Mode == 5 && kind == u'S') continue;
      if (Mode == 6 && (!CategoryReportWithCalc() || (kind == u'S' && CategoryReportWithoutCashFlow()))) continue;
    }
    if (kind == u'N' && Mode != 0 && Mode != 9) continue;
    if (Mode == 9) {
      if (cls != u'7') continue;
      state = OpenedState(state, level);
    }
    if (level > MaxLevel) continue;
    if (level == MaxLevel) state = u'.';
    List.Add(nk::TreeKey(state, level, code) + nk::kTab + GetTabField(row, 2));
  }

  if (Mode == 6 && SelectedOneOf({ReportKind::Abc, ReportKind::CategoryShareTrendGraph, ReportKind::AbcGraph})) {
    RegroupCalcRows(
        List, QStringLiteral("9H900000"),
        {QStringLiteral("9H600000"), QStringLiteral("9H700000"), QStringLiteral("9H800000")},
        [](const QString& code) { return GetCatName(code, QStringLiteral("/")); },
        [](const QString& code) {
          if (code.startsWith(u"9A6") && !MemberSubtracts(*CategoryList, code)) return 0;
          if (code.startsWith(u"9A7")) return 1;
          return 2;
        });
  }
  if (deep) DeleteEmptyFolders(List);
}

void MakeCatClassList(TStringListEs& List, QChar Cls) {
  PrepareTree(List);
  for (const QString& row : *CategoryList) {
    const QString code = nk::RowCode(row);
    if (code.isEmpty() || nk::RowLevel(row) < u'1' || nk::CodeKind(code) == u'N') continue;
    const QChar cls = nk::CodeClass(code);
    if ((Cls == u'5' && (cls == u'6' || cls == u'7')) || ((Cls == u'6' || Cls == u'7') && cls == Cls))
      List.Add(GetTabField(row, 1) + nk::kTab + GetTabField(row, 2));
  }
  if (Cls == u'6' || Cls == u'7') {
    const bool in = Cls == u'6';
    List.Add(QStringLiteral("-1MH%1\t%2").arg(in ? u"600000" : u"700000", in ? u"資金移動(入金)" : u"資金移動(出金)"));
    for (const QString& row : *AccountList) {
      const QString code = nk::RowCode(row);
      const QChar cls = nk::CodeClass(code);
      if ((cls != u'1' && cls != u'2') || nk::CodeKind(code) != u'A' || nk::CodeSubKind(code) != u'0') continue;
      if (!IsCashAcc(code)) List.Add(nk::TreeKey(u'.', u'2', code) + nk::kTab + GetTabField(row, 2));
    }
    List.Add(QStringLiteral("-1IH%1\t%2").arg(in ? u"600000" : u"700000", in ? u"運用取引(入金)" : u"運用取引(出金)"));
    for (int t = ttBuy; t <= ttExpend; ++t) {
      const auto type = static_cast<TTRType>(t);
      List.Add(nk::TreeKey(u'.', u'2', GetTradeCatNo(type)) + nk::kTab + GetTRTypeName(type, QStringLiteral("1"), false));
    }
  }
  DeleteEmptyFolders(List);
}

void OpenCatSection(TStringListEs& List, QChar Cls) {
  for (const char16_t* code : {u"6H900000", u"7H900000", u"MH900000", u"9H900000"}) {
    const int i = nk::IndexOfCode(List, QString::fromUtf16(code));
    if (i < 0) continue;
    QString row = List[i];
    if (row[0] != u'-' && row[0] != u'+') continue;
    row[0] = code[0] == Cls.unicode() ? u'-' : u'+';
    List.Put(i, row);
  }
}

void DeleteEmptyFolders(TStringListEs& List) {
  std::array<int, 10> kept{};  // per level 1..8: rows kept directly below the current row
  for (int i = List.Count() - 1; i >= 0; --i) {
    const QString& row = List[i];
    const QString key = GetTabField(row, 1);
    const QString code = nk::RowCode(row);
    const QChar kind = nk::CodeKind(code);
    if (kind == u'N' || key == u".1MH900000" || key == u".1IH900000") continue;
    const QChar levelChar = nk::RowLevel(row);
    if (levelChar == u'9') {
      ++kept[8];
      continue;
    }
    if (levelChar < u'1' || levelChar > u'8') continue;
    const int level = levelChar.unicode() - u'0';
    const QChar state = nk::RowState(row);
    const bool parent = state == u'-' || state == u'+';
    const QChar cls = nk::CodeClass(code);
    const bool accountType = cls == u'0' || cls == u'1' || cls == u'2' || cls == u'4';
    const bool empty = kept[level] == 0 && (parent || kind == u'H' || (accountType && (kind == u'F' || kind == u'I')));
    if (empty) List.Delete(i);
    else if (level > 1) ++kept[level - 1];
    kept[level] = 0;
  }
}

void MakeFixedPickList(QStringList& List, int Kind, QChar Opt) {
  List.clear();
  switch (Kind) {
    case 1:
      for (int m = 1; m <= 12; ++m) List << FullWidthDigits(m) + QStringLiteral("月");
      break;
    case 2:
      for (int d = 1; d <= 30; ++d) List << FullWidthDigits(d) + QStringLiteral("日");
      List << QStringLiteral("末 日");
      break;
    case 3:
      List << QStringLiteral("　非表示") << QStringLiteral(" 明日まで") << QStringLiteral("明後日まで");
      for (int d = 3; d <= 9; ++d) List << FullWidthDigits(d) + QStringLiteral("日後まで");
      List << QStringLiteral("10日後まで");
      break;
    case 4:
      List << QStringLiteral("日曜日") << QStringLiteral("月曜日") << QStringLiteral("火曜日") << QStringLiteral("水曜日")
           << QStringLiteral("木曜日") << QStringLiteral("金曜日") << QStringLiteral("土曜日");
      break;
    case 5:
      List << QStringLiteral(" なし");
      for (int n = 1; n <= 15; ++n) List << QStringLiteral("%1個").arg(n, 2);
      break;
    case 6:
      List << QStringLiteral("10,000") << QStringLiteral("1,000") << QStringLiteral("100") << QStringLiteral("1");
      break;
    case 12:
      for (const QString& row : *MTypeList) {
        const QString key = GetTabField(row, 1);
        if (Opt == u'1' && IsBaseMType(key)) continue;
        List << GetTabField(row, 2) + u'(' + GetTabField(row, 3) + u')' + nk::kTab + key;
      }
      break;
    case 13: {
      const nk::MemIniFile ini(nk::ResolveFileCase(ResourcePath + QStringLiteral("RESOURCE.BTF")));
      for (const QString& line : ini.ReadSectionValues(QStringLiteral("MTYPES"))) {
        const qsizetype eq = line.indexOf(u'=');
        QString value = eq < 0 ? QString() : line.mid(eq + 1);
        QString first;
        CutField(value, QStringLiteral(","), first);
        List << line.left(eq < 0 ? line.size() : eq) + QStringLiteral("（") + first + QStringLiteral("）");
      }
      break;
    }
    case 14:
      for (const QString& row : *BrandList)
        if (ParseInt(GetTabField(row, 8)) == 0) List << GetTabField(row, 2) + nk::kTab + GetTabField(row, 1);
      if (Opt == u'N' || Opt == u'9') List << QStringLiteral("新しい銘柄を作る．．．\tN");
      break;
    case 15: {
      if (Opt != u'1' && Opt != u'2' && Opt != u'3' && Opt != u'4') break;
      const QString nameKind = Opt == u'4' ? QStringLiteral("4") : QStringLiteral("1");
      for (int t = ttBuy; t <= ttExpend; ++t) {
        const auto type = static_cast<TTRType>(t);
        if (Opt == u'4' && type > ttDis && type < ttCreSell) continue;
        List << GetTRTypeName(type, nameKind, false) + nk::kTab + TRTypeToCode(type);
      }
      break;
    }
    default:
      break;
  }
}

namespace nk {

QStringList GroupChoiceRows(const QStringList& groups) {
  QStringList rows;
  if (!groups.isEmpty()) rows << QStringLiteral("-1000000\tグループ") << groups;
  rows << QStringLiteral(".1000000\t-グループなし-");
  return rows;
}

}  // namespace nk
