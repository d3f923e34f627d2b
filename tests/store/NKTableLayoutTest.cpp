// Every field of every record table, written through its accessor, lands at its byte offset in
// the data file in its stored form, and reads back unchanged; every table has its file name,
// record size and key layout. Offsets and widths below are the file format, written out by hand
// rather than taken from the record structs.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "store/NKTable.h"
#include "tests/common/TestSupport.h"

namespace {

// The stored form of a field. It decides which accessor pair of a FieldCase is used, which test
// value is written and which bytes are expected.
enum class Kind { Ansi, Wide, Int, Dbl, Cur };

// One field of a table class T. Only the getter and setter that match kind are set and the others
// stay null, so the pair must be chosen through kind. Member pointers let one list drive the
// writing, the byte check and the reading back.
template <typename T>
struct FieldCase {
  const char* name;
  int offset;
  // The terminator counts too: the 242 bytes of NNotes hold 120 UTF-16 units and a two-byte NUL.
  int width;  // bytes in the record
  Kind kind;
  QString (T::*getText)() const = nullptr;
  void (T::*setText)(const QString&) = nullptr;
  Integer (T::*getInt)() const = nullptr;
  void (T::*setInt)(Integer) = nullptr;
  double (T::*getDbl)() const = nullptr;
  void (T::*setDbl)(double) = nullptr;
  Currency (T::*getCur)() const = nullptr;
  void (T::*setCur)(Currency) = nullptr;
};

// Ansi and Wide accessors have the same signature, so the kind cannot be deduced and is passed in.
template <typename T>
FieldCase<T> TextField(const char* n, int off, int w, Kind k, QString (T::*g)() const, void (T::*s)(const QString&)) {
  FieldCase<T> c{n, off, w, k};
  c.getText = g;
  c.setText = s;
  return c;
}
// The accessor's type picks one of three overloads and with it the kind and width: 4 bytes for
// Integer, 8 for double and Currency. Getter and setter must agree on the type, or no overload
// fits.
template <typename T>
FieldCase<T> Num(const char* n, int off, Integer (T::*g)() const, void (T::*s)(Integer)) {
  FieldCase<T> c{n, off, 4, Kind::Int};
  c.getInt = g;
  c.setInt = s;
  return c;
}
template <typename T>
FieldCase<T> Num(const char* n, int off, double (T::*g)() const, void (T::*s)(double)) {
  FieldCase<T> c{n, off, 8, Kind::Dbl};
  c.getDbl = g;
  c.setDbl = s;
  return c;
}
template <typename T>
FieldCase<T> Num(const char* n, int off, Currency (T::*g)() const, void (T::*s)(Currency)) {
  FieldCase<T> c{n, off, 8, Kind::Cur};
  c.getCur = g;
  c.setCur = s;
  return c;
}

// One name yields the getter, the setter with "Set" in front and the label in failure messages:
// JKey stands for JKey, SetJKey and "JKey".
#define ANSI(T, Name, Off, W) TextField(#Name, Off, W, Kind::Ansi, &T::Name, &T::Set##Name)
#define WIDE(T, Name, Off, W) TextField(#Name, Off, W, Kind::Wide, &T::Name, &T::Set##Name)
#define NUM(T, Name, Off) Num(#Name, Off, &T::Name, &T::Set##Name)

// A filler or a field without accessor: {offset, width}.
struct Gap {
  // Gaps take part only in the tiling check; their bytes in the file are not compared.
  int offset;
  int width;
};

// Distinct values per field, each filling its text field to the last byte before the NUL.
QString TextValue(Kind kind, int width, int i) {
  // For width 9 and i = 1 an Ansi text is "B1234567", eight characters that leave one byte for the
  // NUL. In the hiragana neither byte of a unit is zero, so a lost or swapped byte shows.
  QString s;
  if (kind == Kind::Ansi) {
    s.append(QChar(u'A' + i % 26));
    while (s.size() < width - 1) s.append(QChar(char16_t(u'0' + s.size() % 10)));
  } else {
    while (s.size() < width / 2 - 1) s.append(QChar(char16_t(0x3041 + (i + s.size()) % 80)));  // hiragana
  }
  return s;
}
// Negative, so that the sign reaches the top byte: i = 0 gives -1000003, stored as BD BD F0 FF.
Integer IntValue(int i) { return -1000003 * (i + 1); }
// Needs the full precision of a double: 1000000.1 passed through a float would come back as
// 1000000.125.
double DblValue(int i) { return 1e6 + 0.1 * (i + 1); }
// The raw value counts ten-thousandths, so i = 0 is -123456789.0123. It needs more than 32 bits,
// which would expose a cut to four bytes.
Currency CurValue(int i) { return Currency::FromRaw(-int64_t(i + 1) * 1234567890123LL); }

// Shifts make the result independent of the host's byte order: 0x3041 in two bytes gives 41 30.
QByteArray LittleEndian(uint64_t v, int bytes) {
  QByteArray out;
  for (int k = 0; k < bytes; ++k) out.append(char(uint8_t(v >> (8 * k))));
  return out;
}

// Builds the bytes from kind, width and i without asking the table. WriteField and ExpectRead must
// therefore get the same i for the same field.
template <typename T>
QByteArray ExpectedFieldBytes(const FieldCase<T>& c, int i) {
  switch (c.kind) {
    case Kind::Ansi:
      // Latin-1 is enough because the Ansi test values hold only capital letters and digits.
      return TextValue(c.kind, c.width, i).toLatin1() + QByteArray(1, '\0');
    case Kind::Wide: {
      QByteArray out;
      for (QChar ch : TextValue(c.kind, c.width, i)) out += LittleEndian(ch.unicode(), 2);
      return out + QByteArray(2, '\0');
    }
    case Kind::Int:
      return LittleEndian(uint32_t(IntValue(i)), 4);
    case Kind::Dbl:
      // Takes the bit pattern of the double; a plain conversion to an integer would drop the
      // fraction.
      return LittleEndian(std::bit_cast<uint64_t>(DblValue(i)), 8);
    case Kind::Cur:
      return LittleEndian(uint64_t(CurValue(i).raw), 8);
  }
  return {};
}

// The table must be appending or editing, since the setters refuse to write in any other state.
template <typename T>
void WriteField(T& t, const FieldCase<T>& c, int i) {
  switch (c.kind) {
    case Kind::Ansi:
    case Kind::Wide: (t.*c.setText)(TextValue(c.kind, c.width, i)); break;
    case Kind::Int: (t.*c.setInt)(IntValue(i)); break;
    case Kind::Dbl: (t.*c.setDbl)(DblValue(i)); break;
    case Kind::Cur: (t.*c.setCur)(CurValue(i)); break;
  }
}

template <typename T>
void ExpectRead(const T& t, const FieldCase<T>& c, int i) {
  switch (c.kind) {
    case Kind::Ansi:
    case Kind::Wide: EXPECT_EQ((t.*c.getText)(), TextValue(c.kind, c.width, i)) << c.name; break;
    case Kind::Int: EXPECT_EQ((t.*c.getInt)(), IntValue(i)) << c.name; break;
    // Exact equality is right here, because the same eight bytes must come back without any
    // arithmetic.
    case Kind::Dbl: EXPECT_EQ((t.*c.getDbl)(), DblValue(i)) << c.name; break;
    case Kind::Cur: EXPECT_EQ((t.*c.getCur)(), CurValue(i)) << c.name; break;
  }
}

// Names the folder after the running test, so tests do not meet each other's files; it must be
// called from inside a test. The slash at the end is needed because table names are formed as
// folder + word.
QString LayoutFolder() {
  return nktest::MakeScratchSubdir(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())) +
         QLatin1Char('/');
}

// Checks one table in a fixed order: the case list itself, the key layout of a new table, the raw
// bytes of one posted record, then the same record read through the accessors. keys holds the
// number of indexes followed by a position and a length for each.
template <typename T>
void CheckTable(T& t, const QString& folder, const QString& word, int recSize, const std::vector<int>& keys,
                const std::vector<Gap>& gaps, const std::vector<FieldCase<T>>& cases) {
  // Set up before the first table call, so a message box raised at any step is recorded and fails
  // the last check.
  nktest::ScopedMessageResponder responder;
  EXPECT_EQ(t.TableName(), folder + word);
  EXPECT_EQ(t.RecordSize(), recSize);

  // The fields and the gaps tile the record exactly: the case list itself has no width wrong.
  std::vector<Gap> spans = gaps;
  for (const auto& c : cases) spans.push_back({c.offset, c.width});
  // Once sorted, each span must start where the one before ended, so a hole or an overlap shows.
  // In Actual, JGrpNo ends at 71 + 7 = 78, the gap fills 78 and 79, and JAValue starts at 80.
  std::sort(spans.begin(), spans.end(), [](Gap a, Gap b) { return a.offset < b.offset; });
  int end = 0;
  for (Gap g : spans) {
    EXPECT_EQ(g.offset, end) << word.toStdString();
    end = g.offset + g.width;
  }
  EXPECT_EQ(end, recSize) << word.toStdString();

  t.CreateTable();
  t.Open(0);
  // Stops the test on a wrong count, because the loop below asks for each index by number.
  ASSERT_EQ(t.IndexCount(), keys[0]);
  for (int n = 1; n <= keys[0]; ++n) {
    // For {2, 0, 14, 14, 12}, index 2 reads keys[3] = 14 as its position and keys[4] = 12 as its
    // length.
    EXPECT_EQ(t.KeyPosition(n), keys[2 * n - 1]) << word.toStdString() << " index " << n;
    EXPECT_EQ(t.KeyLength(n), keys[2 * n]) << word.toStdString() << " index " << n;
  }
  t.Append();
  for (size_t i = 0; i < cases.size(); ++i) WriteField(t, cases[i], int(i));
  t.Post();
  // Closed before the file is read as plain bytes, so the check sees what the table left on disk.
  t.Close();

  const QByteArray file = nktest::ReadAllBytes(folder + word + ".BTF");
  // The record starts at byte 228 and one byte follows it, so Actual takes 228 + 96 + 1 = 325
  // bytes. A wrong size stops here, as the offsets below would mean nothing.
  ASSERT_EQ(file.size(), 228 + recSize + 1);
  const QByteArray record = file.mid(228, recSize);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(record.mid(cases[i].offset, cases[i].width).toHex(), ExpectedFieldBytes(cases[i], int(i)).toHex()) << cases[i].name;

  // Opened again so that the getters read the stored record, not the buffer the setters filled.
  t.Open(1);
  ASSERT_NE(t.pRec, nullptr);
  // The typed pointer and the byte pointer must address the same buffer, or the accessors and raw
  // access would see different records.
  EXPECT_EQ(reinterpret_cast<char*>(t.pRec), t.RecordPointer());
  EXPECT_EQ(t.RecordCount(), 1);
  for (size_t i = 0; i < cases.size(); ++i) ExpectRead(t, cases[i], int(i));
  t.Close();
  EXPECT_TRUE(responder.Shown().empty());
}

TEST(NKTableLayoutTest, Actual) {
  const QString dir = LayoutFolder();
  TActualTable t(nullptr, dir);
  using T = TActualTable;
  // Both keys lie inside JKey: bytes 0 to 13 and 14 to 25, with byte 26 left for its NUL.
  CheckTable<T>(t, dir, "Actual", 96, {2, 0, 14, 14, 12}, {{78, 2}},
                {ANSI(T, JKey, 0, 27), ANSI(T, JAccNo, 27, 9), ANSI(T, JCatNo, 36, 9), ANSI(T, JActType, 45, 8),
                 ANSI(T, JPayDate, 53, 11), ANSI(T, JNotNo, 64, 7), ANSI(T, JGrpNo, 71, 7), NUM(T, JAValue, 80),
                 NUM(T, JCValue, 88)});
}

TEST(NKTableLayoutTest, Budget) {
  const QString dir = LayoutFolder();
  TBudgetTable t(nullptr, dir);
  using T = TBudgetTable;
  // The four filler bytes after BNotNo put BValue at 40, a multiple of 8.
  CheckTable<T>(t, dir, "Budget", 48, {2, 0, 11, 11, 8}, {{36, 4}},
                {ANSI(T, BKey, 0, 20), ANSI(T, BCatNo, 20, 9), ANSI(T, BNotNo, 29, 7), NUM(T, BValue, 40)});
}

TEST(NKTableLayoutTest, Loan) {
  const QString dir = LayoutFolder();
  TLoanTable t(nullptr, dir);
  using T = TLoanTable;
  CheckTable<T>(t, dir, "Loan", 80, {1, 0, 12}, {{47, 1}},
                {ANSI(T, LKey, 0, 13), ANSI(T, LDate, 13, 11), ANSI(T, LAccNo, 24, 9), ANSI(T, LNotNo, 33, 7),
                 ANSI(T, LGrpNo, 40, 7), NUM(T, LType, 48), NUM(T, LCount, 52), NUM(T, LRate, 56),
                 NUM(T, PayValue, 64), NUM(T, Interest, 72)});
}

TEST(NKTableLayoutTest, Trade) {
  const QString dir = LayoutFolder();
  TTradeTable t(nullptr, dir);
  using T = TTradeTable;
  CheckTable<T>(t, dir, "Trade", 136, {2, 0, 16, 16, 12}, {{77, 3}},
                {ANSI(T, RKey, 0, 29), ANSI(T, RAccNo, 29, 9), ANSI(T, RCatNo, 38, 9), ANSI(T, RTrade, 47, 3),
                 ANSI(T, RActNo, 50, 13), ANSI(T, RNotNo, 63, 7), ANSI(T, RGrpNo, 70, 7), NUM(T, RBCount, 80),
                 NUM(T, RBBRate, 88), NUM(T, RIValue, 96), NUM(T, RBValue, 104), NUM(T, RICost1, 112),
                 NUM(T, RICost2, 120), NUM(T, RICost3, 128)});
}

TEST(NKTableLayoutTest, Notes) {
  const QString dir = LayoutFolder();
  TNotesTable t(nullptr, dir);
  using T = TNotesTable;
  // The filler byte at 29 brings the UTF-16 text to an even offset; its 242 bytes end at 272,
  // where NType starts.
  CheckTable<T>(t, dir, "Notes", 280, {2, 0, 14, 14, 14}, {{29, 1}},
                {ANSI(T, NKey, 0, 29), WIDE(T, NNotes, 30, 242), NUM(T, NType, 272), NUM(T, NCount, 276)});
}

// The three tables can share one folder because their file names differ.
TEST(NKTableLayoutTest, RatesAndPrices) {
  const QString dir = LayoutFolder();
  TMRateTable m(nullptr, dir);
  CheckTable<TMRateTable>(m, dir, "MRate", 24, {1, 0, 12}, {{13, 3}},
                          {ANSI(TMRateTable, MKey, 0, 13), NUM(TMRateTable, MRate, 16)});
  TBRateTable b(nullptr, dir);
  CheckTable<TBRateTable>(b, dir, "BRate", 24, {1, 0, 15}, {},
                          {ANSI(TBRateTable, BKey, 0, 16), NUM(TBRateTable, BRate, 16)});
  TSRateTable s(nullptr, dir);
  CheckTable<TSRateTable>(s, dir, "SRate", 24, {1, 0, 10}, {{11, 5}},
                          {ANSI(TSRateTable, SKey, 0, 11), NUM(TSRateTable, SRate, 16)});
}

TEST(NKTableLayoutTest, Diary) {
  const QString dir = LayoutFolder();
  TDiaryTable t(nullptr, dir);
  // The second gap lies at the end of the record: the text stops at 18 + 162 = 180 and the size is
  // 184.
  CheckTable<TDiaryTable>(t, dir, "Diary", 184, {1, 0, 16}, {{17, 1}, {180, 4}},
                          {ANSI(TDiaryTable, DKey, 0, 17), WIDE(TDiaryTable, DLine, 18, 162)});
}

TEST(NKTableLayoutTest, ViewerAndLoanCalculation) {
  const QString dir = LayoutFolder();
  TViewerTable v(nullptr, dir);
  CheckTable<TViewerTable>(v, dir, "Viewer", 32, {1, 0, 19}, {{20, 4}},
                           {ANSI(TViewerTable, VKey, 0, 20), NUM(TViewerTable, VValue, 24)});
  TLCalcTable c(nullptr, dir);
  using T = TLCalcTable;
  CheckTable<T>(c, dir, "Calc", 40, {1, 0, 11}, {{12, 4}},
                {ANSI(T, Key, 0, 12), NUM(T, Rate, 16), NUM(T, PayValue, 24), NUM(T, Interest, 32)});
}

TEST(NKTableLayoutTest, InvestKinds) {
  using T = TInvestTable;
  // Both kinds have the same record, so one list serves both; the letter given to the constructor
  // changes the file name and the key.
  const std::vector<FieldCase<T>> fields = {
      ANSI(T, IKey, 0, 38),      ANSI(T, IAccNo, 38, 9),    ANSI(T, IBAccNo, 47, 9), ANSI(T, IBrand, 56, 6),
      ANSI(T, ITrade, 62, 3),    ANSI(T, IRActNo, 65, 13),  NUM(T, IBCount, 80),     NUM(T, IBBRate, 88),
      NUM(T, IIValue, 96),       NUM(T, IBValue, 104),      NUM(T, IICost, 112),     NUM(T, IBCost, 120),
      NUM(T, ISCount, 128),      NUM(T, ISValue, 136),      NUM(T, ISValueA, 144),   NUM(T, ISValueB, 152),
      NUM(T, ISBRate, 160),      NUM(T, ISBRateA, 168),     NUM(T, ISBRateB, 176),   NUM(T, IPCount, 184)};
  const QString dir = LayoutFolder();
  T a(nullptr, dir, 'A');
  CheckTable<T>(a, dir, "InvestA", 192, {1, 0, 37}, {{78, 2}}, fields);
  // Kind B is keyed over bytes 6..36 of the key field.
  T b(nullptr, dir, 'B');
  EXPECT_EQ(b.InvType(), 'B');
  CheckTable<T>(b, dir, "InvestB", 192, {1, 6, 31}, {{78, 2}}, fields);
}

TEST(NKTableLayoutTest, PreviousVersionTables) {
  const QString dir = LayoutFolder();
  TNotesOLDTable n(nullptr, dir);
  using N = TNotesOLDTable;
  // The keys are those of Notes, but the text is Ansi, so it can start at the odd offset 29
  // without a filler in front.
  CheckTable<N>(n, dir, "NotesOLD", 160, {2, 0, 14, 14, 14}, {{150, 2}},
                {ANSI(N, NKey, 0, 29), ANSI(N, NNotes, 29, 121), NUM(N, NType, 152), NUM(N, NCount, 156)});
  TDiaryOLDTable d(nullptr, dir);
  CheckTable<TDiaryOLDTable>(d, dir, "DiaryOLD", 104, {1, 0, 16}, {{98, 2}, {100, 4}},
                             {ANSI(TDiaryOLDTable, DKey, 0, 17), ANSI(TDiaryOLDTable, DLine, 17, 81)});
}

}  // namespace
