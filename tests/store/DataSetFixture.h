#pragma once
// Data sets for the lifecycle tests, made through the store's own API: tables created with the
// record-table classes in a source folder, a settings file written with the INI object, and the
// whole packed with the data-set packer. Each test gets its own per-user folder, work folder and
// scratch lists, and the lifecycle links reset.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/TestSupport.h"
#include "controls/TStringListEs.h"
#include "platform/IniFile.h"
#include "store/Backup.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/DataLock.h"
#include "store/NKTable.h"
#include "store/PassWordForm.h"
#include "store/TypeDef.h"

namespace nktest {

class DataSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedUser_ = UserPath;
    savedTempDB_ = TempDBPath;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    UserPath = MakeScratchSubdir(QStringLiteral("ds-%1-%2").arg(QString::fromLatin1(info->test_suite_name()),
                                                                   QString::fromLatin1(info->name()))) +
               QLatin1Char('/');
    TempDBPath = UserPath + QStringLiteral("Temp/TempDB/");
    for (const char* f : {"Temp/TempDB", "Backup", "Data", "Data/Backup", "Output", "src"})
      QDir().mkpath(UserPath + QLatin1String(f));
    if (ComputerName.isEmpty()) ComputerName = QStringLiteral("host");
    if (LoginUserName.isEmpty()) LoginUserName = QStringLiteral("user");
    if (ProgramTitle.isEmpty()) ProgramTitle = QStringLiteral("ノカル６");
    EnsureList(AccountList, 3, 8);
    EnsureList(CategoryList, 3, 8);
    EnsureList(MTypeList, 1, 2);
    EnsureList(BrandList, 1, 5);
    AccountList->Clear();
    CategoryList->Clear();
    DataChanged = false;
    HandheldFileList.clear();
    MaintenanceMode = 0;
    nk::ResetLifecycleLinks();
    form_ = std::make_unique<TDataForm>();
  }
  void TearDown() override {
    form_.reset();
    nk::ResetLifecycleLinks();
    nk::SetPassWordFormResponder({});
    UserPath = savedUser_;
    TempDBPath = savedTempDB_;
  }

  static void EnsureList(TStringListEs*& list, int pos, int len) {
    if (list) return;
    list = new TStringListEs;
    list->KeyPos = pos;
    list->KeyLen = len;
  }

  QString Src() const { return UserPath + QStringLiteral("src/"); }

  // Writes the source folder's settings file: [SYSTEM] with the version and extra keys, and
  // unless lists is false, an account list that holds the journal's account 1A000001 and a
  // category list of one header (an open refuses a data set without them).
  void WriteSettings(const QString& version, const QList<QPair<QString, QString>>& keys = {}, bool lists = true) {
    QFile::remove(Src() + "Nokaru.BTF");
    nk::MemIniFile ini(Src() + "Nokaru.BTF");
    if (!version.isNull()) ini.WriteString("SYSTEM", "DataVersion", version);
    ini.WriteString("SYSTEM", "UserName", "Tester");
    if (lists) {
      ini.WriteString("ACCOUNT", "1", QStringLiteral(".11A000001,現金,,11"));
      ini.WriteString("ACCOUNT", "COUNT", "1");
      ini.WriteString("CATEGORY", "1", QStringLiteral(".17H900000,支出,,7H"));
      ini.WriteString("CATEGORY", "COUNT", "1");
    }
    for (const auto& [k, v] : keys) {
      const qsizetype dot = k.indexOf('.');
      if (dot < 0) ini.WriteString("SYSTEM", k, v);
      else ini.WriteString(k.left(dot), k.mid(dot + 1), v);
    }
    ASSERT_TRUE(ini.UpdateFile());
  }

  // Creates every table of the current format in the source folder, one journal line in it.
  void MakeTables(bool withViewer = true) {
    TDataForm maker;
    maker.SetTableName(Src());
    for (nk::TRecordTableBase* t : std::initializer_list<nk::TRecordTableBase*>{
             maker.ActualTable, maker.BudgetTable, maker.NotesTable, maker.LoanTable, maker.TradeTable,
             maker.MRateTable, maker.BRateTable, maker.DiaryTable, maker.ViewerTable})
      t->CreateTable();
    AddJournalLine(maker, "2024/01/050001000000010000", 1500);
    if (!withViewer) maker.ViewerTable->DeleteTable();
  }

  static void AddJournalLine(TDataForm& f, const QString& key, long long yen) {
    f.ActualTable->Open(1);
    f.ActualTable->Append();
    f.ActualTable->SetJKey(key);
    f.ActualTable->SetJAccNo("1A000001");
    f.ActualTable->SetJAValue(Currency::FromRaw(yen * 10000));
    f.ActualTable->Post();
    f.ActualTable->Close();
  }

  // Damages a file of the source folder: bytes written at offset, or, with no bytes, the file
  // cut to offset bytes.
  static void DamageFile(const QString& path, qint64 offset, const QByteArray& bytes) {
    QByteArray data = ReadAllBytes(path);
    ASSERT_LE(offset + bytes.size(), data.size()) << path.toStdString();
    if (bytes.isEmpty()) data.truncate(offset);
    else data.replace(offset, bytes.size(), bytes);
    ASSERT_TRUE(WriteAllBytes(path, data));
  }
  static QByteArray Int32LE(int32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char(uint32_t(v) >> (8 * i));
    return b;
  }

  // Packs the source folder into UserPath + "Data/" + name; the backup set when backupSet.
  QString Pack(const QString& name, bool backupSet = false) {
    QStringList files;
    GetDataSetFileList(backupSet ? 2 : 1, files);
    const QString target = UserPath + QStringLiteral("Data/") + name;
    EXPECT_TRUE(PackDataFiles(target, Src(), files, QString(), nullptr));
    return target;
  }

  // A current data set with one journal line.
  QString MakeDataSet(const QString& name = QStringLiteral("kakei.bts"), const QList<QPair<QString, QString>>& keys = {}) {
    MakeTables();
    WriteSettings(QStringLiteral("Ver. 6.2"), keys);
    return Pack(name);
  }

  // Opens file and expects success.
  void Open(QString file) {
    ScopedMessageResponder quiet;
    ASSERT_TRUE(form_->NKDataLoad(file)) << quiet.Texts().join(" | ").toStdString();
  }

  int JournalCount() {
    form_->ActualTable->Open(1);
    const int n = form_->ActualTable->RecordCount();
    form_->ActualTable->Close();
    return n;
  }

  std::unique_ptr<TDataForm> form_;
  QString savedUser_, savedTempDB_;
};

}  // namespace nktest
