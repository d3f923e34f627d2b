// Program-wide types: the trade-type code table, the program-wide state with its initial values,
// the undo buffer and the line clipboard. The start-up initialization is in TypeDefInit.cpp.
#include "store/TypeDef.h"

namespace {

// Stored code of each trade type, indexed by ordinal; ttNone has none.
constexpr const char* kTRTypeCodes[kTRTypeCount] = {
    "",   "00", "01", "02", "05", "10", "15", "20", "25", "30", "35", "38",
    "39", "40", "45", "50", "55", "60", "62", "63", "65", "70", "91",
};

}  // namespace

// Uses the ordinal as the index into kTRTypeCodes, so the table must keep the order of the enum:
// ordinal 4 gives "05". ttNone and an ordinal outside the table give a null string, which also
// tests as empty.
QString TRTypeToCode(TTRType TRType) {
  const int i = static_cast<int>(TRType);
  if (i <= 0 || i >= kTRTypeCount) return QString();
  return QString::fromLatin1(kTRTypeCodes[i]);
}

// Code is overwritten in every case; a type without a code leaves it empty, not at its former
// value.
void TRTypeToCode(TTRType TRType, QString& Code) { Code = TRTypeToCode(TRType); }

namespace {

// The search starts at 1 because entry 0 is the empty string: it has no second character to
// compare, and two NULs must not match it.
TTRType TypeOfCode(char16_t a, char16_t b) {
  for (int i = 1; i < kTRTypeCount; ++i)
    if (a == static_cast<unsigned char>(kTRTypeCodes[i][0]) && b == static_cast<unsigned char>(kTRTypeCodes[i][1]))
      return static_cast<TTRType>(i);
  // An unknown pair gives the same result as no code, so callers cannot tell the two apart.
  return ttNone;
}

}  // namespace

TTRType CodeToTRType(const QString& Code) {
  // The text must be exactly two characters, with no trimming or padding: "5", "005" and "05 " all
  // give ttNone.
  if (Code.size() != 2) return ttNone;
  return TypeOfCode(Code[0].unicode(), Code[1].unicode());
}

TTRType CodeToTRType(const char* Code, size_t Size) {
  // Size is the room of the field, not the length of its text. Two bytes must be filled and a
  // third, where there is one, must be NUL: "05" in a field of 2 passes, "051" in a field of 3
  // does not. Size is tested first, so a shorter field is not read past its end.
  if (Size < 2 || Code[0] == 0 || Code[1] == 0 || (Size > 2 && Code[2] != 0)) return ttNone;
  // Codes are ASCII digits: a byte of the upper half is no code (and no CP932 text of two bytes
  // decodes to two ASCII characters).
  return TypeOfCode(static_cast<unsigned char>(Code[0]), static_cast<unsigned char>(Code[1]));
}

// Returns a pointer to a string literal, never null: it stays valid for the whole run and must not
// be freed. ttNone and ordinals outside the table give "".
const char* TRTypeCodeText(TTRType TRType) {
  const int i = static_cast<int>(TRType);
  return i <= 0 || i >= kTRTypeCount ? "" : kTRTypeCodes[i];
}

// ---------------------------------------------------------------------------------------------
// Program-wide state

QString ProgramPath;
QString ResourcePath;
QString RootPath;
QString UserPath;
QString TempDBPath;
QString LoginUserName;
QString ComputerName;
// Built during static initialization, so a global constructor in another source file may run
// before this text exists.
QString ProgramTitle = QStringLiteral("ノカル６");

// The four lists start as null pointers and hold nothing until objects are assigned, unlike the
// QStringList variables below, which are usable empty lists from the start.
TStringListEs* AccountList = nullptr;
TStringListEs* CategoryList = nullptr;
TStringListEs* MTypeList = nullptr;
TStringListEs* BrandList = nullptr;
QStringList AccGraphList;
QStringList HandheldFileList;
QStringList PopupItems;
QStringList WorkList;

std::array<QImage, 6> ActCheckBmp;
std::array<QImage, 2> DiaryMarkBmp;
std::array<QImage, 2> TotalArrowBmp;
std::array<QImage, 4> DateButtonBmp;
std::array<QImage, 3> PopupButtonBmp;

TCalcEs* CalcPopup = nullptr;
TCalEs* CalendarPopup = nullptr;
TMCalEs* MonthPopup = nullptr;

QString DataFileName;
std::array<QString, kRecentDataFileCount> RecentDataFiles;
bool DataChanged = false;
bool FirstRun = false;
TDateTime SessionDate = 0;
TDateTime DataFileTime = 0;
QString DataUserName;
Integer MaintenanceMode = 0;
bool SetupSwitchMode = false;

// Until the initialization has read "RESOURCE.BTF".
QString BaseMTypeKey = QStringLiteral("00");
// The escape makes this one backslash, character 0x5C, which Japanese fonts commonly draw as a yen
// sign.
QString BaseMTypeSymbol = QStringLiteral("\\");
Integer BaseMTypeDecimals = 0;

// The defaults a data set's settings file gives when its keys are missing.
Integer DispUnit = 1;
uint8_t TotalMode = 63;
Integer FontSize = 10;
Integer FldLength = 10;
Integer BaseNameSize = 8;
Integer AccGridHeight = 136;
Integer DiaryFontSize = 10;
bool BtnCaption = true;
Integer ViewLineMode = 2;
Integer RokuyoMode = 0;
Integer BudActMode = 5;
Integer AccSTypeMode = 1;
TColor MinusColor = clRed;
bool RateMsg = true;
Integer TaxRate = 5;
Integer TaxMode = 0;
Integer DecimalMode = 0;
Integer NotesOrder = 1;
Integer ClassOrder = 0;
QString CashAccStr;
Integer StartMonthOfYear = 4;
Integer StartDayOfMonth = 1;
Integer StartDayOfWeek = 2;
QString MonthOfStartDay = QStringLiteral("Current");
TDateTime ViewDate = 0;
TDateTime CurMonthStart = 0;
TDateTime CurYearStart = 0;
TDateTime ViewerLimitDate = 0;

Integer CharWidth = 0;
Integer CharHeight = 0;
Integer RowHeight = 0;
Integer Level0RowHeight = 0;
Integer Level1RowHeight = 0;
Integer RegisterRowHeight = 0;
Integer ValueColWidth = 0;
Integer RatioColWidth = 0;
Integer NameColWidth = 0;
Integer BoldCharWidth = 0;
Integer BoldCharHeight = 0;
Integer CharWidth10 = 0;
Integer CharHeight10 = 0;
QString GridFontName = QStringLiteral("ＭＳ ゴシック");

TSchemeColors SchemeColors;
std::array<TColor, 8> GraphColors{};
bool RateMsgPending = false;
TDateTime SystemStartDate = 0;
std::vector<TMRatePeriod> MRateCache;
std::vector<TBRatePeriod> BRateCache;
std::array<TFieldInfo, 3> InvFieldInfo;

TFrameType FrameType = ftNone;
TViewType ViewType = vtBase;
Integer ColSize = 0;
Integer ColSizeS = 0;
TActualMode BudgetMode = amActual;
Integer ActualListType = 0;
bool ViewReshowNeeded = false;
bool ViewRecalcNeeded = false;
bool RegisterReading = false;
bool LineCutRunning = false;
bool TerminateAtStart = false;
QString MainFormBounds;

// These vectors start empty, in step with the zero sizes below: no index is valid until they have
// been resized, and operator[] does not check.
std::vector<Currency> AccViewValues;
std::vector<Currency> CatViewValues;
std::vector<Currency> BudViewValues;
std::vector<Currency> AccGraphValues;
std::vector<Currency> AccStartValues;
Integer MatrixColSize = 0;
Integer AccGraphMatrixSize = 0;
std::vector<Integer> AccIndexList;
std::vector<Integer> CatIndexList;
std::array<TDateTime, kColDatesCount> ColDates{};
std::array<QString, kColDatesCount> DiaryTitles;
std::array<Integer, 4> AccHeadRows{};
std::array<Integer, 5> CatHeadRows{};
Integer AccSectionCount = 3;
Integer CatSectionCount = 4;
bool FirstResize = true;

TUndoInfo UndoInfo;
TLineClip LineClip;

// ---------------------------------------------------------------------------------------------
// Undo buffer and line clipboard

void ClearUndoInfo() { UndoInfo = TUndoInfo{}; }

// Copies the record out and leaves it in place, so a second call gives the same values until
// SetUndoInfo or ClearUndoInfo runs.
void GetUndoInfo(QString& Name, QString& Text, Integer& Col, Integer& Row) {
  Name = UndoInfo.Name;
  Text = UndoInfo.Text;
  Col = UndoInfo.Col;
  Row = UndoInfo.Row;
}

void SetUndoInfo(const QString& Name, const QString& Text, Integer Col, Integer Row) {
  // One record is held, so each call replaces the previous undo step. The values are matched to
  // the members by position; Col and Row share a type, so swapping them would still compile.
  UndoInfo = TUndoInfo{Name, Text, Col, Row};
}

void ClearLineClip() { LineClip = TLineClip{}; }

// The clip is not emptied by reading, so the same line can be fetched repeatedly. After
// ClearLineClip both texts come back as a new TLineClip holds them.
void GetLineClip(QString& Name, QString& Text) {
  Name = LineClip.Name;
  Text = LineClip.Text;
}

// The new record is complete before the old one is overwritten, so passing LineClip's own Name or
// Text still works.
void SetLineClip(const QString& Name, const QString& Text) { LineClip = TLineClip{Name, Text}; }
