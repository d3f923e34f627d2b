#include "data/CatalogueNames.h"

#include <QHash>

#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/Catalogue.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueTree.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

using nk::CharAt;

namespace {

nk::RegisterObjectCodeHook gRegisterObjectCode = nullptr;
nk::TradeCreditDateHook gTradeCreditDate = nullptr;

struct TypeNames {
  const char16_t* longName;
  const char16_t* shortName;
};

const QHash<QString, TypeNames>& TypeNameTable() {
  static const QHash<QString, TypeNames> table = {
      {QStringLiteral("0H"), {u"アカウント", u"口座"}},
      {QStringLiteral("0N"), {u"新規アカウント", u"新規"}},
      {QStringLiteral("1H"), {u"資産アカウント", u"資産"}},
      {QStringLiteral("11"), {u"現金口座", u"現金"}},
      {QStringLiteral("12"), {u"預金口座", u"預金"}},
      {QStringLiteral("13"), {u"投資口座", u"投資"}},
      {QStringLiteral("14"), {u"預り金", u"預り金"}},
      {QStringLiteral("15"), {u"銘柄", u"銘柄"}},
      {QStringLiteral("1S"), {u"未決済金", u"未済"}},
      {QStringLiteral("1I"), {u"銘柄整理アカウント", u"整理"}},
      {QStringLiteral("19"), {u"その他資産口座", u"その他"}},
      {QStringLiteral("1F"), {u"資産統合アカウント", u"統合"}},
      {QStringLiteral("2H"), {u"負債アカウント", u"負債"}},
      {QStringLiteral("21"), {u"カード口座", u"カード"}},
      {QStringLiteral("22"), {u"ローン口座", u"ローン"}},
      {QStringLiteral("29"), {u"その他負債口座", u"その他"}},
      {QStringLiteral("2F"), {u"負債統合アカウント", u"統合"}},
      {QStringLiteral("4H"), {u"計算アカウント", u"計算"}},
      {QStringLiteral("4A"), {u"計算アカウント", u"計算"}},
      {QStringLiteral("4N"), {u"新規計算アカウント", u"新規"}},
      {QStringLiteral("5H"), {u"カテゴリー", u"分類"}},
      {QStringLiteral("6H"), {u"収　入", u"収入"}},
      {QStringLiteral("6A"), {u"収入カテゴリー", u"収入"}},
      {QStringLiteral("68"), {u"利息・配当など", u"利息"}},
      {QStringLiteral("69"), {u"収入投資カテゴリー", u"投資"}},
      {QStringLiteral("6N"), {u"新規収入カテゴリー", u"新規"}},
      {QStringLiteral("7H"), {u"支　出", u"支出"}},
      {QStringLiteral("7A"), {u"支出カテゴリー", u"支出"}},
      {QStringLiteral("78"), {u"利子・手数料など", u"利子"}},
      {QStringLiteral("79"), {u"支出投資カテゴリー", u"投資"}},
      {QStringLiteral("7N"), {u"新規支出カテゴリー", u"新規"}},
      {QStringLiteral("MH"), {u"資金移動", u"移動"}},
      {QStringLiteral("MS"), {u"移動カテゴリー", u"移動"}},
      {QStringLiteral("9H"), {u"計算カテゴリー", u"計算"}},
      {QStringLiteral("9S"), {u"キャッシュの入出金", u"ｷｬｯｼｭ"}},
      {QStringLiteral("9A"), {u"計算カテゴリー", u"計算"}},
      {QStringLiteral("9N"), {u"新規計算カテゴリー", u"新規"}},
  };
  return table;
}

// Position types name stock brands' credit trades and the other kinds' financial products.
QString PositionTypeName(const QString& sType, bool isShort, bool stock) {
  if (isShort) return stock ? QStringLiteral("信用") : QStringLiteral("金融");
  if (sType == QLatin1String("16"))
    return stock ? QStringLiteral("銘柄(信用取引：売り)") : QStringLiteral("銘柄(金融商品：売り)");
  return stock ? QStringLiteral("銘柄(信用取引：買い)") : QStringLiteral("銘柄(金融商品：買い)");
}

// Caption rows of report pick lists, which no list holds.
QString CalcAccCaption(const QString& code) {
  if (code == QLatin1String("4H100000")) return QStringLiteral("計算アカウント（資産）");
  if (code == QLatin1String("4H200000")) return QStringLiteral("計算アカウント（負債）");
  if (code == QLatin1String("4H300000")) return QStringLiteral("計算アカウント（資産－負債）");
  return QString();
}

QString CalcCatCaption(const QString& code) {
  if (code == QLatin1String("9H600000")) return QStringLiteral("計算カテゴリー（収入）");
  if (code == QLatin1String("9H700000")) return QStringLiteral("計算カテゴリー（支出）");
  if (code == QLatin1String("9H800000")) return QStringLiteral("計算カテゴリー（収入－支出）");
  return QString();
}

// Name prefixed by the names of the row's ancestors from level 2, nearest first. With
// joinFirstDirectly the first ancestor's name is joined without Sep (after a bracketed name).
QString WithAncestors(const TStringListEs& list, int index, QString name, const QString& sep, bool joinFirstDirectly) {
  bool first = true;
  while (GetParentIndex(list, u'2', index)) {
    const QString ancestor = GetTabField(list[index], 2);
    name = ancestor + (first && joinFirstDirectly ? QString() : sep) + name;
    first = false;
  }
  return name;
}

QString BrandName(const QString& brand) { return GetTabField(nk::RowOfCode(*BrandList, brand), 2); }

bool IsStockBrand(const QString& brand) { return CharAt(brand, 1) == u'1'; }

}  // namespace

void GetTypeName(const QString& SType, bool Short, const QString& Kind, QString& Name) {
  Name = GetTypeName(SType, Short, Kind);
}

QString GetTypeName(const QString& SType, bool Short, const QString& Kind) {
  if (SType == QLatin1String("16") || SType == QLatin1String("17"))
    return PositionTypeName(SType, Short, CharAt(Kind, 1) == u'1');
  const auto it = TypeNameTable().constFind(SType);
  if (it == TypeNameTable().cend()) return QString();
  return QString::fromUtf16(Short ? it->shortName : it->longName);
}

void GetAccName(const QString& AccNo, int Mode, QString& Name) {
  Name.clear();
  if (IsZeroText(AccNo)) return;
  Name = CalcAccCaption(AccNo);
  if (!Name.isEmpty()) return;
  int index = nk::IndexOfCode(*AccountList, AccNo);
  if (index < 0) return;
  const QString& row = (*AccountList)[index];
  if (nk::RowLevel(row) == u'0') return;
  Name = GetTabField(row, 2);
  if (Mode == 3) return;
  bool bracketed = false;
  const QChar sub = nk::CodeSubKind(AccNo);
  if (sub == u'4' || sub == u'5' || nk::CodeKind(AccNo) == u'I') {
    QString invRow, invCode;
    int invIndex;
    FindInvestAccRow(AccNo, invRow, invIndex, invCode);
    const QString invName = GetTabField(invRow, 2);
    if (Mode == 2) {
      Name = u'(' + Name + u')';
      bracketed = true;
    } else if (Mode == 4) {
      Name = invName + u'(' + Name + u')';
    } else {
      Name = invName;
      index = invIndex;
    }
  }
  if (Mode == 1 || Mode == 4) return;
  Name = WithAncestors(*AccountList, index, Name, QStringLiteral(":"), bracketed);
}

QString GetAccName(const QString& AccNo, int Mode) {
  QString name;
  GetAccName(AccNo, Mode, name);
  return name;
}

void GetCatName(const QString& CatNo, const QString& Sep, QString& Name) {
  Name.clear();
  if (IsZeroText(CatNo)) return;
  Name = CalcCatCaption(CatNo);
  if (!Name.isEmpty()) return;
  const int index = nk::IndexOfCode(*CategoryList, CatNo);
  if (index < 0) return;
  Name = WithAncestors(*CategoryList, index, GetTabField((*CategoryList)[index], 2), Sep, false);
}

QString GetCatName(const QString& CatNo, const QString& Sep) {
  QString name;
  GetCatName(CatNo, Sep, name);
  return name;
}

void GetActCatName(const QString& CatNo, const QString& ActType, const QString& Brand, QString& Text, TTRType TRType,
                   Currency Value) {
  Text.clear();
  if (IsZeroText(CatNo)) return;
  if (IsTradeAct(ActType, true)) {
    const QString name = BrandName(Brand);
    const QString n = name.isEmpty() ? QString() : name + QStringLiteral("：");
    if (TRType == ttMove) {
      Text = QStringLiteral("【銘柄移動】") + n + GetAccName(CatNo, 1) +
             (Value.raw >= 0 ? QStringLiteral("から") : QStringLiteral("へ"));
    } else {
      Text = QStringLiteral("【投資】") + n + GetTRTypeName(TRType, Brand.left(1), false);
    }
    return;
  }
  if (IsMoveAct(ActType, false) || IsAccNo(CatNo)) {
    const QString tail = Value.raw > 0   ? QStringLiteral("から -")
                         : Value.raw < 0 ? QStringLiteral("へ -")
                                         : QStringLiteral(" -");
    Text = QStringLiteral("【資金移動】- ") + GetAccName(CatNo, 0) + tail;
    return;
  }
  GetCatName(CatNo, QStringLiteral("/"), Text);
  // A category line of a trade shown in an account register is marked as an investment line.
  if (CharAt(ActType, 4) == u'2' && FrameType == ftActual && BudgetMode == amActual && ActualListType == 0 &&
      gRegisterObjectCode) {
    const QChar cls = CharAt(gRegisterObjectCode(), 3);
    if (cls == u'1' || cls == u'2' || cls == u'4') Text = QStringLiteral("（投資）") + Text;
  }
}

void GetActCatText(const QString& KeyCell, const QString& CatNo, const QString& ActType, QString& Text, TTRType TRType,
                   const QString& Brand, Currency Value) {
  if (IsSysLine(KeyCell, 0)) {
    Text = CatNo;
    return;
  }
  GetActCatName(CatNo, ActType, Brand, Text, TRType, Value);
}

void GetAccTypeMark(const QString& AccNo, const QString& SType, QString& Mark) {
  Mark.clear();
  const QString row = nk::RowOfCode(*AccountList, AccNo);
  const QString sType = SType.isEmpty() ? GetTabField(row, 4) : SType;
  const QChar cls = nk::CodeClass(AccNo);
  const QChar kind = nk::CodeKind(AccNo);
  const QChar sub = nk::CodeSubKind(AccNo);
  if ((cls == u'1' || cls == u'2') && (kind == u'A' || kind == u'F' || kind == u'I' || kind == u'S')) {
    const QString t = GetTypeName(sType, true, QStringLiteral("1"));
    if (kind == u'F' || kind == u'I') {
      Mark = u'[' + t + u']';
    } else if (sub == u'4') {
      Mark = u'(' + t + u')';
    } else if (sub == u'5') {
      const QString k = GetTabField(row, 3).left(1);
      if (sType == QLatin1String("16") || sType == QLatin1String("17")) {
        Mark = u':' + GetTypeName(sType, true, k);
      } else if (k == QLatin1String("1")) {
        Mark = QStringLiteral(":株式");
      } else if (k == QLatin1String("2")) {
        Mark = QStringLiteral(":投信");
      } else if (k == QLatin1String("3")) {
        Mark = QStringLiteral(":債券");
      } else {
        Mark = QStringLiteral(":その他");
      }
    } else {
      Mark = u'<' + t + u'>';
    }
  } else if (AccNo.startsWith(QLatin1String("4A1"))) {
    Mark = HasMinusMember(GetTabField(row, 5)) ? QStringLiteral("(資-負)") : QStringLiteral("(資産)");
  } else if (AccNo.startsWith(QLatin1String("4A2"))) {
    Mark = QStringLiteral("(負債)");
  }
}

QString GetAccTypeMark(const QString& AccNo, const QString& SType) {
  QString mark;
  GetAccTypeMark(AccNo, SType, mark);
  return mark;
}

void GetCatTypeMark(const QString& CatNo, QString& Mark) {
  Mark.clear();
  const QChar kind = nk::CodeKind(CatNo);
  const QChar sub = nk::CodeSubKind(CatNo);
  const bool incExpRow = IsIncExpCat(CatNo) && (kind == u'A' || kind == u'F');
  if (IsCashFlowCat(CatNo) || (incExpRow && sub == u'8')) {
    Mark = QStringLiteral("ｼｽﾃﾑｶﾃｺﾞﾘｰ");
  } else if (incExpRow && sub == u'9') {
    Mark = QStringLiteral("投資ｶﾃｺﾞﾘｰ");
  } else if (CatNo.startsWith(QLatin1String("9A6"))) {
    Mark = HasMinusMember(GetTabField(nk::RowOfCode(*CategoryList, CatNo), 5)) ? QStringLiteral("(収入-支出)")
                                                                              : QStringLiteral("(収入)");
  } else if (CatNo.startsWith(QLatin1String("9A7"))) {
    Mark = QStringLiteral("(支出)");
  }
}

QString GetCatTypeMark(const QString& CatNo) {
  QString mark;
  GetCatTypeMark(CatNo, mark);
  return mark;
}

void GetLoanLineText(const QString& KeyNo, const QString& AccNo, const QString& CatNo, QString& Text, QString Notes,
                     const QString& ActType) {
  Text = QStringLiteral("[ﾛｰﾝ]");
  if (IsZeroText(KeyNo) || IsZeroText(AccNo) || IsZeroText(CatNo) || IsZeroText(ActType)) return;
  const auto loanRow = [&]() {
    const QString accRow = nk::RowOfCode(*AccountList, AccNo);
    return GetTabField(accRow, 4) == QLatin1String("22") ? accRow : nk::RowOfCode(*AccountList, CatNo);
  };
  QString r;
  switch (CharAt(ActType, 1).unicode()) {
    case u'1':
      r = loanRow();
      Notes.clear();
      break;
    case u'2':
      if (TrimSpaces(Notes).isEmpty()) r = loanRow();
      break;
    case u'3': {
      // Interest lines of a loan carry the loan's journal number; the loan account names it in
      // its [ACCINFO] entry.
      const QString journalNo = KeyNo.left(8);
      for (const QString& row : *AccountList) {
        if (GetTabField(row, 4) != QLatin1String("22")) continue;
        if (GetTabField(GetAccInfo(nk::RowCode(row)), nk::kAccInfoLoanKeyNo) == journalNo) {
          r = row;
          break;
        }
      }
      Text = QStringLiteral("[ﾛｰﾝ:") + GetTabField(r, 2) + u']';
      break;
    }
    default:
      break;
  }
  if (TrimSpaces(Notes).isEmpty()) Notes = GetTabField(r, 3);
  const QString notes = TrimSpaces(Notes);
  Text += u' ' + (notes.isEmpty() ? GetTabField(r, 6) + QStringLiteral("借入分") : notes);
}

void GetTradeLineText(const QString& KeyNo, const QString& Brand, TTRType TRType, QString& Text, const QString& Notes) {
  Text = Notes;
  if (Brand.isEmpty()) return;
  const QString notes = TrimSpaces(Notes);
  const QString notesTail = notes.isEmpty() ? QString() : QStringLiteral(": ") + Notes;
  if (nk::CopyText(KeyNo, 9, 4) != QLatin1String("0000")) {
    Text = QStringLiteral("[投資] ") + BrandName(Brand) + QStringLiteral("：") +
           GetTRTypeName(TRType, Brand.left(1), false) + notesTail;
    return;
  }
  if (TRType != ttBuyBack && TRType != ttSellBack) return;
  const QString d = gTradeCreditDate ? gTradeCreditDate(KeyNo.left(8) + QStringLiteral("0000")) : QString();
  if (d.isEmpty()) return;
  const bool stock = IsStockBrand(Brand);
  if (TRType == ttBuyBack)
    Text = u'[' + d + (stock ? QStringLiteral("信売]の買戻し") : QStringLiteral("金融売]の買戻し"));
  else
    Text = u'[' + d + (stock ? QStringLiteral("信買]の売戻し") : QStringLiteral("金融買]の売戻し"));
  Text += notesTail;
}

void FitTextWidth(const QString& Text, int Width, const QFont& Font, QString& Result, QChar Sep) {
  const auto fits = [&](const QString& s) { return TextWidthOfFont(s, Font) <= Width; };
  // Largest k from minK up for which make(first k characters of x) fits; -1 when none. A cut
  // never falls inside a surrogate pair.
  const auto largest = [&](const QString& x, int minK, auto make) {
    for (int k = static_cast<int>(x.size()); k >= minK; --k) {
      if (k > 0 && k < x.size() && x[k - 1].isHighSurrogate()) continue;
      if (fits(make(x.left(k)))) return k;
    }
    return -1;
  };
  if (fits(Text)) {
    Result = Text;
    return;
  }
  const QStringList parts = Text.split(Sep);
  const qsizetype n = parts.size();
  const QString& first = parts.first();
  const QString& last = parts.last();
  const QString tilde = QStringLiteral("~");
  const QString tildeSep = tilde + Sep;
  const QString sepTildeSepLast = Sep + tildeSep + last;

  if (!fits(last)) {
    const QString q = n > 1 ? tildeSep : QString();
    const auto make = [&](const QString& head) { return q + head + tilde; };
    Result = make(last.left(std::max(0, largest(last, 0, make))));
    return;
  }
  if (n == 2) {
    const auto make = [&](const QString& head) { return head + tildeSep + last; };
    Result = make(first.left(std::max(0, largest(first, 0, make))));
    return;
  }
  if (!fits(first + sepTildeSepLast)) {
    const auto make = [&](const QString& head) { return head + tilde + sepTildeSepLast; };
    const int k = largest(first, 1, make);
    Result = k < 1 ? tildeSep + last : make(first.left(k));
    return;
  }
  QString c = first;
  Result = c + sepTildeSepLast;
  for (qsizetype i = 1; i < n; ++i) {
    const QString& part = parts[i];
    if (fits(c + Sep + part + sepTildeSepLast)) {
      c += Sep + part;
      Result = c + sepTildeSepLast;
      continue;
    }
    const auto make = [&](const QString& head) { return c + Sep + head + tilde + sepTildeSepLast; };
    const int k = largest(part, 1, make);
    Result = k < 1 ? c + sepTildeSepLast : make(part.left(k));
    break;
  }
}

namespace nk {

void SetRegisterObjectCodeHook(RegisterObjectCodeHook hook) { gRegisterObjectCode = hook; }
void SetTradeCreditDateHook(TradeCreditDateHook hook) { gTradeCreditDate = hook; }

}  // namespace nk
