#pragma once
// The program's shared vocabulary: the enumerations and value records that windows and the data
// module pass to each other, the trade-type code table, and the program-wide state (folders,
// identity, master lists, settings of the open data set, viewer matrices, undo buffer and line
// clipboard) together with its start-up initialization and finalization.
//
// None of the records is ever written to a file as a block: the table layouts and row formats are
// what is stored. Texts are QString, dates TDateTime, money Currency.
//
// Folders on Linux (every folder text ends with "/"):
//   ProgramPath  folder of the running program; the environment variable NK_ROOT_PATH, when set,
//                replaces it (tests and relocated installations point it at a folder that holds
//                "Resource/").
//   ResourcePath ProgramPath + "Resource/".
//   RootPath     root of the per-user data: the registry value RootPath, else [SYSTEM] RootPath of
//                "Resource/SYSTEM.BTF", else $HOME + "/ORVIK/" (the Windows program drive's
//                "\ORVIK\" moves into the user's home, where a user may write).
//   UserPath     RootPath + ProgramTitle + "/" + LoginUserName + "/"; the environment variable
//                NK_USER_PATH, when set, replaces it (every test process points it at its scratch
//                folder).
//   TempDBPath   UserPath + "Temp/TempDB/".
// The registry file itself follows XDG_CONFIG_HOME (platform/Registry.h).
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Color.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"

using Integer = int32_t;
using Extended = long double;

class TStringListEs;
class TCalcEs;
class TCalEs;
class TMCalEs;

// ---------------------------------------------------------------------------------------------
// Enumerations (one byte each; the first member is ordinal 0)

// Which frame the main window shows.
enum TFrameType : uint8_t { ftNone, ftViewer, ftActual };
// Which viewer is shown while the frame is ftViewer (and the one to return to from the register).
enum TViewType : uint8_t { vtBase, vtBud, vtInfo, vtInv };
// The register shows journal lines or budget lines.
enum TActualMode : uint8_t { amActual, amBudget };
// Account side or category side of a list or a line.
enum TBaseType : uint8_t { btAcc, btCat };
// Add, change, delete.
enum TEditMode : uint8_t { emAdd, emRep, emDel };
// Period unit of period arithmetic. Not the viewers' display-unit number 1..6, which orders the
// units differently (daily, weekly, monthly, quarter, half year, year).
enum TDispUnit : uint8_t { duDaily, duMonthly, duWeekly, duYearly, duQuarter, duHalfYear, duAllYear };
// Trade type of a securities or investment line; stored as the two-digit code of TRTypeToCode.
enum TTRType : uint8_t {
  ttNone,
  ttPoss,
  ttPossSell,
  ttPossBuy,
  ttBuy,
  ttSell,
  ttDiv,
  ttInt,
  ttDis,
  ttSplit,
  ttRepay,
  ttReDis,
  ttReinv,
  ttMove,
  ttInc,
  ttDec,
  ttCreSell,
  ttBuyBack,
  ttCreBuy,
  ttSellBack,
  ttIncome,
  ttExpend,
  ttMoveDec,
};
constexpr int kTRTypeCount = ttMoveDec + 1;
// Currency rates or brand prices.
enum TRateType : uint8_t { rtMType, rtBrand };
// A register read for the register frame or for the drill-down list.
enum TReadType : uint8_t { rtAct, rtPop };
// Lists of the investment analysis: holdings, expected gain, realised gain, price history, portfolio.
enum TInvType : uint8_t { itHolder, itExpect, itReally, itBRate, itPFolio };
// Investment analysis by account or by brand.
enum TInvKind : uint8_t { ikAccount, ikBrand };
// Mode of the investment analysis: holdings, or realised decreases.
enum TInvMode : uint8_t { imHolder, imRealDec };
// Portfolio by brand, by brand kind, by risk class.
enum TPFolioType : uint8_t { pfBrand, pfBType, pfBRisk };

// ---------------------------------------------------------------------------------------------
// Trade-type codes. The codes are neither contiguous nor in steps ("38", "39", "62", "63", "91"),
// so a table maps them, never arithmetic.

// The two-digit code of a trade type; empty for ttNone (and for a value outside the enumeration).
QString TRTypeToCode(TTRType TRType);
void TRTypeToCode(TTRType TRType, QString& Code);
// The trade type whose code equals Code exactly; ttNone for any other text.
TTRType CodeToTRType(const QString& Code);
// The same for a code given as bytes (a record's field, up to its NUL, at most Size bytes), and
// the code of a type as ASCII text ("" for ttNone): for readers of many records.
TTRType CodeToTRType(const char* Code, size_t Size);
const char* TRTypeCodeText(TTRType TRType);

// ---------------------------------------------------------------------------------------------
// Value records

// What a viewer cell, a register or a list refers to.
struct TObjRec {
  QString Code;             // state character, level character and the 8-character code
  TDateTime Date1 = 0;      // first day of the period
  TDateTime Date2 = 0;      // first day after the period
  QString KeyNoStr;         // every code the cell covers, run together; a code belongs when it occurs here
  TDispUnit DispUnit = duDaily;  // the period unit the cell was computed in
};

// One balance entry of an account row.
struct TAccData {
  QString AccNo;            // account code
  QString ADate;            // "yyyy/mm/dd" of the balance
  Currency Value;           // amount
  QString MType;            // currency key
  QString Brand;            // brand key (securities accounts), else empty
  double BCount = 0;        // quantity of the brand
};

// One journal line as the data layer exchanges it with the windows.
struct TActData {
  QString JDate;            // "yyyy/mm/dd"
  QString AccNo;            // account code
  QString CatNo;            // category code
  QString ActType;          // line type characters
  QString PayDate;          // payment date "yyyy/mm/dd" or empty
  QString Brand;            // brand key or empty
  TTRType TRType = ttNone;  // trade type, ttNone for an ordinary line
  QString NotNo;            // memo number
  QString Notes;            // memo text
  QString GrpNo;            // group number
  QString Group;            // group text
  Currency AValue;          // amount on the account side (JAValue)
  Currency CValue;          // amount on the category side (JCValue)
  Currency IValue;          // trade amount of an investment line (RIValue)
  Currency BValue;          // second trade amount of an investment line (RBValue)
  double BCount = 0;        // quantity of the brand
};

// One budget line.
struct TBudData {
  QString BDate;            // budget month "yyyy/mm"
  QString CatNo;            // category code
  QString NotNo;            // memo number
  QString Notes;            // memo text
  Currency Value;           // budget amount
};

// One securities trade.
struct TTradeData {
  QString RDate;            // trade date "yyyy/mm/dd"
  QString AccNo;            // securities account code
  QString CatNo;            // category code
  QString Brand;            // brand key
  TTRType TRType = ttNone;  // trade type
  QString RActNo;           // 12-character number of the journal line the trade belongs to
  QString NotNo;            // memo number
  QString Notes;            // memo text
  QString GrpNo;            // group number
  QString Group;            // group text
  double BCount = 0;        // quantity
  double BBRate = 0;        // unit price
  Currency IValue;          // trade amount (RIValue)
  Currency BValue;          // second trade amount (RBValue)
  Currency ICost1;          // first cost item
  Currency ICost2;          // second cost item
  Currency ICost3;          // third cost item
};

// Conditions of a line search.
struct TSearchInfo {
  TDateTime Date1 = 0;      // first date searched
  TDateTime Date2 = 0;      // last date searched
  Currency Value1;          // lowest amount
  Currency Value2;          // highest amount
  QString CatStr;           // categories searched
  QString AccStr;           // accounts searched
  QString GroupStr;         // groups searched
  QString Notes1;           // memo words searched
  QString Notes2;
  QString Notes3;
  QString Notes4;
  QString Notes5;
  Integer ActCheck = 0;     // check-mark condition; -1 = any
};

// A currency rate valid from Date1 up to Date2 (one entry of MRateCache).
struct TMRatePeriod {
  QString Date1;
  QString Date2;
  double MRate = 0;
};

// A brand price valid for a date range (one entry of BRateCache).
struct TBRatePeriod {
  QString Date1;
  QString Date2;
  double BRate = 0;
};

// Column layout of one investment-analysis grid: always 21 slots, FieldCount of them used.
struct TFieldInfo {
  static constexpr int kSlots = 21;
  Integer FieldCount = 0;
  std::array<QString, kSlots> FieldName;
  std::array<Integer, kSlots> FieldLength{};
  std::array<Integer, kSlots> DefaultFieldLength{};
};

// Undo buffer of the last cell edit.
struct TUndoInfo {
  QString Name;             // which editor made it ("ActGridEditChange", "InvGridEditChange")
  QString Text;             // the cell's text before the edit
  Integer Col = 0;
  Integer Row = 0;
};

// Line clipboard of the register.
struct TLineClip {
  QString Name;             // kind of lines ("Actual")
  QString Text;             // the lines
};

// Colours of the colour scheme (set by SetColorScheme).
struct TSchemeColors {
  TColor SchemeColor1 = 0;
  TColor SchemeColor2 = 0;
  TColor CheckButtonColor = 0;
  TColor SchemeColor1Dark = 0;
  TColor SchemeColor2Dark = 0;
  TColor ButtonFaceLight = 0;
  TColor ButtonFaceLighter = 0;
};

// ---------------------------------------------------------------------------------------------
// Program-wide state

// Folders (see the top of this file) and identity.
extern QString ProgramPath;
extern QString ResourcePath;
extern QString RootPath;
extern QString UserPath;
extern QString TempDBPath;
extern QString LoginUserName;   // user name from the password database; "Default" when empty
extern QString ComputerName;    // host name
extern QString ProgramTitle;    // "ノカル６"

// Master lists and shared scratch lists (created by the initialization).
extern TStringListEs* AccountList;   // key position 3, length 8
extern TStringListEs* CategoryList;  // key position 3, length 8
extern TStringListEs* MTypeList;     // key position 1, length 2
extern TStringListEs* BrandList;     // key position 1, length 5
extern QStringList AccGraphList;     // rows of the account-balance graph list
extern QStringList HandheldFileList; // handheld-edition files staged as "Temp/Nokaru_" + n + ".BTP"
extern QStringList PopupItems;       // items of the drop-down choice list, filled by each caller
extern QStringList WorkList;         // shared scratch list

// Images loaded from ResourcePath, transparent where a pixel has the colour of the bottom-left one.
extern std::array<QImage, 6> ActCheckBmp;     // check marks 1..5, then the mark of a line without check
// Check mark n (1..5) drawn in code, 16 x 16: a tick in the mark's own colour on a white box.
// Stands in for a check-mark picture the resource folder lacks.
QImage DrawnActCheckMark(int n);
extern std::array<QImage, 2> DiaryMarkBmp;    // diary empty, diary full
extern std::array<QImage, 2> TotalArrowBmp;   // total open, total close
extern std::array<QImage, 4> DateButtonBmp;   // next date, next date small, previous date, previous date small
extern std::array<QImage, 3> PopupButtonBmp;  // pop-up, pop-up calendar, pop-up calculator

// The shared pop-ups; made by the creator registered with nk::SetStartupPopupCreator, owned by the
// application.
extern TCalcEs* CalcPopup;
extern TCalEs* CalendarPopup;
extern TMCalEs* MonthPopup;

// Data-set state.
constexpr int kRecentDataFileCount = 10;
extern QString DataFileName;   // path of the open packed data set; empty when none
extern std::array<QString, kRecentDataFileCount> RecentDataFiles;  // "<yyyy/mm/dd>" + path
extern bool DataChanged;
extern bool FirstRun;
extern TDateTime SessionDate;
extern TDateTime DataFileTime;
extern QString DataUserName;
extern Integer MaintenanceMode;  // 9 when started with the maintenance switch
extern bool SetupSwitchMode;

// Base currency read from "RESOURCE.BTF".
extern QString BaseMTypeKey;
extern QString BaseMTypeSymbol;
extern Integer BaseMTypeDecimals;

// Settings of the open data set ([SYSTEM] of its settings file).
extern Integer DispUnit;         // display-unit number 1..6 of the viewers
extern uint8_t TotalMode;        // summary columns: 1, 2, 4, 8, 16, 32
extern Integer FontSize;
extern Integer FldLength;
extern Integer BaseNameSize;
extern Integer AccGridHeight;
extern Integer DiaryFontSize;
extern bool BtnCaption;
extern Integer ViewLineMode;
extern Integer RokuyoMode;
extern Integer BudActMode;
extern Integer AccSTypeMode;
extern TColor MinusColor;
extern bool RateMsg;
extern Integer TaxRate;
extern Integer TaxMode;
extern Integer DecimalMode;
extern Integer NotesOrder;
extern Integer ClassOrder;
extern QString CashAccStr;
extern Integer StartMonthOfYear;
extern Integer StartDayOfMonth;
extern Integer StartDayOfWeek;
extern QString MonthOfStartDay;
extern TDateTime ViewDate;
extern TDateTime CurMonthStart;
extern TDateTime CurYearStart;
extern TDateTime ViewerLimitDate;

// Grid metrics (CalcGridMetrics).
extern Integer CharWidth;
extern Integer CharHeight;
extern Integer RowHeight;
extern Integer Level0RowHeight;
extern Integer Level1RowHeight;
extern Integer RegisterRowHeight;
extern Integer ValueColWidth;
extern Integer RatioColWidth;
extern Integer NameColWidth;
extern Integer BoldCharWidth;
extern Integer BoldCharHeight;
extern Integer CharWidth10;     // the digit "9" of the grid font at 10 points
extern Integer CharHeight10;
extern QString GridFontName;    // "ＭＳ ゴシック"

extern TSchemeColors SchemeColors;
extern std::array<TColor, 8> GraphColors;
extern bool RateMsgPending;
extern TDateTime SystemStartDate;
extern std::vector<TMRatePeriod> MRateCache;
extern std::vector<TBRatePeriod> BRateCache;
extern std::array<TFieldInfo, 3> InvFieldInfo;

// Main window, viewers and register.
extern TFrameType FrameType;
extern TViewType ViewType;
extern Integer ColSize;
extern Integer ColSizeS;
extern TActualMode BudgetMode;
extern Integer ActualListType;
extern bool ViewReshowNeeded;
extern bool ViewRecalcNeeded;
extern bool RegisterReading;
extern bool LineCutRunning;
extern bool TerminateAtStart;
extern QString MainFormBounds;  // left, top, width, height joined by ","

// Viewer matrices: row-major, cell (row, col) at col + row * width.
extern std::vector<Currency> AccViewValues;
extern std::vector<Currency> CatViewValues;
extern std::vector<Currency> BudViewValues;
extern std::vector<Currency> AccGraphValues;
extern std::vector<Currency> AccStartValues;
extern Integer MatrixColSize;
extern Integer AccGraphMatrixSize;
extern std::vector<Integer> AccIndexList;
extern std::vector<Integer> CatIndexList;
constexpr int kColDatesCount = 485;
extern std::array<TDateTime, kColDatesCount> ColDates;
extern std::array<QString, kColDatesCount> DiaryTitles;
extern std::array<Integer, 4> AccHeadRows;
extern std::array<Integer, 5> CatHeadRows;
extern Integer AccSectionCount;  // 3
extern Integer CatSectionCount;  // 4
extern bool FirstResize;

extern TUndoInfo UndoInfo;
extern TLineClip LineClip;

// ---------------------------------------------------------------------------------------------
// Undo buffer and line clipboard

void ClearUndoInfo();
void GetUndoInfo(QString& Name, QString& Text, Integer& Col, Integer& Row);
void SetUndoInfo(const QString& Name, const QString& Text, Integer Col, Integer Row);
void ClearLineClip();
void GetLineClip(QString& Name, QString& Text);
void SetLineClip(const QString& Name, const QString& Text);

// Builds UserPath and TempDBPath from RootPath, records UserPath in the registry, creates the
// per-user folder tree and empties the start-of-run logs. Returns false when the per-user folders
// could not all be made.
bool MakeUserFolders();

// ---------------------------------------------------------------------------------------------
// Start-up initialization

namespace nk {

// The picture ResourcePath + name (found regardless of case), transparent where a pixel has the
// colour of the bottom-left one; an empty image when the file is missing or unreadable.
QImage LoadResourceBmp(const QString& name);

enum class TypeDefStart {
  NotLaunched,  // the first argument is not "/ORVIK": nothing built, the program must end
  SetupSwitch,  // a set-up switch ("/ROOTPATH...", "/UNINSTALL"): only the program folders set
  Ready,        // everything built
};

// Runs the start-up initialization once; arguments[0] is the program, as in argv. Needs a
// QGuiApplication for the images and the font measurements.
TypeDefStart InitializeTypeDef(const QStringList& arguments);
// Frees what the initialization built and empties the unit's texts and arrays.
void FinalizeTypeDef();

// The arguments given to InitializeTypeDef (argv form, [0] the program); LoadDataFileList reads
// them. Tests may set them directly.
const QStringList& ProgramArguments();
void SetProgramArguments(const QStringList& arguments);

// Hooks that later layers fill before InitializeTypeDef: the controls create the shared pop-up
// calculator and calendars (and set CalcPopup, CalendarPopup, MonthPopup).
using StartupHook = void (*)();
void SetStartupPopupCreator(StartupHook create);

// Name of the user and host as the initialization derives them (exposed for tests): an empty name
// becomes "Default"; both are cut to 128 characters.
QString LoginUserNameFrom(const QString& systemName);
QString ComputerNameFrom(const QString& hostName);

// RootPath resolution, steps in order: the registry value, [SYSTEM] RootPath of SYSTEM.BTF, the
// fallback folder; a final "/" is added; a folder that cannot be created falls back.
QString ResolveRootPath();
// The fallback root: $HOME + "/ORVIK/" (this platform has no drive of the program to put it on).
QString FallbackRootPath();

// The user's login name as the system knows it (empty when it cannot say).
QString SystemUserName();
// Folder of the running program (NK_ROOT_PATH when set), with a final "/".
QString RunningProgramFolder();
// UserPath and TempDBPath from RootPath and LoginUserName (NK_USER_PATH, when set, is
// UserPath); nothing is created.
void SetUserPaths();

// Reads the base currency from ResourcePath + "RESOURCE.BTF".
void ReadBaseMType();

// The eight fill colours of graph series (palette-relative RGB), as GraphColors starts; the
// report and graph libraries fill their copy from here too.
std::array<TColor, 8> DefaultGraphColors();

// The registry key of the program below HKEY_CURRENT_USER.
QString ProgramRegistryKey();  // "\SOFTWARE\ORVIK\ノカル６"

}  // namespace nk
