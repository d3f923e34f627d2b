// Damaged tables in a data set: every table's header is checked against its class when the data
// set opens, before anything reads or rebuilds it. Each damaged file is refused with the damage
// message or opens whole; a refusal never ends the program, leaves no work folder and writes
// nothing beside the file. Failures of the table check after the lists are read undo the open
// the same way.
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include <sys/resource.h>

#include "platform/Registry.h"
#include "store/Common.h"
#include "store/CommonIni.h"
#include "store/FuncsDate.h"
#include "store/OpenedDataSet.h"
#include "tests/store/DataSetFixture.h"

namespace {

const char* const kDamaged = "このデータは、データ構造が破壊されている可能性があります。";

class DataOpenDamageTest : public nktest::DataSetTest {
 protected:
  // A current data set's tables in the source folder: three journal lines (record size 96,
  // slots of 97 bytes), the other tables empty.
  void MakeSource() {
    MakeTables();
    TDataForm maker;
    maker.SetTableName(Src());
    AddJournalLine(maker, "2024/02/010001000000020000", 2400);
    AddJournalLine(maker, "2024/01/200001000000030000", -800);
    WriteSettings(QStringLiteral("Ver. 6.2"));
    for (const QString& name : QDir(Src()).entryList(QDir::Files)) pristine_[name] = nktest::ReadAllBytes(Src() + name);
  }
  void RestoreSource() {
    for (auto it = pristine_.cbegin(); it != pristine_.cend(); ++it) ASSERT_TRUE(nktest::WriteAllBytes(Src() + it.key(), it.value()));
  }

  // The journal as the user sees it: every record in key order.
  QStringList Journal() {
    QStringList rows;
    TActualTable& a = *form_->ActualTable;
    a.Open(1);
    for (bool more = a.First(); more && !a.Eof(); more = a.Next())
      rows << a.JKey() + "|" + a.JAccNo() + "|" + QString::number(a.JAValue().raw);
    a.Close();
    return rows;
  }

  QStringList DataFolder() const { return QDir(UserPath + "Data").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
  QString CheckLog() const { return QString::fromUtf8(nktest::ReadAllBytes(UserPath + "Output/DBCheck.txt")); }

  QMap<QString, QByteArray> pristine_;
};

constexpr qint64 kSlot = 97;  // journal slot: 96 record bytes and the flag
qint64 Descriptor(int n, int field) { return 12 + (n - 1) * 24 + field * 4; }  // field 0 KeyPos, 1 KeyLen

TEST_F(DataOpenDamageTest, DamagedHeadersAreRefusedOrOpenWhole) {
  MakeSource();
  const QStringList journal = {"2024/01/050001000000010000|1A000001|15000000", "2024/01/200001000000030000|1A000001|-8000000",
                               "2024/02/010001000000020000|1A000001|24000000"};
  struct Case {
    const char* name;
    const char* file;  // the damaged table file
    qint64 offset;
    QByteArray bytes;  // written at offset; empty: the file is cut to offset bytes
    bool opens;        // opens whole (the layout rewritten and logged) instead of being refused
    const char* detail;  // part of the refusal's message, or of the check log's line
  };
  const Case cases[] = {
      {"record size one short", "Actual.BTF", 0, Int32LE(95), false, "Actual Data File Structure Error (RecordSize 95"},
      {"record size one long", "Actual.BTF", 0, Int32LE(97), false, "RecordSize 97, the records of this table are 96"},
      {"memo records of the old version", "Notes.BTF", 0, Int32LE(160), false, "Notes Data File Structure Error"},
      {"record count past the end", "Actual.BTF", 4, Int32LE(4), false, "RecordCount 4, the file holds 3 records"},
      {"negative record count", "Actual.BTF", 4, Int32LE(-1), false, "RecordCount -1"},
      {"count of an empty table", "Loan.BTF", 4, Int32LE(1), false, "Loan Data File Structure Error (RecordCount 1"},
      {"header cut short", "Budget.BTF", 100, {}, false, "Budget Data File Structure Error (the header is cut short"},
      {"odd slot flag", "Actual.BTF", 228 + kSlot + 96, QByteArray(1, '\x01'), false, "Actual Data File Structure Error"},
      {"index count 10", "Actual.BTF", 8, Int32LE(10), true, "IndexCount 10"},
      {"negative index count", "Actual.BTF", 8, Int32LE(-1), true, "IndexCount -1"},
      {"key length 200", "Actual.BTF", Descriptor(1, 1), Int32LE(200), true, "1: KeyPos 0 KeyLen 200"},
      {"negative key length", "Actual.BTF", Descriptor(2, 1), Int32LE(-4), true, "2: KeyPos 14 KeyLen -4"},
      {"key past the record", "Actual.BTF", Descriptor(2, 0), Int32LE(90), true, "2: KeyPos 90 KeyLen 12"},
      {"damaged viewer table", "Viewer.BTF", 0, Int32LE(31), true, "Viewer Data File Structure Error"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestoreSource();
    QFile::remove(UserPath + "Output/DBCheck.txt");
    DamageFile(Src() + c.file, c.offset, c.bytes);
    const QString path = Pack(QStringLiteral("damaged%1.bts").arg(++n));
    const QByteArray packed = nktest::ReadAllBytes(path);
    const QStringList before = DataFolder();

    nktest::ScopedMessageResponder answers;
    QString file = path;
    DataChanged = true;
    const bool opened = form_->NKDataLoad(file);
    EXPECT_EQ(opened, c.opens) << answers.Texts().join("|").toStdString();
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(nktest::ReadAllBytes(path), packed);  // the user's file is never written
    if (!opened) {
      const QString shown = answers.Texts().join("|");
      EXPECT_TRUE(shown.contains(QString::fromUtf8(kDamaged)) && shown.contains(c.detail)) << shown.toStdString();
      EXPECT_FALSE(shown.contains(TempDBPath)) << "the message names the work folder";
      EXPECT_TRUE(file.isEmpty());
      EXPECT_TRUE(form_->ActualTable->TableName().isEmpty());
      EXPECT_FALSE(QFileInfo::exists(TempDBPath)) << "a work folder was left behind";
      EXPECT_EQ(DataFolder(), before) << "a refused open wrote beside the file";
      continue;
    }
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
    EXPECT_TRUE(CheckLog().contains(c.detail)) << CheckLog().toStdString();
    EXPECT_EQ(Journal(), journal);  // every record comes through unchanged
    form_->ActualTable->Open(2);
    EXPECT_EQ(form_->ActualTable->IndexCount(), 2);
    EXPECT_EQ(form_->ActualTable->KeyPosition(2), 14);
    EXPECT_EQ(form_->ActualTable->KeyLength(2), 12);
    form_->ActualTable->Close();
    if (QString(c.file) == "Viewer.BTF") {
      EXPECT_FALSE(QFileInfo::exists(TempDBPath + "Viewer.BTF"));  // dropped, for the table check to rebuild
    }
    QFile::remove(nk::LockFileName(path));
  }
}

// Damage that still reads as records: the journal's slots overwritten as a disk or a copy can
// leave them. A generated journal of 201 lines, two of them deleted (slots 10 and 50), so 199 live
// slots of 97 bytes; each damage is refused with the damage message, never opened as if whole,
// and the journal as it was opens (deleted slots are no damage).
TEST_F(DataOpenDamageTest, JournalSlotsThatAreNoRecordsAreRefused) {
  MakeTables();
  {
    TDataForm maker;
    maker.SetTableName(Src());
    TActualTable& a = *maker.ActualTable;
    a.Open(1);
    for (int i = 0; i < 200; ++i) {
      a.Append();
      a.SetJKey(QStringLiteral("2024/03/01%1%2").arg(i, 4, 10, QLatin1Char('0')).arg(i + 2, 12, 10, QLatin1Char('0')));
      a.SetJAccNo("1A000001");
      a.SetJAValue(Currency::FromRaw((i + 1) * 10000));
      a.Post();
    }
    for (int i : {9, 49}) {
      ASSERT_TRUE(a.Find(QStringLiteral("2024/03/01%1").arg(i, 4, 10, QLatin1Char('0'))));
      a.Delete();
    }
    a.Close();
  }
  WriteSettings(QStringLiteral("Ver. 6.2"));
  const QByteArray journal = nktest::ReadAllBytes(Src() + "Actual.BTF");
  ASSERT_EQ(journal.size(), 228 + 201 * kSlot);
  const auto slot = [](qint64 n) { return 228 + n * kSlot; };
  const auto slotsAt = [&](qint64 n, qint64 count) { return journal.mid(slot(n), count * kSlot); };
  struct Case {
    const char* name;
    qint64 offset;
    QByteArray bytes;    // written over the journal at offset; empty: the journal as it was
    const char* detail;  // part of the refusal's message
    int count = 0;       // when not 0, the header's record count written with the damage
  };
  const Case cases[] = {
      {"as it was", 0, {}, nullptr},
      {"a line copied over the next", slot(101), slotsAt(100, 1), "slots 100 and 101 hold the same key 000000000101"},
      {"a line copied at the end, the count raised", slot(201), slotsAt(120, 1), "slots 120 and 201 hold the same key", 200},
      {"42 lines copied over 42 others", slot(150), slotsAt(100, 42), "slots 100 and 150 hold the same key"},
      {"a page of 0xFF", 4096, QByteArray(4096, '\xFF'), "Actual Data File Structure Error (RecordCount 199, the file holds"},
      {"a page of zeros", 4096, QByteArray(4096, '\0'), "holds no record (its key is empty)"},
      {"one live slot of zeros", slot(100), QByteArray(int(kSlot), '\0'), "slot 100 holds no record"},
      {"a live slot marked deleted", slot(100) + 96, QByteArray(1, '\xFF'), "RecordCount 199, the file holds 198 live records"},
      {"a deleted slot marked live", slot(50) + 96, QByteArray(1, '\0'), "RecordCount 199, the file holds 200 live records"},
      {"the header's count one short", 4, Int32LE(198), "RecordCount 198, the file holds 199 live records"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray damaged = journal;
    if (c.offset == damaged.size()) damaged.append(c.bytes);
    else if (!c.bytes.isEmpty()) damaged.replace(c.offset, c.bytes.size(), c.bytes);
    if (c.count) damaged.replace(4, 4, Int32LE(c.count));
    ASSERT_TRUE(nktest::WriteAllBytes(Src() + "Actual.BTF", damaged));
    const QString path = Pack(QStringLiteral("slots%1.bts").arg(++n));
    const QByteArray packed = nktest::ReadAllBytes(path);
    nktest::ScopedMessageResponder answers;
    QString file = path;
    const bool opened = form_->NKDataLoad(file);
    EXPECT_EQ(nktest::ReadAllBytes(path), packed);
    if (!c.detail) {
      EXPECT_TRUE(opened) << answers.Texts().join("|").toStdString();
      EXPECT_EQ(JournalCount(), 199);
      form_ = std::make_unique<TDataForm>();
      continue;
    }
    EXPECT_FALSE(opened);
    const QString shown = answers.Texts().join("|");
    EXPECT_TRUE(shown.contains(QString::fromUtf8(kDamaged)) && shown.contains(c.detail)) << shown.toStdString();
    EXPECT_TRUE(file.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(TempDBPath)) << "a work folder was left behind";
  }
}

// Files that read as records but are not this data set's: a rate table holding the brand prices
// (records of the same size), a record copied beside itself, a block of zeros in the settings file
// that holds the lists, an account or category list gone, counted below one or cut short of the
// codes the journal uses. Each is refused as damage, with the offer of the backup, by the open
// and the reading of its lists that follows.
TEST_F(DataOpenDamageTest, RecordsOfAnotherFormOrTwiceAreRefused) {
  MakeTables();
  {
    TDataForm maker;
    maker.SetTableName(Src());
    TActualTable& a = *maker.ActualTable;
    a.Open(1);
    a.Append();
    a.SetJKey("2024/01/060001000000020000");
    a.SetJAccNo("1A000002");
    a.SetJCatNo("7A000001");
    a.SetJAValue(Currency::FromRaw(-9800000));
    a.Post();
    a.Close();
    TMRateTable& m = *maker.MRateTable;
    m.Open(1);
    for (const char* key : {"US2024/01/05", "US2024/01/06", "EU2024/01/05"}) {
      m.Append();
      m.SetMKey(key);
      m.SetMRate(145.25);
      m.Post();
    }
    m.Close();
    TBRateTable& b = *maker.BRateTable;
    b.Open(1);
    for (const char* key : {"B00012024/01/05", "B00022024/01/05"}) {
      b.Append();
      b.SetBKey(key);
      b.SetBRate(3150);
      b.Post();
    }
    b.Close();
    TBudgetTable& u = *maker.BudgetTable;
    u.Open(1);
    for (const char* key : {"2024/01000100000001", "2024/01000200000002"}) {  // month, order, budget number
      u.Append();
      u.SetBKey(key);
      u.SetBCatNo("2A000001");
      u.SetBValue(Currency::FromRaw(300000000));
      u.Post();
    }
    u.Close();
  }
  // The lists as the program writes them: COUNT, then one row of comma text per key.
  const QList<QPair<QString, QString>> accounts = {
      {"ACCOUNT.COUNT", "3"}, {"ACCOUNT.1", "-11H900000,資産アカウント,,1H"}, {"ACCOUNT.2", ".21A000001,現金,,11"},
      {"ACCOUNT.3", ".21A000002,普通預金,,12"}};
  const QList<QPair<QString, QString>> categories = {
      {"CATEGORY.COUNT", "2"}, {"CATEGORY.1", "-17H900000,支出カテゴリー,,7H"}, {"CATEGORY.2", ".27A000001,食費,,71"}};
  const auto settingsWith = [&](const QList<QPair<QString, QString>>& keys) {
    WriteSettings(QStringLiteral("Ver. 6.2"), keys, false);
    return nktest::ReadAllBytes(Src() + "Nokaru.BTF");
  };
  const auto counted = [](QList<QPair<QString, QString>> keys, const char* count) {
    keys[0].second = QString::fromLatin1(count);
    return keys;
  };
  const QByteArray noAccounts = settingsWith(categories);
  const QByteArray accountsBelowOne = settingsWith(counted(accounts, "-5") + categories);
  const QByteArray accountsCut = settingsWith(counted(accounts, "2") + categories);
  const QByteArray noCategories = settingsWith(accounts);
  const QByteArray categoriesCut = settingsWith(accounts + counted(categories, "1"));
  WriteSettings(QStringLiteral("Ver. 6.2"), accounts + categories, false);
  QMap<QString, QByteArray> files;
  for (const QString& name : QDir(Src()).entryList(QDir::Files)) files[name] = nktest::ReadAllBytes(Src() + name);
  const QByteArray settings = files["Nokaru.BTF"];
  ASSERT_GT(settings.size(), 64);
  const auto copiedSlot = [](const QByteArray& table, int recordSize, int from) {
    QByteArray bytes = table;
    bytes.append(table.mid(228 + from * (recordSize + 1), recordSize + 1));
    bytes.replace(4, 4, Int32LE(table.size() > 228 ? (table.size() - 228) / (recordSize + 1) + 1 : 1));
    return bytes;
  };
  struct Case {
    const char* name;
    const char* file;
    QByteArray bytes;    // the file's whole contents; empty: the data set as made
    const char* detail;  // part of the refusal's message
  };
  const Case cases[] = {
      {"as made", "", {}, nullptr},
      {"brand prices in the rate table", "MRate.BTF", files["BRate.BTF"], "MRate Data File Structure Error (slot 0 holds no record of this table"},
      {"rates in the brand-price table", "BRate.BTF", files["MRate.BTF"], "BRate Data File Structure Error (slot 0 holds no record of this table"},
      {"a rate twice", "MRate.BTF", copiedSlot(files["MRate.BTF"], 24, 1), "slots 1 and 3 hold the same key US2024/01/06"},
      {"a budget line twice", "Budget.BTF", copiedSlot(files["Budget.BTF"], 48, 0), "slots 0 and 2 hold the same key 00000001"},
      {"zeros in the settings", "Nokaru.BTF", QByteArray(settings).replace(40, 16, QByteArray(16, '\0')), "Nokaru.BTF holds NUL characters"},
      {"no account list", "Nokaru.BTF", noAccounts, "Nokaru.BTF [ACCOUNT] is missing"},
      {"account count below one", "Nokaru.BTF", accountsBelowOne, "Nokaru.BTF [ACCOUNT] COUNT -5"},
      {"account list cut short", "Nokaru.BTF", accountsCut, "has the account 1A000002, which Nokaru.BTF [ACCOUNT] does not hold"},
      {"no category list", "Nokaru.BTF", noCategories, "Nokaru.BTF [CATEGORY] is missing"},
      {"category list cut short", "Nokaru.BTF", categoriesCut, "has the category 7A000001, which Nokaru.BTF [CATEGORY] does not hold"},
  };
  // The reading of the lists after the open, as far as the store does it.
  const auto readLists = [] {
    ReadIniList(nk::WorkSettingsFile(), QStringLiteral("ACCOUNT"), *AccountList, 0);
    ReadIniList(nk::WorkSettingsFile(), QStringLiteral("CATEGORY"), *CategoryList, 0);
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto it = files.cbegin(); it != files.cend(); ++it) ASSERT_TRUE(nktest::WriteAllBytes(Src() + it.key(), it.value()));
    if (!c.bytes.isEmpty()) ASSERT_TRUE(nktest::WriteAllBytes(Src() + c.file, c.bytes));
    const QString path = Pack(QStringLiteral("form%1.bts").arg(++n));
    nktest::ScopedMessageResponder answers;
    QString file = path;
    bool opened = form_->NKDataLoad(file);
    if (opened) {
      DataFileName = file;
      opened = nk::ReadOpenedDataSet(*form_, readLists);
      file = std::exchange(DataFileName, QString());
    }
    const QString shown = answers.Texts().join("|");
    if (!c.detail) {
      EXPECT_TRUE(opened) << shown.toStdString();
      form_ = std::make_unique<TDataForm>();
      continue;
    }
    EXPECT_FALSE(opened);
    EXPECT_TRUE(shown.contains(QString::fromUtf8(kDamaged)) && shown.contains(QString::fromUtf8("バックアップファイルから復元してください")) &&
                shown.contains(c.detail))
        << shown.toStdString();
    EXPECT_TRUE(file.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(TempDBPath)) << "a work folder was left behind";
  }
}

// A work folder that takes no more (the disk full; here a limit on the size of the files this
// process writes) while a sound data set is unpacked or its indexes are rebuilt: the open is
// refused with the reason, never as damage with the advice to go back to a backup.
TEST_F(DataOpenDamageTest, FullWorkFolderIsNoDamage) {
  MakeTables();
  {
    TDataForm maker;
    maker.SetTableName(Src());
    TMRateTable& m = *maker.MRateTable;
    m.Open(1);
    for (int day = 0; day < 3000; ++day) {
      m.Append();
      m.SetMKey("US" + FormatDateText(ParseDate("2010/01/01") + day));
      m.SetMRate(100 + day / 100.0);
      m.Post();
    }
    m.Close();
  }
  WriteSettings(QStringLiteral("Ver. 6.2"));
  const QString path = Pack("kakei.bts");
  // The largest file the unpacking writes, and the rates' index, which the rebuild makes larger.
  qint64 largestTable = 0;
  {
    Open(path);
    for (const QFileInfo& f : QDir(TempDBPath).entryInfoList({"*.BTF"}, QDir::Files)) largestTable = std::max(largestTable, f.size());
    ASSERT_GT(QFileInfo(TempDBPath + "MRate.BT1").size(), largestTable);
    form_ = std::make_unique<TDataForm>();
    QFile::remove(nk::LockFileName(path));
  }
  struct Case {
    const char* name;
    qint64 limit;        // bytes a written file may reach; 0: no limit
    const char* reason;  // part of the message
    const char* system;  // the system's words in it
  };
  const Case cases[] = {
      {"full while unpacking", 1024, "展開先のフォルダに書き込めません。ディスクがいっぱいの可能性があります", "File too large"},
      {"full while the indexes are rebuilt", largestTable, "作業フォルダに書き込めないため、データを開けませんでした。", "File too large"},
      {"no work folder can be made", 0, "展開先のフォルダに書き込めません。", "フォルダを作成できません"},
  };
  const QString temp = UserPath + "Temp";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nktest::ScopedMessageResponder answers;
    QString file = path;
    if (!c.limit) {  // a file where the work folder's parent should be
      QDir(temp).removeRecursively();
      ASSERT_TRUE(nktest::WriteAllBytes(temp, "not a folder"));
    }
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit full = old;
    if (c.limit) full.rlim_cur = rlim_t(c.limit);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    const bool opened = form_->NKDataLoad(file);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(opened);
    const QString shown = answers.Texts().join("|");
    EXPECT_TRUE(shown.contains(QString::fromUtf8(c.reason)) && shown.contains(QString::fromUtf8(c.system))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QString::fromUtf8("破壊"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QString::fromUtf8("バックアップ"))) << shown.toStdString();
    EXPECT_FALSE(QFileInfo::exists(TempDBPath)) << "a work folder was left behind";
    EXPECT_FALSE(QFileInfo::exists(nk::LockFileName(path)));
    form_ = std::make_unique<TDataForm>();
    if (!c.limit) QFile::remove(temp);
  }
  Open(path);  // the data set was sound all along
  EXPECT_EQ(JournalCount(), 1);
}

// With more than one damaged table, the refusal names the first in the file's order, however the
// checks of the tables overlap in time.
TEST_F(DataOpenDamageTest, FirstDamagedTableIsNamed) {
  MakeSource();
  struct Damage {
    const char* file;
    qint64 offset;
    QByteArray bytes;
  };
  struct Case {
    const char* name;
    std::vector<Damage> damages;
    const char* named;
    const char* notNamed;
  };
  const Case cases[] = {
      {"journal and diary", {{"Actual.BTF", 0, Int32LE(95)}, {"Diary.BTF", 100, {}}}, "Actual Data File Structure Error", "Diary"},
      {"loan and diary", {{"Diary.BTF", 100, {}}, {"Loan.BTF", 4, Int32LE(1)}}, "Loan Data File Structure Error", "Diary"},
      {"budget and journal", {{"Actual.BTF", 4, Int32LE(4)}, {"Budget.BTF", 100, {}}}, "RecordCount 4", "Budget"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestoreSource();
    for (const Damage& d : c.damages) DamageFile(Src() + d.file, d.offset, d.bytes);
    const QString path = Pack(QStringLiteral("twice%1.bts").arg(++n));
    nktest::ScopedMessageResponder answers;
    QString file = path;
    EXPECT_FALSE(form_->NKDataLoad(file));
    const QString shown = answers.Texts().join("|");
    EXPECT_TRUE(shown.contains(c.named)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(c.notNamed)) << shown.toStdString();
    EXPECT_FALSE(QFileInfo::exists(TempDBPath)) << "a work folder was left behind";
  }
}

// The check log's line for a rewritten layout names the file and what it held.
TEST_F(DataOpenDamageTest, RewrittenLayoutIsLoggedOncePerTable) {
  MakeSource();
  DamageFile(Src() + "Budget.BTF", 8, Int32LE(9));
  Open(Pack("layout.bts"));
  const QStringList lines = CheckLog().split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1) << CheckLog().toStdString();
  EXPECT_TRUE(lines[0].startsWith("Budget.BTF : ")) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].contains("IndexCount 9; 1: KeyPos 0 KeyLen 11; 2: KeyPos 11 KeyLen 8")) << lines[0].toStdString();
}

// An in-use file that was there before a refused open is left exactly as it was; the entry the
// open wrote is taken back with it.
TEST_F(DataOpenDamageTest, RefusedOpenPutsBackTheInUseFile) {
  MakeSource();
  DamageFile(Src() + "Actual.BTF", 0, Int32LE(95));
  QString file = Pack("shared.bts");
  ASSERT_TRUE(nk::DBConfigOpen(file, {"other-pc", "hanako"}));
  nk::DBConfigClose(file, {"other-pc", "hanako"});
  const QByteArray lock = nktest::ReadAllBytes(nk::LockFileName(file));
  nktest::ScopedMessageResponder answers;
  EXPECT_FALSE(form_->NKDataLoad(file));
  EXPECT_EQ(nktest::ReadAllBytes(nk::LockFileName(UserPath + "Data/shared.bts")), lock);
}

// The table check runs after the lists are read; a rebuild that raises there undoes the open
// as a refusal: message, no work folder, no data set, the in-use file as it was.
TEST_F(DataOpenDamageTest, FailingTableCheckUndoesTheOpen) {
  MakeSource();
  const QString path = Pack("kakei.bts");
  Open(path);
  DataFileName = path;
  ASSERT_TRUE(QFileInfo::exists(nk::LockFileName(path)));
  QFile::remove(TempDBPath + "Viewer.BTF");
  nk::LifecycleLinks().TradeRemake = [] { throw EStructureError(TempDBPath + "Trade Data File Structure Error"); };
  nktest::ScopedMessageResponder answers;
  EXPECT_FALSE(form_->DBTableExistCheck());
  const QString shown = answers.Texts().join("|");
  EXPECT_TRUE(shown.contains(QString::fromUtf8(kDamaged)) && shown.contains("\r\rTrade Data File Structure Error"))
      << shown.toStdString();
  EXPECT_TRUE(DataFileName.isEmpty());
  EXPECT_FALSE(DataChanged);
  EXPECT_TRUE(form_->ActualTable->TableName().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(TempDBPath));
  EXPECT_FALSE(QFileInfo::exists(nk::LockFileName(path)));
}

// Once the check has passed, the open is the user's: a later failure no longer takes back the
// in-use entry.
TEST_F(DataOpenDamageTest, PassedTableCheckKeepsTheInUseEntry) {
  MakeSource();
  const QString path = Pack("kakei.bts");
  Open(path);
  DataFileName = path;
  EXPECT_TRUE(form_->DBTableExistCheck());
  EXPECT_EQ(DataFileName, path);
  EXPECT_TRUE(QFileInfo::exists(nk::LockFileName(path)));
  DataFileName.clear();
}

}  // namespace
