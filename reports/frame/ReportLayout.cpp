/*
 * Keeps the one current report layout, ReportLayout, and moves it between the built-in table, the
 * settings file and the editing calls. The caller sets LayoutID and the request's titles, then
 * SetLayoutDefaults must run before LoadLayout, which relies on the column counts and default
 * titles it fills in. LoadLayout takes stored values first, defaults second, and then corrects
 * margins and widths to the printer's paper. The setters change the layout in memory and save the
 * whole section at once.
 */
#include "reports/frame/ReportLayout.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include "platform/IniFile.h"
#include "reports/frame/TypeDef.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

TReportLayout ReportLayout;

namespace {

// Built-in defaults of one layout; titles as comma text.
struct LayoutDefault {
  const char* id;
  bool landscape;
  int fieldCount;
  const char* titles;
  // The start values count the columns before the range, so start 2 and count 5 mean columns 3 to
  // 7.
  int titleStart, titleCount;
  int subStart, subCount;
  const char* set1;
  const char* set2;
  int dateField;
  const char* widths;   // nullptr: computed from the settings
  const char* dateFmt;
};

// A row needs fieldCount + 2 widths, for the blanks on both sides, so 13 columns are the most that
// kLayoutFields holds. Titles containing a space are quoted because they are split as comma text.
const LayoutDefault kLayouts[] = {
    {"REPORT01", false, 7, "アカウント,タイプ,期首残高,増加額,減少額,評価損益,期末残高", 2, 5, 3, 2, "返済額,借入額", "入金額,出金額", 0,
     "1,32,7,15,15,15,15,15,1", ""},
    {"REPORT01B", false, 6, "アカウント,タイプ,期首残高,増加額,減少額,期末残高", 2, 4, 3, 2, "返済額,借入額", "入金額,出金額", 0,
     "5,36,10,15,15,15,15,5", ""},
    {"REPORT02", false, 7, "\"日 付\",カテゴリー,メ　モ,グループ,入金額,出金額,\"残 高\"", 2, 5, 4, 3, "減少額,増加額,負債残高",
     "入金額,出金額,\"残 高\"", 1, "1,9,30,20,10,15,15,15,1", "mm/dd(aaa)"},
    {"REPORT03", false, 2, "カテゴリー,\"金 額\"", 2, 0, 0, 0, "", "", 0, "17,62,20,18", ""},
    {"REPORT04", false, 5, "\"日 付\",アカウント,メ　モ,グループ,入金額", 2, 3, 4, 1, "出金額", "\"金 額\"", 1,
     "3,9,30,40,16,15,3", "mm/dd(aaa)"},
    {"REPORT05", false, 2, "カテゴリー,\"金 額\"", 2, 0, 0, 0, "", "", 0, "17,62,20,18", ""},
    {"REPORT06", false, 2, "カテゴリー,\"金 額\"", 2, 0, 0, 0, "", "", 0, "17,62,20,18", ""},
    {"REPORT07", false, 5, "カテゴリー,\"予 算\",\"実 績\",\"差 異\",達成率(%)", 1, 4, 4, 1, "削減率(%)", "比率(%)", 0,
     "3,50,15,15,15,15,3", ""},
    {"REPORT08", false, 4, "\"順位\",カテゴリー,\"金 額\",占有率(%)", 2, 2, 0, 0, "", "", 0, "10,7,50,20,20,10", ""},
    {"REPORT09", false, 5, "カテゴリー,期間１,期間２,\"差 異\",\"割合(%)\"", 3, 2, 0, 0, "", "", 0, "3,44,18,18,15,15,3", ""},
    {"REPORT10", false, 7, "\"回 数\",返済日,利率(%),元金返済額,利息支払額,元金+利息,\"残 高\"", 0, 7, 0, 0, "", "", 2,
     "3,14,10,14,18,18,18,18,3", "yyyy/mm/dd"},
    {"REPORT11", false, 3, "\"日 付\",余白,タイトル", 3, 0, 0, 0, "", "", 1, "1,10,3,100,1", "yyyy/mm/dd"},
    {"REPORT16", false, 2, "アカウント,\"金 額\"", 2, 0, 0, 0, "", "", 0, "16,64,20,17", ""},
    {"REPORT17", false, 2, "カテゴリー,\"金 額\"", 2, 0, 0, 0, "", "", 0, "16,64,20,17", ""},
    {"REPORT24", true, 11,
     "\"日 付\",アカウント,運用,取引数量,約定単価,金　額,手数料等,保有数量,総投資額,移動平均単価,譲渡損益", 3, 8, 0, 0, "", "", 1,
     "1,10,31,6,15,15,15,15,15,15,15,15,1", "yyyy/mm/dd"},
    {"REPORT25", true, 11,
     "\"日 付\",アカウント,運用,取引数量,約定単価,金　額,手数料等,保有数量,総投資額,移動平均単価,損益", 3, 8, 0, 0, "", "", 1,
     "1,10,31,6,15,15,15,15,15,15,15,15,1", "yyyy/mm/dd"},
    {"REPORT30", true, 3, "アカウント,金額,割合(%)", 3, 0, 0, 0, "", "", 0, nullptr, ""},
    {"REPORT31", true, 3, "カテゴリー,金額,割合(%)", 3, 0, 0, 0, "", "", 0, nullptr, ""},
    {"REPORT34", true, 0, "", 0, 0, 0, 0, "", "", 0, "0,0", ""},
    {"REPORT35", true, 12, "銘柄,種類,通貨,運用,取引数量,約定単価,約定金額,手数料等,総投資額,相場価格,時価評価額,評価損益", 4, 8, 0,
     0, "", "", 1, "1,36,6,7,6,14,14,14,14,14,14,14,14,1", ""},
    {"REPORT36", true, 13,
     "銘柄,種類,通貨,運用,取引数量,約定単価,総投資額,移動平均単価,売却数,売却単価,手数料,予測損益,ROI(%)", 4, 9, 0, 0, "", "", 1,
     "1,34,6,7,6,13,13,13,14,13,13,13,13,9,1", ""},
    {"REPORT37", true, 13,
     "銘柄,種類,通貨,運用,取引数量,約定単価,保有数量,投資額,移動平均単価,売却額,手数料,損　益,ROI(%)", 4, 9, 0, 0, "", "", 1,
     "1,34,6,7,6,13,13,13,13,14,13,13,13,9,1", ""},
    {"REPORT38", true, 0, "", 0, 0, 0, 0, "", "", 0, "0,0", ""},
    {"REPORT39", true, 0, "", 0, 0, 0, 0, "", "", 0, "0,0", ""},
    {"REPORT41", false, 8, "Check,No.,\"日 付\",カテゴリー,アカウント,入金額,出金額,\"合 計\"", 1, 7, 0, 0, "", "", 0,
     "1,3,5,10,36,18,14,14,14,1", ""},
    {"REPORT42", false, 6, "No.,\"日 付\",カテゴリー,収入金額,支出金額,\"合 計\"", 0, 6, 0, 0, "", "", 0,
     "1,5,10,54,15,15,15,1", ""},
};

const LayoutDefault* DefaultOf(const QString& id) {
  for (const LayoutDefault& d : kLayouts)
    if (id == QLatin1String(d.id)) return &d;
  // An unknown ID is a normal case that callers have to test for.
  return nullptr;
}

const QString kDefaultMargins = QStringLiteral("10.0,10.0,10.0,10.0");

// Widths of the layouts made from the viewers' settings: the name column grows with the
// account type column and, for the budget viewer, by one amount column.
QString ComputedWidths(const QString& id) {
  // With BaseNameSize 20, AccSTypeMode 0 and FldLength 15 the name column is 44 wide, and 59 for
  // REPORT31, which gives "1,59,15,6,1".
  int name = BaseNameSize * 2 + (AccSTypeMode == 0 ? 4 : 12);
  if (id == QLatin1String("REPORT31")) name += FldLength;
  return QStringLiteral("1,%1,%2,6,1").arg(name).arg(FldLength);
}

QString DefaultWidths(const QString& id) {
  const LayoutDefault* d = DefaultOf(id);
  if (d == nullptr) return QString();
  return d->widths != nullptr ? QString::fromUtf8(d->widths) : ComputedWidths(id);
}

// Comma text into at most N titleSlots; items past N are ignored.
template <size_t N>
void FillTitles(std::array<QString, N>& titleSlots, const QString& commaText) {
  const QStringList items = nk::SplitCommaText(commaText);
  // Slots past the last item keep what they held, so a caller that refills a used array must empty
  // it first.
  for (size_t i = 0; i < N && i < static_cast<size_t>(items.size()); ++i) titleSlots[i] = items[static_cast<qsizetype>(i)];
}

bool IsOneOf(const QString& id, std::initializer_list<const char*> ids) {
  return std::any_of(ids.begin(), ids.end(), [&](const char* s) { return id == QLatin1String(s); });
}

// The column that gives up characters when the columns are wider than the paper; 0: none.
int ShrinkColumn(const QString& id) {
  // The column chosen is a text column, so that the amounts keep their full width.
  if (IsOneOf(id, {"REPORT01", "REPORT01B", "REPORT03", "REPORT05", "REPORT06", "REPORT07", "REPORT09", "REPORT16",
                   "REPORT17", "REPORT35", "REPORT36", "REPORT37"}))
    return 1;
  if (IsOneOf(id, {"REPORT02", "REPORT04", "REPORT08", "REPORT24", "REPORT25"})) return 2;
  if (IsOneOf(id, {"REPORT11", "REPORT42"})) return 3;
  if (id == QLatin1String("REPORT41")) return 4;
  // REPORT10 also ends here, but FitWidths deals with it before asking.
  return 0;
}

// Characters of ReportCharWidth that fit between the margins on PrinterEx's paper.
int FittingCharacters(const TReportLayout& l) {
  const TPrinterEx& printer = CreatePrinterEx();
  const float paperMm = PrinterXToMillimeters(printer.PhysWidth());
  const int usable = MillimetersToScreen(paperMm - l.LeftMargin - l.RightMargin);
  // Two units are held back for each column and for three more: with 7 columns that is 20.
  const int room = usable - (l.FieldCount + 3) * 2;
  // Keeps the divisions below from dividing by zero when no character width is set.
  const int charWidth = std::max(1, ReportCharWidth);
  // This layout reckons each character a tenth wider: a room of 700 at width 7 gives 98 characters
  // instead of 100.
  if (l.LayoutID == QLatin1String("REPORT11"))
    return static_cast<int>(std::floor(static_cast<double>(room) / (charWidth + 0.1)));
  // Integer division truncates toward zero, as the layouts were fitted.
  return room / charWidth;
}

void FitWidths(TReportLayout& l) {
  // These layouts keep their widths as read, whatever the paper.
  if (IsOneOf(l.LayoutID, {"REPORT30", "REPORT31", "REPORT34", "REPORT38", "REPORT39"})) return;
  const int fit = FittingCharacters(l);
  // The sum runs from the leading blank to the last column; the blank after it, at FieldCount + 1,
  // is not counted and never shrinks.
  const int last = std::min(l.FieldCount, kLayoutFields - 1);
  int used = 0;
  for (int i = 0; i <= last; ++i) used += l.FieldLength[i];
  if (used <= fit) return;
  int excess = used - fit;
  // The leading blank gives way first. REPORT01B's default widths add up to 111 here; with room
  // for 108 the blank goes from 5 to 2 and no column changes.
  if (excess <= l.FieldLength[0]) {
    l.FieldLength[0] -= excess;
    return;
  }
  // With room for only 100 the excess is 11: the blank gives its 5 and the shrink column takes the
  // other 6, going from 36 to 30.
  excess -= std::max(0, l.FieldLength[0]);
  l.FieldLength[0] = 0;
  if (l.LayoutID == QLatin1String("REPORT10")) {
    // Columns 4 to 7 give one character each in turn, at most three rounds.
    for (int round = 0; round < 3 && excess > 0; ++round)
      for (int column = 4; column <= 7 && excess > 0; ++column) {
        // An empty column is passed over without giving anything. With four columns and three
        // rounds at most 12 characters are won; an excess of 6 takes two each from columns 4 and 5
        // and one each from 6 and 7.
        if (l.FieldLength[column] <= 0) continue;
        --l.FieldLength[column];
        --excess;
      }
    return;
  }
  const int column = ShrinkColumn(l.LayoutID);
  // One column carries the whole rest and stops at 0, so no width turns negative.
  if (column > 0 && column <= last) l.FieldLength[column] = std::max(0, l.FieldLength[column] - excess);
}

// Stored margins the layout dialog never gives (a damaged settings file): one that is no number or
// below nothing, or a pair that leaves no room on the paper, is read as the default 10 mm, so that
// the report keeps its pages (a page of no room once showed a report of none).
void KeepMarginsOnPaper(TReportLayout& l) {
  const TPrinterEx& printer = CreatePrinterEx();
  const float width = PrinterXToMillimeters(printer.PhysWidth());
  const float height = PrinterYToMillimeters(printer.PhysHeight());
  const auto pair = [](float& a, float& b, float paper) {
    for (float* m : {&a, &b})
      if (!std::isfinite(*m) || *m < 0) *m = 10.0f;
    // Comes after the single checks, because a comparison with a NaN would be false and let the
    // pair through. On paper 210 mm wide, margins of 120 and 95 both become 10. A printer that
    // reports no size skips this test.
    if (paper > 0 && a + b >= paper) a = b = 10.0f;
  };
  pair(l.LeftMargin, l.RightMargin, width);
  pair(l.TopMargin, l.BottomMargin, height);
}

// Shortest general form of a margin: 10 -> "10", 12.5 -> "12.5".
QString MarginText(float mm) { return QString::number(static_cast<double>(mm), 'g', 7); }

nk::MemIniFile SettingsFile() { return nk::MemIniFile(nk::WorkSettingsFile()); }

// The slot GetFieldName reads for a column and line kind; nullptr outside the editable columns.
QString* TitleSlot(TReportLayout& l, int Index, QChar SubKind) {
  // Index counts columns from 1. In REPORT02 the editable columns are 3 to 7, and 5 to 7 also have
  // alternative titles.
  if (Index <= l.TitleStart || Index > l.TitleStart + l.TitleCount) return nullptr;
  if (Index > l.SubStart && Index <= l.SubStart + l.SubCount) {
    const int k = Index - l.SubStart - 1;
    if (k >= kLayoutSubFields) return nullptr;
    // Kinds 1 and 6 use the main title, 2 and 7 the first alternative set, the rest the second.
    // For column 6 of REPORT02 these are FieldName[3], SFieldName1[1] and SFieldName2[1].
    if (SubKind == u'1' || SubKind == u'6') return Index - l.TitleStart - 1 < kLayoutFields ? &l.FieldName[Index - l.TitleStart - 1] : nullptr;
    if (SubKind == u'2' || SubKind == u'7') return &l.SFieldName1[k];
    return &l.SFieldName2[k];
  }
  // Columns without alternatives have one title for all line kinds.
  const int k = Index - l.TitleStart - 1;
  return k < kLayoutFields ? &l.FieldName[k] : nullptr;
}

}  // namespace

int LayoutFittingCharacters(const TReportLayout& Layout) { return FittingCharacters(Layout); }

void SetLayoutDefaults() {
  TReportLayout& l = ReportLayout;
  // These three come from the request, not from the table, and have to outlive the reset of the
  // whole struct below.
  const QString id = l.LayoutID;
  const QString requestTitle = l.RequestTitle;
  const QString requestFieldNames = l.RequestFieldNames;
  l = TReportLayout();
  l.LayoutID = id;
  l.RequestTitle = requestTitle;
  l.RequestFieldNames = requestFieldNames;
  const LayoutDefault* d = DefaultOf(id);
  // The struct's own initial values stand for an unknown ID.
  if (d == nullptr) return;
  l.Orientation = d->landscape ? poLandscape : poPortrait;
  l.FieldCount = d->fieldCount;
  l.TitleStart = d->titleStart;
  l.TitleCount = d->titleCount;
  l.SubStart = d->subStart;
  l.SubCount = d->subCount;
  l.DateField = d->dateField;
  FillTitles(l.DefFieldName, QString::fromUtf8(d->titles));
  FillTitles(l.DefSFieldName1, QString::fromUtf8(d->set1));
  FillTitles(l.DefSFieldName2, QString::fromUtf8(d->set2));
}

void LoadLayout(bool Reset) {
  TReportLayout& l = ReportLayout;
  const QString& id = l.LayoutID;
  const nk::MemIniFile ini = SettingsFile();
  l.ReportTitle = ini.ReadString(id, QStringLiteral("ReportTitle"), QString());
  QString margins = ini.ReadString(id, QStringLiteral("ReportMargin"), QString());
  QString widths = ini.ReadString(id, QStringLiteral("FieldLength"), QString());
  QString titles = ini.ReadString(id, QStringLiteral("FieldName"), QString());
  const QString set1 = ini.ReadString(id, QStringLiteral("SFieldName1"), QString());
  const QString set2 = ini.ReadString(id, QStringLiteral("SFieldName2"), QString());
  l.DateFmt = ini.ReadString(id, QStringLiteral("DateFmt"), QString());

  // The line lists' column titles come with the request.
  if (id == QLatin1String("REPORT41") || id == QLatin1String("REPORT42")) titles = l.RequestFieldNames;
  // Empty widths fall through to ComputedWidths below, so a reset picks up the present name size
  // and field length.
  if (Reset && (id == QLatin1String("REPORT30") || id == QLatin1String("REPORT31"))) widths.clear();

  if (l.ReportTitle.isEmpty()) l.ReportTitle = l.RequestTitle;
  if (margins.isEmpty()) margins = kDefaultMargins;
  if (widths.isEmpty()) widths = DefaultWidths(id);
  if (l.DateFmt.isEmpty() && l.DateField > 0) {
    const LayoutDefault* d = DefaultOf(id);
    if (d != nullptr) l.DateFmt = QString::fromUtf8(d->dateFmt);
  }

  // value() yields an empty text for a missing item, so a short margin or width list does not read
  // past its end.
  const QStringList m = margins.split(u',');
  l.LeftMargin = static_cast<float>(ParseFloat(m.value(0)));
  l.RightMargin = static_cast<float>(ParseFloat(m.value(1)));
  l.TopMargin = static_cast<float>(ParseFloat(m.value(2)));
  l.BottomMargin = static_cast<float>(ParseFloat(m.value(3)));
  // Has to come before FitWidths, which works out the usable paper from these margins.
  KeepMarginsOnPaper(l);
  const QStringList w = widths.split(u',');
  // A width below nothing is taken as 0, as the layout dialog takes it.
  for (int i = 0; i < kLayoutFields; ++i) l.FieldLength[i] = std::max(0, ParseInt(w.value(i)));

  // The fitted widths replace the ones read, so a later SaveLayout stores the fitted ones.
  FitWidths(l);

  // Emptied first because FillTitles leaves slots without an item alone; titles of the layout
  // loaded before would otherwise show through.
  l.FieldName = {};
  l.SFieldName1 = {};
  l.SFieldName2 = {};
  // A stored list is taken whole: when it is shorter than TitleCount, the remaining titles stay
  // empty and are not filled from the defaults.
  if (!titles.isEmpty()) FillTitles(l.FieldName, titles);
  else
    for (int k = 0; k < l.TitleCount && l.TitleStart + k < kLayoutFields; ++k) l.FieldName[k] = l.DefFieldName[l.TitleStart + k];
  const auto fillSet = [&](std::array<QString, kLayoutSubFields>& titleSlots, const QString& text,
                           const std::array<QString, kLayoutSubFields>& defaults) {
    if (!text.isEmpty()) FillTitles(titleSlots, text);
    else
      for (int k = 0; k < l.SubCount && k < kLayoutSubFields; ++k) titleSlots[k] = defaults[k];
  };
  fillSet(l.SFieldName1, set1, l.DefSFieldName1);
  fillSet(l.SFieldName2, set2, l.DefSFieldName2);
}

void SaveLayout() {
  const TReportLayout& l = ReportLayout;
  // Without an ID there is no section name to write under, so nothing is stored and
  // SettingsChanged stays as it was.
  if (l.LayoutID.isEmpty()) {
    ShowInfoMessage(QStringLiteral("Layout ID Error"));
    return;
  }
  nk::MemIniFile ini = SettingsFile();
  const QString& id = l.LayoutID;
  ini.WriteString(id, QStringLiteral("ReportTitle"), l.ReportTitle);
  // Written in the order LoadLayout reads them: left, right, top, bottom.
  ini.WriteString(id, QStringLiteral("ReportMargin"),
                  QStringList{MarginText(l.LeftMargin), MarginText(l.RightMargin), MarginText(l.TopMargin),
                              MarginText(l.BottomMargin)}
                      .join(u','));
  QStringList widths;
  // Up to FieldCount + 1 inclusive, so that the blank after the last column is stored too.
  for (int i = 0; i <= std::min(l.FieldCount + 1, kLayoutFields - 1); ++i) widths << QString::number(l.FieldLength[i]);
  ini.WriteString(id, QStringLiteral("FieldLength"), widths.join(u','));
  const auto commaOf = [](const auto& titleSlots, int count) {
    QStringList items;
    for (int k = 0; k < count && k < static_cast<int>(titleSlots.size()); ++k) items << titleSlots[k];
    return nk::JoinCommaText(items);
  };
  // Keys are written only for parts the layout has, by the counts SetLayoutDefaults took from the
  // table.
  if (l.TitleCount > 0) ini.WriteString(id, QStringLiteral("FieldName"), commaOf(l.FieldName, l.TitleCount));
  if (l.SubCount > 0) {
    ini.WriteString(id, QStringLiteral("SFieldName1"), commaOf(l.SFieldName1, l.SubCount));
    ini.WriteString(id, QStringLiteral("SFieldName2"), commaOf(l.SFieldName2, l.SubCount));
  }
  if (l.DateField > 0) ini.WriteString(id, QStringLiteral("DateFmt"), l.DateFmt);
  ini.UpdateFile();  // a failed write leaves the old file; the layout in memory stays as set
  SettingsChanged = true;
}

void ClearLayout() {
  nk::MemIniFile ini = SettingsFile();
  // Only the stored section goes; ReportLayout keeps its values until LoadLayout runs again.
  ini.EraseSection(ReportLayout.LayoutID);
  ini.UpdateFile();
  // The erased section is a change of the settings file too: told of it, the program marks the
  // data set changed, so a restore alone is not lost when the data set is closed.
  SettingsChanged = true;
}

QString GetFieldName(int Index, QChar SubKind) {
  const QString* slot = TitleSlot(ReportLayout, Index, SubKind);
  return slot != nullptr ? *slot : QString();
}

bool SetFieldName(const QString& Text, int Index, QChar SubKind) {
  QString* slot = TitleSlot(ReportLayout, Index, SubKind);
  // An unchanged title returns before SaveLayout, so the settings file is not rewritten and the
  // data set is not marked changed for nothing.
  if (slot == nullptr || *slot == Text) return false;
  *slot = Text;
  SaveLayout();
  return true;
}

bool SetReportTitle(const QString& Text) {
  if (ReportLayout.ReportTitle == Text) return false;
  ReportLayout.ReportTitle = Text;
  // Saves the whole section, so widths and margins changed in memory before this are stored along
  // with the title.
  SaveLayout();
  return true;
}
