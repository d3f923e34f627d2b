// The report work tables: field widths in CP932 bytes, the accessors' state rule, reopening, and
// the record layout as it lies in the table file.
#include <gtest/gtest.h>

#include <QDir>

#include <cstring>

#include "platform/Cp932.h"
#include "reports/frame/ReportTables.h"
#include "store/TypeDef.h"
#include "tests/common/TestSupport.h"

namespace nktest {
namespace {

// Fixture that gives each test a freshly created and opened TReportTable2 in a scratch directory.
// Rows go in through Append, the setters and Post, and come back through the getters or, in the
// layout test, as raw bytes from the table file.
class ReportTables : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trailing slash matters because the layout test forms file names by appending them
    // directly to path_.
    path_ = MakeScratchSubdir(QStringLiteral("reporttables")) + u'/';
    table_ = std::make_unique<TReportTable2>(nullptr, path_);
    table_->CreateTable();
    table_->Open(1);
  }
  void TearDown() override { table_.reset(); }

  // Leaves the table open on return. Only the four text fields are set here, so a test that needs
  // an amount must call Edit afterwards, set it and Post again.
  void AppendRow(const QString& key, const QString& actNo = QString(), const QString& keyNo = QString(),
                 const QString& name = QString()) {
    table_->Append();
    table_->SetKey(key);
    table_->SetActNo(actNo);
    table_->SetKeyNo(keyNo);
    table_->SetPName(name);
    table_->Post();
  }

  QString path_;
  std::unique_ptr<TReportTable2> table_;
};

TEST_F(ReportTables, TextsKeepTheirFieldsBytesInTheAnsiCodePage) {
  struct Case {
    const char* what;
    QString text;
    // Setter and getter are held as member pointers wrapped in std::function, so one loop can
    // drive every text field.
    std::function<void(TReportTable2&, const QString&)> set;
    std::function<QString(const TReportTable2&)> get;
    QString kept;
  };
  const QString key25 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
  const QString kanji12 = QStringLiteral("東京都千代田区丸の内一丁目");
  const std::vector<Case> cases{
      {"Key of 25 characters", key25, &TReportTable2::SetKey, &TReportTable2::Key, key25.left(23)},
      {"PName of 12 kanji", kanji12, &TReportTable2::SetPName, &TReportTable2::PName, kanji12.left(10)},
      {"PName of a kanji across byte 20", QStringLiteral("A") + kanji12, &TReportTable2::SetPName,
       &TReportTable2::PName, QStringLiteral("A") + kanji12.left(9)},
      {"ActNo of 13 characters", QStringLiteral("0000000100002"), &TReportTable2::SetActNo, &TReportTable2::ActNo,
       QStringLiteral("000000010000")},
      {"KeyNo of 9 characters", QStringLiteral("1A0000019"), &TReportTable2::SetKeyNo, &TReportTable2::KeyNo,
       QStringLiteral("1A000001")},
      {"SYSLINE number", QStringLiteral("SYSLINE1"), &TReportTable2::SetActNo, &TReportTable2::ActNo,
       QStringLiteral("SYSLINE1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table_->Append();
    c.set(*table_, c.text);
    table_->Post();
    // Read straight after Post, without repositioning, so the table must still stand on the row
    // just posted.
    EXPECT_EQ(c.get(*table_), c.kept);
    EXPECT_LE(nk::ToAnsi(c.get(*table_)).size(), nk::ToAnsi(c.kept).size());
  }
}

TEST_F(ReportTables, ClosedTableShowsItsStateAndReadsZero) {
  AppendRow(QStringLiteral("K1"));
  table_->Edit();
  table_->SetCarry(Currency::FromInt(500));
  table_->Post();
  table_->Close();
  ScopedMessageResponder responder;
  EXPECT_EQ(table_->Carry(), Currency());
  EXPECT_EQ(table_->Key(), QString());
  table_->SetCarry(Currency::FromInt(7));  // refused, nothing written
  // One message for each of the three calls on the closed table: the two getters and the setter.
  ASSERT_EQ(responder.Shown().size(), 3u);
  for (const auto& shown : responder.Shown()) EXPECT_EQ(shown.text, "DataState is Inactive");
  table_->Open(1);
  // The 500 posted before Close is still there, which shows the refused 7 never reached the
  // record. The message count below stays at three because reading an open table reports nothing.
  EXPECT_EQ(table_->Carry(), Currency::FromInt(500));
  EXPECT_EQ(responder.Shown().size(), 3u);
}

TEST_F(ReportTables, OpenOnAnOpenTableStartsAgainAtTheFirstRecord) {
  AppendRow(QStringLiteral("C"));
  AppendRow(QStringLiteral("A"));
  AppendRow(QStringLiteral("B"));
  // The ActNo tells the two rows with key A apart, so the order of equal keys can be checked.
  AppendRow(QStringLiteral("A"), QStringLiteral("second A"));
  table_->Open(1);
  // In key order the rows are A, A, B, C, so two steps from the first record reach B. The second
  // Open must then return to A.
  table_->Next();
  table_->Next();
  EXPECT_EQ(table_->Key(), "B");
  table_->Open(1);
  EXPECT_TRUE(table_->Active());
  EXPECT_EQ(table_->Key(), "A");
  QStringList order;
  for (; !table_->Eof(); table_->Next()) order << table_->Key() + table_->ActNo();
  EXPECT_EQ(order, QStringList({"A", "Asecond A", "B", "C"})) << "equal keys in the order appended";
}

TEST_F(ReportTables, RecordsLieInTheFileAtTheirOffsets) {
  table_->Append();
  table_->SetKey(QStringLiteral("1A0000012024/03/05"));
  table_->SetActNo(QStringLiteral("000000120000"));
  table_->SetKeyNo(QStringLiteral("1A000001"));
  table_->SetPName(QStringLiteral("食費"));
  table_->SetPValue(Currency::FromInt(-1200));
  table_->SetCarry(Currency::FromRaw(123456789));
  table_->SetBCount(2.5);
  table_->SetSCount(-0.125);
  table_->Post();
  // The file is read from disk below, so the table is closed first.
  table_->Close();

  const QByteArray file = ReadAllBytes(path_ + "ReportTable2.BTF");
  constexpr int kHeader = 228, kRecord = 104;
  // An ASSERT, since the reads below use fixed offsets and would run past the end of a shorter
  // file. The extra byte is the one that follows the record.
  ASSERT_EQ(file.size(), kHeader + kRecord + 1);
  const auto i32 = [&](int at) {
    int32_t v;
    std::memcpy(&v, file.constData() + at, 4);
    return v;
  };
  EXPECT_EQ(i32(0), kRecord);
  EXPECT_EQ(i32(4), 1);   // records
  EXPECT_EQ(i32(8), 1);   // indexes
  EXPECT_EQ(i32(12), 0);  // index 1: key position
  EXPECT_EQ(i32(16), 23);  // and length
  const char* rec = file.constData() + kHeader;
  // Each text ends in a zero byte, so a field takes its limit plus one: Key 24 bytes from 0, ActNo
  // 13 from 24, KeyNo 9 from 37, PName 21 from 46. That ends at 67, and the 8-byte numbers start
  // at the next multiple of eight, 72.
  EXPECT_STREQ(rec + 0, "1A0000012024/03/05");
  EXPECT_STREQ(rec + 24, "000000120000");
  EXPECT_STREQ(rec + 37, "1A000001");
  EXPECT_EQ(QByteArray(rec + 46), nk::ToAnsi(QStringLiteral("食費")));
  int64_t pValue, carry;
  double bCount, sCount;
  std::memcpy(&pValue, rec + 72, 8);
  std::memcpy(&carry, rec + 80, 8);
  std::memcpy(&bCount, rec + 88, 8);
  std::memcpy(&sCount, rec + 96, 8);
  // Currency is stored as a 64-bit integer in ten-thousandths, so -1200 becomes -12000000. Carry
  // was set from a raw value and is stored unchanged.
  EXPECT_EQ(pValue, -12000000);
  EXPECT_EQ(carry, 123456789);
  // 2.5 and -0.125 are exact in binary, so plain equality is enough for the doubles.
  EXPECT_EQ(bCount, 2.5);
  EXPECT_EQ(sCount, -0.125);
  EXPECT_EQ(file.at(kHeader + kRecord), 0) << "live record";

  // ReportTable1: 32-byte records, key of 19 bytes, amount at 24.
  TReportTable1 one(nullptr, path_);
  one.CreateTable();
  one.Open(1);
  one.Append();
  // The text has 21 characters and the key keeps 19, so X stays and YZ is cut.
  one.SetKey(QStringLiteral("1A0000012024/03/05XYZ"));
  one.SetPValue(Currency::FromInt(3));
  one.Post();
  EXPECT_EQ(one.Key(), "1A0000012024/03/05X");
  one.Close();
  const QByteArray file1 = ReadAllBytes(path_ + "ReportTable1.BTF");
  ASSERT_EQ(file1.size(), kHeader + 32 + 1);
  int32_t keyLen, recSize;
  std::memcpy(&recSize, file1.constData(), 4);
  std::memcpy(&keyLen, file1.constData() + 16, 4);
  EXPECT_EQ(recSize, 32);
  EXPECT_EQ(keyLen, 19);
  int64_t value;
  // The key and its zero byte take 20 bytes, and the amount starts at the next multiple of eight,
  // 24, filling the record to 32.
  std::memcpy(&value, file1.constData() + kHeader + 24, 8);
  EXPECT_EQ(value, 30000);
}

}  // namespace
}  // namespace nktest
