#pragma once
// The record tables: one class per kind of table, each a TBTree that fixes the table's file name,
// record size, record layout and key layout, and offers the record's fields as typed accessors
// over the current-record buffer.
//
// Field types inside a record (no gaps but the Dummy1 fillers; every number lies on its natural
// alignment, so the structs below need no packing and static_asserts pin every offset):
//   char[n]      text in CP932, NUL-terminated, at most n-1 bytes
//   char16_t[n]  text in UTF-16LE, NUL-terminated, at most n-1 code units
//   Currency     int64 little-endian, the amount x 10000
//   double       8-byte IEEE value;  Integer  int32 little-endian
//
// Accessor rule, the same for every field: reading is allowed while browsing or editing, writing
// while editing or appending. In any other cursor state the accessor shows "DataState is ..."
// (ShowDataStateError) and returns an empty text or 0, or leaves the field as it was. A written
// text is cut to the field at a character boundary (never half a double-byte character, never
// half a surrogate pair) and ends with a NUL; the bytes after that NUL keep what they held.
//
// Key layouts (KeyPos, KeyLen per index):
//   Actual   96  (0,14) date+order     (14,12) line number
//   Budget   48  (0,11) month+order    (11,8)  budget number
//   Loan     80  (0,12)
//   Trade   136  (0,16) brand+date     (16,12) line number
//   Notes   280  (0,14) code+order     (14,14) code+number
//   MRate    24  (0,12)                BRate  24  (0,15)
//   Diary   184  (0,16)                Viewer 32  (0,19)
//   Calc     40  (0,11)                SRate  24  (0,10)
//   InvestA 192  (0,37)                InvestB (and any other kind) 192  (6,31)
//   NotesOLD 160 as Notes              DiaryOLD 104  (0,16)
//   ReportTable1 32  (0,19)
#include <QString>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Currency.h"
#include "store/BTree2.h"
#include "store/TypeDef.h"

static_assert(std::endian::native == std::endian::little, "record numbers are stored little-endian");

// ---------------------------------------------------------------------------------------------
// Record layouts

struct TActRec {
  char JKey[27];      // date "yyyy/mm/dd" + order (4) + line number (12)
  char JAccNo[9];     // account code (8)
  char JCatNo[9];     // category or counter-account code (8)
  char JActType[8];   // line flags (7 characters)
  char JPayDate[11];  // payment date "yyyy/mm/dd", empty when none
  char JNotNo[7];     // memo number (6)
  char JGrpNo[7];     // group number (6)
  char Dummy1[2];     // filler
  Currency JAValue;   // amount on the account side
  Currency JCValue;   // amount on the counter side
};

struct TBudRec {
  char BKey[20];    // month "yyyy/mm" + order (4) + budget number (8)
  char BCatNo[9];   // category code (8)
  char BNotNo[7];   // memo number (6)
  char Dummy1[4];   // filler
  Currency BValue;  // budget amount
};

struct TLoanRec {
  char LKey[13];      // loan account code (8) + row number (4)
  char LDate[11];     // repayment date "yyyy/mm/dd"
  char LAccNo[9];     // repayment account code
  char LNotNo[7];     // memo number
  char LGrpNo[7];     // group number
  char Dummy1[1];     // filler
  Integer LType;      // row type
  Integer LCount;     // repayment count
  double LRate;       // yearly interest rate in percent
  Currency PayValue;  // principal
  Currency Interest;  // interest
};

struct TTradeRec {
  char RKey[29];     // trade brand key (6) + date (10) + line number (12)
  char RAccNo[9];    // account code
  char RCatNo[9];    // counter code
  char RTrade[3];    // two-digit trade code
  char RActNo[13];   // line number of the position a closing trade settles
  char RNotNo[7];    // memo number
  char RGrpNo[7];    // group number
  char Dummy1[3];    // filler
  double RBCount;    // quantity
  double RBBRate;    // unit price
  Currency RIValue;  // trade amount
  Currency RBValue;  // amount at the unit price
  Currency RICost1;  // costs
  Currency RICost2;
  Currency RICost3;
};

struct TNotesRec {
  char NKey[29];         // code (8) + order (6) + code (8) + number (6)
  char Dummy1[1];        // filler
  char16_t NNotes[121];  // memo or group text, up to 120 UTF-16 units
  Integer NType;         // entry type
  Integer NCount;        // use count
};

struct TMRateRec {
  char MKey[13];   // currency key (2) + date (10)
  char Dummy1[3];  // filler
  double MRate;    // rate
};

struct TBRateRec {
  char BKey[16];  // brand key (5) + date (10)
  double BRate;   // price
};

struct TDiaryRec {
  char DKey[17];        // date (10) + line number (4) + piece number (2)
  char Dummy1[1];       // filler
  char16_t DLine[81];   // up to 80 UTF-16 units of one diary line
  Integer DColor;       // write generation of the piece (see viewers/DataDiary.cpp)
};

struct TViewRec {
  char VKey[20];    // entry kind (1) + date (10) + code (8)
  char Dummy1[4];   // filler
  Currency VValue;  // total
};

struct TLCalcRec {
  char Key[12];       // row key (11)
  char Dummy1[4];     // filler
  double Rate;        // interest rate
  Currency PayValue;  // principal
  Currency Interest;  // interest
};

struct TInvRec {
  char IKey[38];      // sort key (37)
  char IAccNo[9];     // account code
  char IBAccNo[9];    // brand-holding account code
  char IBrand[6];     // brand key
  char ITrade[3];     // two-digit trade code
  char IRActNo[13];   // line number of the position closed
  char Dummy1[2];     // filler
  double IBCount;     // quantity traded
  double IBBRate;     // unit price
  Currency IIValue;   // trade amount
  Currency IBValue;   // amount at the unit price
  Currency IICost;    // costs of the trade
  Currency IBCost;    // costs carried by the position
  double ISCount;     // quantity held
  Currency ISValue;   // value held
  Currency ISValueA;
  Currency ISValueB;
  double ISBRate;     // price of the holding
  double ISBRateA;
  double ISBRateB;
  double IPCount;     // quantity of the position
};

struct TSRateRec {
  char SKey[11];   // date "yyyy/mm/dd"
  char Dummy1[5];  // filler
  double SRate;    // rate
};

struct TNotesOLDRec {
  char NKey[29];     // as TNotesRec
  char NNotes[121];  // memo text in CP932
  char Dummy1[2];    // filler
  Integer NType;
  Integer NCount;
};

// The report library's work table: one amount per key.
struct TReportRec1 {
  char Key[20];     // key text, at most 19 bytes
  char Dummy1[4];   // filler
  Currency PValue;  // amount
};

struct TDiaryOLDRec {
  char DKey[17];   // as TDiaryRec
  char DLine[81];  // diary line in CP932
  char Dummy1[2];  // filler
  Integer DColor;  // no accessor
};

#define NK_CHECK_LAYOUT(Rec, Size, Field, Offset) \
  static_assert(sizeof(Rec) == (Size) && offsetof(Rec, Field) == (Offset), #Rec " layout")
NK_CHECK_LAYOUT(TActRec, 96, JAValue, 80);
static_assert(offsetof(TActRec, JGrpNo) == 71 && offsetof(TActRec, JCValue) == 88);
NK_CHECK_LAYOUT(TBudRec, 48, BValue, 40);
NK_CHECK_LAYOUT(TLoanRec, 80, LType, 48);
static_assert(offsetof(TLoanRec, LRate) == 56 && offsetof(TLoanRec, Interest) == 72);
NK_CHECK_LAYOUT(TTradeRec, 136, RBCount, 80);
static_assert(offsetof(TTradeRec, RGrpNo) == 70 && offsetof(TTradeRec, RICost3) == 128);
NK_CHECK_LAYOUT(TNotesRec, 280, NNotes, 30);
static_assert(offsetof(TNotesRec, NType) == 272 && offsetof(TNotesRec, NCount) == 276);
NK_CHECK_LAYOUT(TMRateRec, 24, MRate, 16);
NK_CHECK_LAYOUT(TBRateRec, 24, BRate, 16);
NK_CHECK_LAYOUT(TDiaryRec, 184, DLine, 18);
static_assert(offsetof(TDiaryRec, DColor) == 180);
NK_CHECK_LAYOUT(TViewRec, 32, VValue, 24);
NK_CHECK_LAYOUT(TLCalcRec, 40, Rate, 16);
static_assert(offsetof(TLCalcRec, Interest) == 32);
NK_CHECK_LAYOUT(TInvRec, 192, IBCount, 80);
static_assert(offsetof(TInvRec, IRActNo) == 65 && offsetof(TInvRec, IPCount) == 184);
NK_CHECK_LAYOUT(TSRateRec, 24, SRate, 16);
NK_CHECK_LAYOUT(TNotesOLDRec, 160, NType, 152);
static_assert(offsetof(TNotesOLDRec, NNotes) == 29);
NK_CHECK_LAYOUT(TDiaryOLDRec, 104, DColor, 100);
NK_CHECK_LAYOUT(TReportRec1, 32, PValue, 24);
#undef NK_CHECK_LAYOUT

// Shows "DataState is Inactive|Browse|Edit|Append" in a box with only an OK button, captioned
// with the running program's path. Raises nothing.
void ShowDataStateError(TDataState State);

namespace nk {

// The state rules of the accessors: true when the field may be read (written) now; otherwise
// ShowDataStateError has been shown. Also false, without a box, when the field lies beyond the
// open file's records (only possible when the table was opened past the record class).
bool CanReadField(const TBTree& table, size_t offset, size_t width);
bool CanWriteField(const TBTree& table, size_t offset, size_t width);

QString GetAnsiField(const TBTree& table, size_t offset, size_t width);
void SetAnsiField(TBTree& table, size_t offset, size_t width, const QString& value);
QString GetWideField(const TBTree& table, size_t offset, size_t units);
void SetWideField(TBTree& table, size_t offset, size_t units, const QString& value);

// Integer, double and Currency fields: the bytes as they lie in the record.
template <typename T>
T GetNumberField(const TBTree& table, size_t offset) {
  T value{};
  if (CanReadField(table, offset, sizeof(T))) std::memcpy(&value, table.RecordPointer() + offset, sizeof(T));
  return value;
}
template <typename T>
void SetNumberField(TBTree& table, size_t offset, T value) {
  if (CanWriteField(table, offset, sizeof(T))) std::memcpy(table.RecordPointer() + offset, &value, sizeof(T));
}

// What every record table shares: the name and size fixed at creation, the key layout, and the
// opening that hands out the typed record pointer.
class TRecordTableBase : public TBTree {
 public:
  TRecordTableBase(QObject* AOwner, const QString& Path, const QString& Name, int Size);

  // Sets the record size again and creates the table's files, empty, with the class's keys.
  void CreateTable();
  // Replaces the stored key layout by the class's, packs the data file and rebuilds every index.
  void CreateIndex();

  // What a file of this class holds: its record size and its key layout (index count, then
  // KeyPos, KeyLen per index), for checks of a file before it is read as this class.
  int ClassRecordSize() const { return FRecSize; }
  std::vector<int> ClassKeyLayout() const { return KeyLayout(); }

  // What the stored records of a data set's table look like, for the same checks.
  struct KeyRule {
    // The first key field (at offset 0) character by character, its NUL right after the last:
    // '9' an ASCII digit, 'd' a character of a date (a digit or ASCII punctuation), 'x' any byte
    // but NUL. Null: the form is not checked.
    const char* form = nullptr;
    // The index whose key names one record for its lifetime (no two live records share it); 0: none.
    int uniqueIndex = 0;
  };
  KeyRule ClassKeyRule() const { return StoredKeyRule(); }

 protected:
  virtual std::vector<int> KeyLayout() const = 0;  // index count, then KeyPos, KeyLen per index
  virtual KeyRule StoredKeyRule() const { return {}; }  // work tables: no rule
  // Nothing when TableName is empty (returns nullptr, and the caller keeps its pRec); otherwise
  // closes the table when open (posting a pending edit), then opens it on Index. A data file
  // whose records are shorter than this class's raises EStructureError: the accessors and pRec
  // would run past the record buffer.
  char* OpenRecords(int Index);

 private:
  int FRecSize;  // record size of the class
};

template <typename Rec>
class TRecordTable : public TRecordTableBase {
 public:
  TRecordTable(QObject* AOwner, const QString& Path, const QString& Name)
      : TRecordTableBase(AOwner, Path, Name, static_cast<int>(sizeof(Rec))) {}

  Rec* pRec = nullptr;  // the current record, set by Open; valid until Close

  void Open(int Index) {
    if (char* buffer = OpenRecords(Index)) pRec = reinterpret_cast<Rec*>(buffer);
  }
};

}  // namespace nk

// Accessor pairs: Name() reads the field, SetName(v) writes it.
#define NK_ANSI_FIELD(Rec, Name)                                                                         \
  QString Name() const { return nk::GetAnsiField(*this, offsetof(Rec, Name), sizeof(Rec::Name)); }      \
  void Set##Name(const QString& Value) { nk::SetAnsiField(*this, offsetof(Rec, Name), sizeof(Rec::Name), Value); }
#define NK_WIDE_FIELD(Rec, Name)                                                                         \
  QString Name() const { return nk::GetWideField(*this, offsetof(Rec, Name), sizeof(Rec::Name) / 2); }  \
  void Set##Name(const QString& Value) {                                                                 \
    nk::SetWideField(*this, offsetof(Rec, Name), sizeof(Rec::Name) / 2, Value);                          \
  }
#define NK_NUMBER_FIELD(Rec, Type, Name)                                                           \
  Type Name() const { return nk::GetNumberField<Type>(*this, offsetof(Rec, Name)); }               \
  void Set##Name(Type Value) { nk::SetNumberField<Type>(*this, offsetof(Rec, Name), Value); }

// ---------------------------------------------------------------------------------------------
// The tables. Path is a folder ending in "/"; the table name is Path + the table's word.

// "Actual": the journal.
class TActualTable : public nk::TRecordTable<TActRec> {
 public:
  TActualTable(QObject* AOwner, const QString& Path) : TRecordTable(AOwner, Path, QStringLiteral("Actual")) {}
  NK_ANSI_FIELD(TActRec, JKey)
  NK_ANSI_FIELD(TActRec, JAccNo)
  NK_ANSI_FIELD(TActRec, JCatNo)
  NK_ANSI_FIELD(TActRec, JActType)
  NK_ANSI_FIELD(TActRec, JPayDate)
  NK_ANSI_FIELD(TActRec, JNotNo)
  NK_ANSI_FIELD(TActRec, JGrpNo)
  NK_NUMBER_FIELD(TActRec, Currency, JAValue)
  NK_NUMBER_FIELD(TActRec, Currency, JCValue)

 protected:
  std::vector<int> KeyLayout() const override { return {2, 0, 14, 14, 12}; }
  // date, order, line number; the line number names the line
  KeyRule StoredKeyRule() const override { return {"dddddddddd9999999999999999", 2}; }
};

// "Budget": budget lines.
class TBudgetTable : public nk::TRecordTable<TBudRec> {
 public:
  TBudgetTable(QObject* AOwner, const QString& Path) : TRecordTable(AOwner, Path, QStringLiteral("Budget")) {}
  NK_ANSI_FIELD(TBudRec, BKey)
  NK_ANSI_FIELD(TBudRec, BCatNo)
  NK_ANSI_FIELD(TBudRec, BNotNo)
  NK_NUMBER_FIELD(TBudRec, Currency, BValue)

 protected:
  std::vector<int> KeyLayout() const override { return {2, 0, 11, 11, 8}; }
  // month, order, budget number; the budget number names the line
  KeyRule StoredKeyRule() const override { return {"ddddddd999999999999", 2}; }
};

// "Loan": loan repayment lines.
class TLoanTable : public nk::TRecordTable<TLoanRec> {
 public:
  TLoanTable(QObject* AOwner, const QString& Path) : TRecordTable(AOwner, Path, QStringLiteral("Loan")) {}
  NK_ANSI_FIELD(TLoanRec, LKey)
  NK_ANSI_FIELD(TLoanRec, LDate)
  NK_ANSI_FIELD(TLoanRec, LAccNo)
  NK_ANSI_FIELD(TLoanRec, LNotNo)
  NK_ANSI_FIELD(TLoanRec, LGrpNo)
  NK_NUMBER_FIELD(TLoanRec, Integer, LType)
  NK_NUMBER_FIELD(TLoanRec, Integer, LCount)
  NK_NUMBER_FIELD(TLoanRec, double, LRate)
  NK_NUMBER_FIELD(TLoanRec, Currency, PayValue)
  NK_NUMBER_FIELD(TLoanRec, Currency, Interest)

 protected:
  std::vector<int> KeyLayout() const override { return {1, 0, 12}; }
  // loan account and row
  KeyRule StoredKeyRule() const override { return {"xxxxxxxxxxxx", 1}; }
};

// "Trade": securities trades.
class TTradeTable : public nk::TRecordTable<TTradeRec> {
 public:
  TTradeTable(QObject* AOwner, const QString& Path) : TRecordTable(AOwner, Path, QStringLiteral("Trade")) {}
  NK_ANSI_FIELD(TTradeRec, RKey)
  NK_ANSI_FIELD(TTradeRec, RAccNo)
  NK_ANSI_FIELD(TTradeRec, RCatNo)
  NK_ANSI_FIELD(TTradeRec, RTrade)
  NK_ANSI_FIELD(TTradeRec, RActNo)
  NK_ANSI_FIELD(TTradeRec, RNotNo)
  NK_ANSI_FIELD(TTradeRec, RGrpNo)
  NK_NUMBER_FIELD(TTradeRec, double, RBCount)
  NK_NUMBER_FIELD(TTradeRec, double, RBBRate)
  NK_NUMBER_FIELD(TTradeRec, Currency, RIValue)
  NK_NUMBER_FIELD(TTradeRec, Currency, RBValue)
  NK_NUMBER_FIELD(TTradeRec, Currency, RICost1)
  NK_NUMBER_FIELD(TTradeRec, Currency, RICost2)
  NK_NUMBER_FIELD(TTradeRec, Currency, RICost3)

 protected:
  std::vector<int> KeyLayout() const override { return {2, 0, 16, 16, 12}; }
};

// "Notes": memo and group texts.
class TNotesTable : public nk::TRecordTable<TNotesRec> {
 public:
  TNotesTable(QObject* AOwner, const QString& Path) : TRecordTable(AOwner, Path, QStringLiteral("Notes")) {}
  NK_ANSI_FIELD(TNotesRec, NKey)
  NK_WIDE_FIELD(TNotesRec, NNotes)
  NK_NUMBER_FIELD(TNotesRec, Integer, NType)
  NK_NUMBER_FIELD(TNotesRec, Integer, NCount)

 protected:
  std::vector<int> KeyLayout() const override { return {2, 0, 14, 14, 14}; }
  // code and number name a memo or group
  KeyRule StoredKeyRule() const override { return {nullptr, 2}; }
};

// "MRate": currency rates.
class TMRateTable : public nk::TRecordTable<TMRateRec> {
 public:
  TMRateTable(QObject* AOwner, const QString& Path) : TRecordTable(AOwner, Path, QStringLiteral("MRate")) {}
  NK_ANSI_FIELD(TMRateRec, MKey)
  NK_NUMBER_FIELD(TMRateRec, double, MRate)

 protected:
  std::vector<int> KeyLayout() const override { return {1, 0, 12}; }
  // currency key and date: one rate a day
  KeyRule StoredKeyRule() const override { return {"xxdddddddddd", 1}; }
};

// "BRate": brand prices.
class TBRateTable : public nk::TRecordTable<TBRateRec> {
 public:
  TBRateTable(QObject* AOwner, const QString& Path) : TRecordTable(AOwner, Path, QStringLiteral("BRate")) {}
  NK_ANSI_FIELD(TBRateRec, BKey)
  NK_NUMBER_FIELD(TBRateRec, double, BRate)

 protected:
  std::vector<int> KeyLayout() const override { return {1, 0, 15}; }
  // brand key and date: one price a day
  KeyRule StoredKeyRule() const override { return {"xxxxxdddddddddd", 1}; }
};

// "Diary": diary lines, one record per piece of a line.
class TDiaryTable : public nk::TRecordTable<TDiaryRec> {
 public:
  TDiaryTable(QObject* AOwner, const QString& Path) : TRecordTable(AOwner, Path, QStringLiteral("Diary")) {}
  NK_ANSI_FIELD(TDiaryRec, DKey)
  NK_WIDE_FIELD(TDiaryRec, DLine)
  NK_NUMBER_FIELD(TDiaryRec, Integer, DColor)

 protected:
  std::vector<int> KeyLayout() const override { return {1, 0, 16}; }
};

// "Viewer": dated totals and monthly carries behind the money viewer.
class TViewerTable : public nk::TRecordTable<TViewRec> {
 public:
  TViewerTable(QObject* AOwner, const QString& Path) : TRecordTable(AOwner, Path, QStringLiteral("Viewer")) {}
  NK_ANSI_FIELD(TViewRec, VKey)
  NK_NUMBER_FIELD(TViewRec, Currency, VValue)

 protected:
  std::vector<int> KeyLayout() const override { return {1, 0, 19}; }
  // one total a key
  KeyRule StoredKeyRule() const override { return {nullptr, 1}; }
};

// "Calc": the loan calculation work table.
class TLCalcTable : public nk::TRecordTable<TLCalcRec> {
 public:
  TLCalcTable(QObject* AOwner, const QString& Path) : TRecordTable(AOwner, Path, QStringLiteral("Calc")) {}
  NK_ANSI_FIELD(TLCalcRec, Key)
  NK_NUMBER_FIELD(TLCalcRec, double, Rate)
  NK_NUMBER_FIELD(TLCalcRec, Currency, PayValue)
  NK_NUMBER_FIELD(TLCalcRec, Currency, Interest)

 protected:
  std::vector<int> KeyLayout() const override { return {1, 0, 11}; }
};

// "Invest" + kind: the investment analysis work tables ('A' and 'B'). Kind 'A' is keyed over the
// whole key field, any other kind over its bytes 6..36.
class TInvestTable : public nk::TRecordTable<TInvRec> {
 public:
  TInvestTable(QObject* AOwner, const QString& Path, char PType)
      : TRecordTable(AOwner, Path, QStringLiteral("Invest") + QLatin1Char(PType)), FInvType(PType) {}
  char InvType() const { return FInvType; }
  NK_ANSI_FIELD(TInvRec, IKey)
  NK_ANSI_FIELD(TInvRec, IAccNo)
  NK_ANSI_FIELD(TInvRec, IBAccNo)
  NK_ANSI_FIELD(TInvRec, IBrand)
  NK_ANSI_FIELD(TInvRec, ITrade)
  NK_ANSI_FIELD(TInvRec, IRActNo)
  NK_NUMBER_FIELD(TInvRec, double, IBCount)
  NK_NUMBER_FIELD(TInvRec, double, IBBRate)
  NK_NUMBER_FIELD(TInvRec, Currency, IIValue)
  NK_NUMBER_FIELD(TInvRec, Currency, IBValue)
  NK_NUMBER_FIELD(TInvRec, Currency, IICost)
  NK_NUMBER_FIELD(TInvRec, Currency, IBCost)
  NK_NUMBER_FIELD(TInvRec, double, ISCount)
  NK_NUMBER_FIELD(TInvRec, Currency, ISValue)
  NK_NUMBER_FIELD(TInvRec, Currency, ISValueA)
  NK_NUMBER_FIELD(TInvRec, Currency, ISValueB)
  NK_NUMBER_FIELD(TInvRec, double, ISBRate)
  NK_NUMBER_FIELD(TInvRec, double, ISBRateA)
  NK_NUMBER_FIELD(TInvRec, double, ISBRateB)
  NK_NUMBER_FIELD(TInvRec, double, IPCount)

 protected:
  std::vector<int> KeyLayout() const override {
    if (FInvType == 'A') return {1, 0, 37};
    return {1, 6, 31};
  }

 private:
  char FInvType;  // table kind, the last letter of the table name
};

// "SRate": the rate work table.
class TSRateTable : public nk::TRecordTable<TSRateRec> {
 public:
  TSRateTable(QObject* AOwner, const QString& Path) : TRecordTable(AOwner, Path, QStringLiteral("SRate")) {}
  NK_ANSI_FIELD(TSRateRec, SKey)
  NK_NUMBER_FIELD(TSRateRec, double, SRate)

 protected:
  std::vector<int> KeyLayout() const override { return {1, 0, 10}; }
};

// "NotesOLD": the memo table of the previous data version, read when such a data set is upgraded.
class TNotesOLDTable : public nk::TRecordTable<TNotesOLDRec> {
 public:
  TNotesOLDTable(QObject* AOwner, const QString& Path) : TRecordTable(AOwner, Path, QStringLiteral("NotesOLD")) {}
  NK_ANSI_FIELD(TNotesOLDRec, NKey)
  NK_ANSI_FIELD(TNotesOLDRec, NNotes)
  NK_NUMBER_FIELD(TNotesOLDRec, Integer, NType)
  NK_NUMBER_FIELD(TNotesOLDRec, Integer, NCount)

 protected:
  std::vector<int> KeyLayout() const override { return {2, 0, 14, 14, 14}; }
  // as the memos
  KeyRule StoredKeyRule() const override { return {nullptr, 2}; }
};

// "DiaryOLD": the diary table of the previous data version.
class TDiaryOLDTable : public nk::TRecordTable<TDiaryOLDRec> {
 public:
  TDiaryOLDTable(QObject* AOwner, const QString& Path) : TRecordTable(AOwner, Path, QStringLiteral("DiaryOLD")) {}
  NK_ANSI_FIELD(TDiaryOLDRec, DKey)
  NK_ANSI_FIELD(TDiaryOLDRec, DLine)

 protected:
  std::vector<int> KeyLayout() const override { return {1, 0, 16}; }
};

// "ReportTable1": the report library's work table, in UserPath + "Temp/";
// rows are appended and read by key, equal keys in the order they were appended.
class TReportTable1 : public nk::TRecordTable<TReportRec1> {
 public:
  TReportTable1(QObject* AOwner, const QString& Path) : TRecordTable(AOwner, Path, QStringLiteral("ReportTable1")) {}
  NK_ANSI_FIELD(TReportRec1, Key)
  NK_NUMBER_FIELD(TReportRec1, Currency, PValue)

 protected:
  std::vector<int> KeyLayout() const override { return {1, 0, 19}; }
};

#undef NK_ANSI_FIELD
#undef NK_WIDE_FIELD
#undef NK_NUMBER_FIELD
