// nkbench as a program: a small data set goes through open, monthly totals, save under a new
// name and a second open with the same totals and the register of an account; damaged files and
// passwords end with status 1 and leave nothing behind; the generator's fast path makes the same
// data set as the journal writer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

#include "common/OtherUser.h"
#include "platform/Cp932.h"
#include "store/Backup.h"
#include "store/PassWord.h"
#include "tests/store/DataSetFixture.h"

namespace {

struct Outcome {
  int status = -1;
  QString out, err;
};

// How a program is started besides its arguments: as another user (nobody), with a umask of its
// own, with TMPDIR in another folder (one that user may write).
struct Child {
  bool otherUser = false;
  int umask = -1;
  QString tmp;
};

class NkBenchTest : public nktest::DataSetTest {
 protected:
  void SetUp() override {
    DataSetTest::SetUp();
    tmp_ = UserPath + QStringLiteral("tmp");
    QDir().mkpath(tmp_);
  }

  // Runs a program of the build with TMPDIR pointed at a folder of this test.
  Outcome Start(const QString& program, const QStringList& args, const QByteArray& input = {}, const Child& child = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), child.tmp.isEmpty() ? tmp_ : child.tmp);
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([child] {
      if (child.umask >= 0) ::umask(mode_t(child.umask));
      if (child.otherUser) nktest::BecomeOtherUser();
    });
    p.start(program, args);
    if (!input.isEmpty()) p.write(input);
    p.closeWriteChannel();
    Outcome r;
    if (!p.waitForFinished(120000)) {
      p.kill();
      p.waitForFinished();
      return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
  }
  Outcome Bench(const QStringList& args, const QByteArray& input = {}, const Child& child = {}) {
    return Start(QStringLiteral(NKBENCH_PATH), QStringList{QStringLiteral("open")} + args, input, child);
  }

  // Nothing of a run may stay in the temporary folder: no work folder, no private settings.
  QStringList Leftovers() const { return QDir(tmp_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

  // Milliseconds of a phase from a run's report; -1 when the phase is not reported.
  static double Phase(const Outcome& r, const QString& name) {
    const QRegularExpression line(QStringLiteral("^") + name + QStringLiteral(" ([0-9.]+) ms cpu [0-9.]+ ms$"),
                                  QRegularExpression::MultilineOption);
    const auto m = line.match(r.out);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
  }

  static QString Report(const Outcome& r) { return QStringLiteral("status %1\n%2\n%3").arg(r.status).arg(r.out, r.err); }

  // Cash, bank and card, a salary, two expenses, the transfer rows; the accounting month begins
  // on the 25th.
  void WriteSmallSettings(const QList<QPair<QString, QString>>& extra = {}) {
    QList<QPair<QString, QString>> keys = {
        {"StartDayOfMonth", "25"},
        {"StartMonthOfYear", "4"},
        {"MTYPE.COUNT", "1"},
        {"MTYPE.1", "00,日本円,￥,0,JPY"},
    };
    const QStringList accounts = {
        "-00H900000,アカウントの残高,,0H",         "-11H900000,資産アカウント,,1H",
        ".21A000001,現金,,11,00,2024/01/01,1000",  ".21A000002,普通預金,,12,00,2024/01/01,250000",
        "-12H900000,負債アカウント,,2H",          ".22A000001,カード,,21,00,2024/01/01,0",
    };
    const QStringList categories = {
        "-05H900000,アクチュアルデータ,,5H", ".2MS911000,振替,,MS", ".2MS912000,返済,,MS", ".2MS921000,借入,,MS",
        ".2MS922000,振替,,MS",               "-16H900000,収入,,6H", ".26A000001,給与,,6A", "-17H900000,支出,,7H",
        ".27A000001,食費,,7A",               ".27A000002,家賃,,7A",
    };
    keys << qMakePair(QStringLiteral("ACCOUNT.COUNT"), QString::number(accounts.size()));
    for (int i = 0; i < accounts.size(); ++i) keys << qMakePair("ACCOUNT." + QString::number(i + 1), accounts[i]);
    keys << qMakePair(QStringLiteral("CATEGORY.COUNT"), QString::number(categories.size()));
    for (int i = 0; i < categories.size(); ++i) keys << qMakePair("CATEGORY." + QString::number(i + 1), categories[i]);
    keys << extra;
    WriteSettings(QStringLiteral("Ver. 6.2"), keys);
  }

  // The journal of the small data set, without a viewer table (as a backup carries it).
  QString MakeSmallDataSet(const QString& name, const QList<QPair<QString, QString>>& extra = {}) {
    TDataForm maker;
    maker.SetTableName(Src());
    for (nk::TRecordTableBase* t : std::initializer_list<nk::TRecordTableBase*>{
             maker.ActualTable, maker.BudgetTable, maker.NotesTable, maker.LoanTable, maker.TradeTable,
             maker.MRateTable, maker.BRateTable, maker.DiaryTable})
      t->CreateTable();
    struct Line {
      const char* key;
      const char* acc;
      const char* cat;
      int64_t raw;  // ten-thousandths of a yen
      const char* type;
    };
    const Line lines[] = {
        {"2024/01/050001000000010000", "1A000001", "7A000001", -15000000, "0000000"},
        {"2024/01/240001000000020000", "1A000001", "7A000001", -992500, "0000000"},
        {"2024/01/250001000000030000", "1A000002", "6A000001", 3000000000, "0000000"},
        {"2024/02/100001000000040000", "1A000001", "1A000002", 200000000, "0000100"},
        {"2024/03/010001000000050000", "2A000001", "7A000002", -800000000, "0000000"},
    };
    TActualTable& a = *maker.ActualTable;
    a.Open(1);
    for (const Line& l : lines) {
      a.Append();
      a.SetJKey(l.key);
      a.SetJAccNo(l.acc);
      a.SetJCatNo(l.cat);
      a.SetJActType(l.type);
      a.SetJAValue(Currency::FromRaw(l.raw));
      a.Post();
    }
    a.Close();
    EXPECT_TRUE(maker.DiaryWrite(QStringLiteral("2024/02/11"), QStringLiteral("建国記念の日\r\n梅を見に行った")));
    WriteSmallSettings(extra);
    return Pack(name, true);
  }

  QString tmp_;
};

// The monthly totals of the small data set.
const std::string kSmallTotals =
    "1A000001,2023-12,-599.25\n"
    "1A000001,2024-01,20000\n"
    "1A000002,2023-12,250000\n"
    "1A000002,2024-01,280000\n"
    "2A000001,2024-02,-80000\n"
    "6A000001,2024-01,300000\n"
    "7A000001,2023-12,-1599\n"
    "7A000002,2024-02,-80000\n"
    "MS911000,2024-01,20000\n";

TEST_F(NkBenchTest, RoundTripKeepsTheMonthlyTotals) {
  const QString file = MakeSmallDataSet("small.bts");
  const QString totals1 = UserPath + "totals1.csv", totals2 = UserPath + "totals2.csv";
  const QString copy = UserPath + "Data/copy.bts";

  const Outcome first = Bench({file, "--totals", totals1, "--save", copy});
  ASSERT_EQ(first.status, 0) << Report(first).toStdString();
  // Sums by the first day of the accounting month (the 25th), opening balances on the start
  // date, the transfer on both accounts and on the asset-to-asset transfer row; categories are
  // kept in the base currency's whole yen, the account in its own amount.
  const std::string& expected = kSmallTotals;
  EXPECT_EQ(nktest::ReadAllBytes(totals1).toStdString(), expected);
  for (const char* phase : {"unpack", "index", "viewer", "save"}) EXPECT_GE(Phase(first, phase), 0) << phase;
  EXPECT_GT(Phase(first, "viewer"), 0);  // the file had no viewer table
  EXPECT_TRUE(first.out.contains(QRegularExpression("^peak [0-9.]+ MB$", QRegularExpression::MultilineOption)));

  const Outcome second = Bench({copy, "--totals", totals2, "--register", "1A000001"});
  ASSERT_EQ(second.status, 0) << Report(second).toStdString();
  EXPECT_EQ(nktest::ReadAllBytes(totals2).toStdString(), expected);
  EXPECT_EQ(Phase(second, "viewer"), 0);  // the saved copy carries its viewer table
  EXPECT_GE(Phase(second, "register"), 0);
  // Two grid rows for each of the cash account's three lines and two for its opening line.
  EXPECT_TRUE(second.out.contains(QRegularExpression("^rows 8$", QRegularExpression::MultilineOption)))
      << second.out.toStdString();
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
}

// A file brought in through the text import's window: the good lines stored and counted, the line
// whose amount a NUL splits refused with its question, and the saved copy holds the stored lines.
TEST_F(NkBenchTest, ImportStoresTheFilesLinesThroughItsWindow) {
  const QString file = MakeSmallDataSet("small.bts");
  const QString csv = UserPath + "lines.csv", copy = UserPath + "Data/imported.bts", totals = UserPath + "t.csv";
  QByteArray bytes = nk::ToAnsi(QStringLiteral("2024/05/03,食費,普通預金,,1200,昼食\r\n2024/05/04,食費,普通預金,,1"));
  bytes += '\0' + nk::ToAnsi(QStringLiteral("200,弁当\r\n2024/05/06,食費,普通預金,,300,夕食\r\n"));
  ASSERT_TRUE(nktest::WriteAllBytes(csv, bytes));
  const Outcome r = Bench({file, "--import", "text", csv, "--save", copy});
  ASSERT_EQ(r.status, 0) << Report(r).toStdString();
  EXPECT_TRUE(r.out.contains(QRegularExpression("^stored 2$", QRegularExpression::MultilineOption))) << Report(r).toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("金額の書き方が正しくないデータがあります。(No.:2)"))) << r.err.toStdString();
  for (const char* phase : {"import.load", "import.store", "save"}) EXPECT_GE(Phase(r, phase), 0) << phase;

  const Outcome reopened = Bench({copy, "--totals", totals});
  ASSERT_EQ(reopened.status, 0) << Report(reopened).toStdString();
  // The accounting month that begins on April 25th holds both lines.
  const QString t = QString::fromUtf8(nktest::ReadAllBytes(totals));
  EXPECT_TRUE(t.contains("7A000001,2024-04,-1500\n")) << t.toStdString();
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
}

TEST_F(NkBenchTest, RebuildTimesEachStepAndKeepsTheMonthlyTotals) {
  const QString file = MakeSmallDataSet("small.bts");
  const QString copy = UserPath + "Data/rebuilt.bts", totals = UserPath + "totals.csv";
  const Outcome rebuilt = Bench({file, "--rebuild", "--save", copy});
  ASSERT_EQ(rebuilt.status, 0) << Report(rebuilt).toStdString();
  for (const char* step : {"AccountWrite", "CategoryWrite", "DBFormatCheck", "TradeRemake", "ActualRemake", "ActualReorder",
                           "BudgetReorder", "NotesClear", "NotesReorder", "ViewerMake"})
    EXPECT_GE(Phase(rebuilt, QStringLiteral("rebuild\\.") + step), 0) << step;
  EXPECT_GE(Phase(rebuilt, "rebuild"), 0);

  const Outcome reread = Bench({copy, "--totals", totals});
  ASSERT_EQ(reread.status, 0) << Report(reread).toStdString();
  EXPECT_EQ(nktest::ReadAllBytes(totals).toStdString(), kSmallTotals);
}

// What the viewer matrices hold, view by view: balances at each column's end, amounts per column,
// by the column's first day (the accounting month begins on the 25th, the year in April).
TEST_F(NkBenchTest, ViewWritesTheMatricesOfEveryView) {
  const QString file = MakeSmallDataSet("small.bts");
  const auto view = [&](const char* unit) {
    const QString out = UserPath + QStringLiteral("view_") + QLatin1String(unit) + QStringLiteral(".csv");
    const Outcome r = Bench({file, "--view", unit, out});
    EXPECT_EQ(r.status, 0) << Report(r).toStdString();
    EXPECT_GE(Phase(r, "view"), 0) << unit;
    return std::pair{r, QString::fromUtf8(nktest::ReadAllBytes(out)).split(u'\n', Qt::SkipEmptyParts)};
  };
  const auto [day, days] = view("day");
  const auto [month, months] = view("month");
  const auto [year, years] = view("year");
  EXPECT_TRUE(year.out.contains(QRegularExpression("^views 1$", QRegularExpression::MultilineOption))) << year.out.toStdString();
  for (const char* line : {"6A000001,2024-01-25,300000", "1A000002,2024-01-25,550000", "7A000002,2024-03-01,-80000"})
    EXPECT_TRUE(days.contains(QLatin1String(line))) << line;
  for (const char* line : {"1A000002,2023-12-25,250000", "1A000002,2024-01-25,530000", "7A000002,2024-02-25,-80000",
                           "2A000001,2024-03-25,-80000"})
    EXPECT_TRUE(months.contains(QLatin1String(line))) << line;
  EXPECT_TRUE(years.contains(QStringLiteral("6A000001,2023-04-25,300000")));
  // A category's amounts add up to the same whatever the unit.
  const auto sum = [](const QStringList& lines, const QString& code) {
    double total = 0;
    for (const QString& l : lines)
      if (l.startsWith(code + u',')) total += l.section(u',', 2).toDouble();
    return total;
  };
  for (const char* code : {"7A000001", "7A000002", "6A000001", "MS911000"}) {
    EXPECT_EQ(sum(days, QLatin1String(code)), sum(years, QLatin1String(code))) << code;
    EXPECT_EQ(sum(months, QLatin1String(code)), sum(years, QLatin1String(code))) << code;
  }
  const Outcome wrong = Bench({file, "--view", "fortnight", UserPath + "never.csv"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_TRUE(wrong.err.contains("usage:"));
  EXPECT_FALSE(QFile::exists(UserPath + "never.csv"));
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
}

TEST_F(NkBenchTest, FilesThatCannotBeOpenedExitOneAndLeaveNothingBehind) {
  const QString good = MakeSmallDataSet("good.bts");
  const QByteArray bytes = nktest::ReadAllBytes(good);
  struct Case {
    const char* name;
    QByteArray contents;
    const char* message;  // part of the program's message on stderr
  };
  const Case cases[] = {
      {"truncated.bts", bytes.left(bytes.size() - 40), "読み込みが失敗"},
      {"cut-early.bts", bytes.left(bytes.size() / 3), "読み込みが失敗"},
      {"not-packed.bts", "plain text, no zlib stream", "読み込みが失敗"},
  };
  for (const Case& c : cases) {
    const QString path = UserPath + "Data/" + c.name;
    ASSERT_TRUE(nktest::WriteAllBytes(path, c.contents));
    const QString totals = UserPath + "never.csv";
    const Outcome r = Bench({path, "--totals", totals, "--save", UserPath + "Data/never.bts"});
    EXPECT_EQ(r.status, 1) << c.name << "\n" << Report(r).toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << c.name << "\n" << r.err.toStdString();
    EXPECT_TRUE(Leftovers().isEmpty()) << c.name << ": " << Leftovers().join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(totals)) << c.name;
    EXPECT_FALSE(QFileInfo::exists(UserPath + "Data/never.bts")) << c.name;
    EXPECT_EQ(nktest::ReadAllBytes(path), c.contents) << c.name;  // the damaged file is left as it was
  }
}

// Damaged table headers inside a well-packed file: the open refuses the data set with the
// damage message (a journal of 95-byte records once ended the program by an uncaught exception
// in the rebuild of the missing viewer table), and nothing is left beside the file.
TEST_F(NkBenchTest, DamagedTablesExitOneAndLeaveNothingBehind) {
  MakeSmallDataSet("good.bts");
  const QByteArray actual = nktest::ReadAllBytes(Src() + "Actual.BTF");
  struct Case {
    const char* name;
    qint64 offset;
    QByteArray bytes;
    const char* detail;
  };
  const Case cases[] = {
      {"short-records.bts", 0, Int32LE(95), "Actual Data File Structure Error (RecordSize 95"},
      {"long-records.bts", 0, Int32LE(97), "Actual Data File Structure Error (RecordSize 97"},
      {"count-past-end.bts", 4, Int32LE(6), "Actual Data File Structure Error (RecordCount 6"},
      {"odd-flag.bts", 228 + 97 * 2 + 96, QByteArray(1, '\x02'), "Actual Data File Structure Error"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(nktest::WriteAllBytes(Src() + "Actual.BTF", actual));
    DamageFile(Src() + "Actual.BTF", c.offset, c.bytes);
    const QString path = Pack(c.name, true);
    const QByteArray packed = nktest::ReadAllBytes(path);
    const QStringList before = QDir(UserPath + "Data").entryList(QDir::Files | QDir::Hidden);
    const Outcome r = Bench({path, "--totals", UserPath + "never.csv"});
    EXPECT_EQ(r.status, 1) << c.name << "\n" << Report(r).toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("データ構造が破壊されている可能性")) && r.err.contains(c.detail))
        << c.name << "\n" << r.err.toStdString();
    EXPECT_TRUE(Leftovers().isEmpty()) << c.name << ": " << Leftovers().join(' ').toStdString();
    EXPECT_EQ(QDir(UserPath + "Data").entryList(QDir::Files | QDir::Hidden), before) << c.name;
    EXPECT_FALSE(QFileInfo::exists(UserPath + "never.csv")) << c.name;
    EXPECT_EQ(nktest::ReadAllBytes(path), packed) << c.name;
  }
}

mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Saves over real files in a folder every user may write, as a user saves under a name that is
// taken: the replaced file keeps its permissions and stays behind its link; a file the user may
// not write is refused and left as it was; a save that fails leaves no temporary file and no
// in-use file beside the name. The case of another user's file runs nkbench as nobody.
TEST_F(NkBenchTest, SavesKeepTheFileTheyReplace) {
  const nktest::SharedFolder shared;
  ASSERT_FALSE(shared.Path().isEmpty());
  const QString data = shared.Sub("data"), real = shared.Sub("real"), tmp = shared.Sub("tmp");
  const QString source = shared.Path() + "/small.bts";
  ASSERT_TRUE(QFile::copy(MakeSmallDataSet("small.bts"), source));
  ::chmod(QFile::encodeName(source).constData(), 0644);
  const QByteArray old("the file as it was");
  const auto file = [&](const QString& path, mode_t mode) {
    nktest::WriteAllBytes(path, old);
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
  };
  const QString refused = QStringLiteral("このファイルには書き込みの許可がないため、");
  struct Case {
    const char* what;
    std::function<QString()> make;  // makes what is there and returns the name saved under
    QString written;                // the file that holds the saved data set; empty: refused
    mode_t mode = 0;                // its permissions afterwards (those of the file refused)
    Child child = {};
    QString message = {};           // part of the messages of a refusal
  };
  const bool administrator = nktest::CanRunAsOtherUser();
  std::vector<Case> cases = {
      {"private data set", [&] { return file(data + "/private.bts", 0600); }, data + "/private.bts", 0600},
      {"data set open to the group", [&] { return file(data + "/group.bts", 0640); }, data + "/group.bts", 0640},
      {"new data set", [&] { return data + "/new.bts"; }, data + "/new.bts", 0640, {false, 027, {}}},
      {"through a link",
       [&] {
         file(real + "/linked.bts", 0600);
         QFile::link("../real/linked.bts", data + "/link.bts");
         return data + "/link.bts";
       },
       real + "/linked.bts", 0600},
      {"the user's own file made read-only", [&] { return file(data + "/readonly.bts", 0444); }, {}, 0444, {}, refused},
      {"the file cannot be written (as on a full disk)",
       [&] {
         QDir().mkpath(data + "/full.bts.part/x");
         return data + "/full.bts";
       },
       {}, 0, {}, QStringLiteral("データは保存できませんでした。")},
  };
  if (administrator)
    cases.push_back({"another user's read-only file", [&] { return file(data + "/theirs.bts", 0644); }, {}, 0644,
                     {true, -1, {}}, refused});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.child.tmp = tmp;
    const QString target = c.make();
    const QStringList before = QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const Outcome r = Bench({source, "--save", target}, {}, c.child);
    if (!c.written.isEmpty()) {
      EXPECT_EQ(r.status, 0) << Report(r).toStdString();
      EXPECT_NE(nktest::ReadAllBytes(c.written), old);
      EXPECT_EQ(ModeOf(c.written), c.mode);
      if (c.written != target) {
        EXPECT_TRUE(QFileInfo(target).isSymLink()) << "the link was replaced by a file";
        EXPECT_TRUE(QDir(real).entryList({"*.part"}, QDir::AllEntries | QDir::Hidden).isEmpty());
      }
      // The saved file opens with the data set's totals.
      const Outcome reread = Bench({target, "--totals", UserPath + "totals.csv"});
      EXPECT_EQ(reread.status, 0) << Report(reread).toStdString();
      EXPECT_EQ(nktest::ReadAllBytes(UserPath + "totals.csv").toStdString(), kSmallTotals);
      continue;
    }
    EXPECT_EQ(r.status, 1) << Report(r).toStdString();
    EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    if (c.mode != 0) {
      EXPECT_EQ(nktest::ReadAllBytes(target), old);
      EXPECT_EQ(ModeOf(target), c.mode);
    } else {
      EXPECT_FALSE(QFileInfo::exists(target));
    }
    // Nothing beside the name: no temporary file, no in-use file.
    EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    EXPECT_FALSE(QFileInfo::exists(nk::LockFileName(target)));
  }
  EXPECT_TRUE(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
  if (!administrator) GTEST_SKIP() << "another user's read-only file needs the administrator to make it";
}

// A file that cannot be read is not called damaged: the message says it cannot be read and why.
// The file without read permission is tried as nobody (the administrator may read any file).
TEST_F(NkBenchTest, FilesThatCannotBeReadAreNotCalledDamaged) {
  const nktest::SharedFolder shared;
  ASSERT_FALSE(shared.Path().isEmpty());
  const QString folder = shared.Sub("data"), tmp = shared.Sub("tmp");
  const QString good = MakeSmallDataSet("small.bts");
  const bool administrator = nktest::CanRunAsOtherUser();
  struct Case {
    const char* what;
    std::function<QString()> make;
    const char* reason;
    bool otherUser = false;
  };
  const Case cases[] = {
      {"missing file", [&] { return folder + "/missing.bts"; }, "ファイルがありません"},
      {"folder", [&] {
         QDir().mkpath(folder + "/folder.bts");
         return folder + "/folder.bts";
       }, "ファイルではなくフォルダです"},
      {"dangling link", [&] {
         QFile::link(folder + "/gone.bts", folder + "/dangling.bts");
         return folder + "/dangling.bts";
       }, "リンク先のファイルがありません"},
      {"no read permission", [&] {
         const QString path = folder + "/private.bts";
         QFile::copy(good, path);
         ::chmod(QFile::encodeName(path).constData(), 0200);
         return path;
       }, "ファイルを読む許可がありません", administrator},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = c.make();
    const Outcome r = Bench({path, "--totals", tmp + "/never.csv"}, {}, {c.otherUser, -1, tmp});
    EXPECT_EQ(r.status, 1) << Report(r).toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("データのファイルを読み込めません。")) && r.err.contains(path) &&
                r.err.contains(QString::fromUtf8(c.reason)))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("破壊されている"))) << r.err.toStdString();
    EXPECT_TRUE(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
  }
}

// A data set that lacks a table opens: the table check names it and creates it empty (reading
// the budget table for the first budget month before that once ended the program).
TEST_F(NkBenchTest, MissingTablesAreCreatedAndTheDataSetOpens) {
  struct Case {
    const char* name;
    QStringList missing;
    const char* message;
  } cases[] = {
      {"no-budget.bts", {"Budget.BTF"}, "予算ファイルがありません。"},
      {"no-journal.bts", {"Actual.BTF"}, "アクチュアルファイルがありません。"},
      {"no-diary.bts", {"Diary.BTF"}, "日記ファイルがありません。"},
      {"no-rates.bts", {"MRate.BTF", "BRate.BTF"}, "通貨レートファイルがありません。"},
      {"settings-only.bts",
       {"Actual.BTF", "Budget.BTF", "Notes.BTF", "Loan.BTF", "Trade.BTF", "MRate.BTF", "BRate.BTF", "Diary.BTF"},
       "予算ファイルがありません。"},
  };
  for (const Case& c : cases) {
    MakeSmallDataSet("full.bts");
    for (const QString& table : c.missing) ASSERT_TRUE(QFile::remove(Src() + table)) << table.toStdString();
    QStringList files;
    GetDataSetFileList(2, files);
    QStringList present;
    for (const QString& f : files)
      if (!QDir(Src()).entryList({f}, QDir::Files).isEmpty()) present << f;
    const QString path = UserPath + "Data/" + c.name;
    ASSERT_TRUE(PackDataFiles(path, Src(), present, QString(), nullptr));
    const QString totals = UserPath + "totals.csv";
    QFile::remove(totals);
    const Outcome r = Bench({path, "--totals", totals});
    EXPECT_EQ(r.status, 0) << c.name << "\n" << Report(r).toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << c.name << "\n" << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(totals)) << c.name;
    EXPECT_TRUE(Leftovers().isEmpty()) << c.name << ": " << Leftovers().join(' ').toStdString();
  }
}

TEST_F(NkBenchTest, PasswordComesFromAFileOrStandardInput) {
  const QString file = MakeSmallDataSet("secret.bts", {{"PassWord", EncodePassWord("Right", 1000)}});
  const QString right = UserPath + "right.txt", wrong = UserPath + "wrong.txt";
  nktest::WriteAllBytes(right, "Right\n");
  nktest::WriteAllBytes(wrong, "Wrong\n");
  struct Case {
    const char* what;
    QStringList args;
    QByteArray input;
    int status;
  };
  const Case cases[] = {
      {"none", {}, {}, 1},
      {"wrong", {"--password-file", wrong}, {}, 1},
      {"right", {"--password-file", right}, {}, 0},
      {"right on stdin", {"--password-file", "-"}, "Right\r\n", 0},
      {"unreadable file", {"--password-file", UserPath + "missing.txt"}, {}, 1},
  };
  for (const Case& c : cases) {
    const Outcome r = Bench(QStringList{file} + c.args, c.input);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << Report(r).toStdString();
    EXPECT_TRUE(Leftovers().isEmpty()) << c.what;
  }
}

// A graph drawn headless: its first page as an image of the plot's size, its printed pages as
// one PDF file whose page count nkbench reports; the ABC pie over the categories.
TEST_F(NkBenchTest, GraphDrawsTheFirstPageAndPrintsEveryPage) {
  const QString file = MakeSmallDataSet("small.bts");
  const QString png = UserPath + "graph.png", pdf = UserPath + "graph.pdf";
  const Outcome r = Bench({file, "--graph", "アカウント(口座)推移グラフ", "--from", "2023/12/01", "--to", "2024/03/31",
                           "--out", png, "--pdf", pdf});
  ASSERT_EQ(r.status, 0) << Report(r).toStdString();
  EXPECT_GE(Phase(r, "graph"), 0);
  EXPECT_EQ(QImage(png).size(), QSize(1600, 900));
  const QRegularExpressionMatch pages = QRegularExpression("^pages ([0-9]+)$", QRegularExpression::MultilineOption).match(r.out);
  ASSERT_TRUE(pages.hasMatch()) << r.out.toStdString();
  QProcess info;
  info.start("pdfinfo", {pdf});
  info.waitForFinished(30000);
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                  .contains(QRegularExpression("^Pages: +" + pages.captured(1) + "$", QRegularExpression::MultilineOption)));
  QProcess text;
  text.start("pdftotext", {"-f", "1", "-l", "1", pdf, "-"});
  text.waitForFinished(30000);
  EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("アカウント(口座)推移グラフ"));
  // Drawn in the program's fonts (the IPA fonts stand for the Windows names), Latin text too.
  QProcess fonts;
  fonts.start("pdffonts", {pdf});
  fonts.waitForFinished(30000);
  const QStringList fontLines = QString::fromUtf8(fonts.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).mid(2);
  ASSERT_FALSE(fontLines.isEmpty());
  for (const QString& line : fontLines) EXPECT_TRUE(line.contains("IPA")) << line.toStdString();

  // The ABC pie over the same months takes the categories as its keys.
  const Outcome abc = Bench({file, "--graph", "ＡＢＣ分析グラフ", "--from", "2023/12/01", "--to", "2024/03/31",
                             "--out", UserPath + "abc.png"});
  EXPECT_EQ(abc.status, 0) << Report(abc).toStdString();
  EXPECT_EQ(QImage(UserPath + "abc.png").size(), QSize(1600, 900));
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
}

// A report's file written headless through the library's request, data step and writer: the
// format by the extension, the account's lines in it; the diary's days; a report with nothing to
// show writes no file.
TEST_F(NkBenchTest, ReportWritesTheAccountDetailFile) {
  const QString file = MakeSmallDataSet("small.bts");
  for (const char* ext : {"csv", "txt", "slk", "htm"}) {
    SCOPED_TRACE(ext);
    const QString out = UserPath + "detail." + ext;
    const Outcome r = Bench({file, "--report", "アカウント(口座)の明細　報告書", "--from", "2024/01/01", "--to",
                             "2024/03/31", "--out", out});
    ASSERT_EQ(r.status, 0) << Report(r).toStdString();
    EXPECT_GE(Phase(r, "report"), 0);
    const QByteArray bytes = nktest::ReadAllBytes(out);
    const QString text = bytes.startsWith("\xFF\xFE") ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2)
                                                      : nk::FromAnsi(bytes);
    EXPECT_TRUE(text.contains("アカウント(口座)の明細")) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains("2024/01/01 ～ 2024/03/31")) << text.left(300).toStdString();
    if (QLatin1String(ext) == QLatin1String("csv")) EXPECT_TRUE(text.contains("\"1,500\"")) << text.toStdString();
  }
  // The diary: every day with a diary in the period, its date and text lines.
  const QString diary = UserPath + "diary.csv";
  const Outcome days = Bench({file, "--report", "日記　報告書", "--from", "2024/01/01", "--to", "2024/12/31", "--out", diary});
  ASSERT_EQ(days.status, 0) << Report(days).toStdString();
  const QString diaryText = nk::FromAnsi(nktest::ReadAllBytes(diary));
  EXPECT_TRUE(diaryText.contains("2024/02/11,,建国記念の日\r\n,,梅を見に行った")) << diaryText.toStdString();
  // The brand report of a data set without trades: no data, no file.
  const Outcome none = Bench({file, "--report", "銘柄別譲渡損益明細　報告書", "--from", "2024/01/01", "--to", "2024/12/31",
                              "--out", UserPath + "brands.csv"});
  EXPECT_EQ(none.status, 1);
  EXPECT_TRUE(none.err.contains("対象データはありませんでした。")) << none.err.toStdString();
  EXPECT_FALSE(QFile::exists(UserPath + "brands.csv"));
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
}

// The decoded text of a report file: UTF-16 after its mark, else CP932.
QString ReportText(const QString& path) {
  const QByteArray bytes = nktest::ReadAllBytes(path);
  return bytes.startsWith("\xFF\xFE")
             ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2)
             : nk::FromAnsi(bytes);
}

// The period comparisons take their second period from --from2 .. --to2: January's salary
// stands beside the empty February and March, and the graph names the period it compares.
TEST_F(NkBenchTest, PeriodComparisonsTakeTheSecondPeriod) {
  const QString file = MakeSmallDataSet("small.bts");
  const QString csv = UserPath + "compare.csv";
  const Outcome r = Bench({file, "--report", "期間比較表", "--from", "2024/02/01", "--to", "2024/03/31", "--from2",
                           "2024/01/01", "--to2", "2024/01/31", "--out", csv});
  ASSERT_EQ(r.status, 0) << Report(r).toStdString();
  const QString text = ReportText(csv);
  EXPECT_TRUE(text.contains("2024/01/01")) << text.toStdString();
  EXPECT_TRUE(text.contains("\"300,000\"")) << text.toStdString();
  const QString pdf = UserPath + "compare.pdf";
  const Outcome g = Bench({file, "--graph", "期間比較グラフ", "--from", "2024/02/01", "--to", "2024/03/31", "--from2",
                           "2024/01/01", "--to2", "2024/01/31", "--out", UserPath + "compare.png", "--pdf", pdf});
  ASSERT_EQ(g.status, 0) << Report(g).toStdString();
  QProcess pdfText;
  pdfText.start("pdftotext", {pdf, "-"});
  pdfText.waitForFinished(30000);
  // The second period's caption ("～" may come back from the PDF as another wave dash).
  EXPECT_TRUE(QString::fromUtf8(pdfText.readAllStandardOutput())
                  .contains(QRegularExpression("2024/01/01 . 2024/01/31")));
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
}

// The register's list report through its report button: the cash account's lines in the file;
// a budget register without budget lines refuses as the register does, and writes nothing.
TEST_F(NkBenchTest, RegisterWritesItsListReport) {
  const QString file = MakeSmallDataSet("small.bts");
  const QString csv = UserPath + "register.csv";
  const Outcome r = Bench({file, "--register", "1A000001", "--report", "アクチュアルデータ　報告書", "--out", csv});
  ASSERT_EQ(r.status, 0) << Report(r).toStdString();
  EXPECT_GE(Phase(r, "report"), 0);
  const QString text = ReportText(csv);
  EXPECT_TRUE(text.contains("アクチュアルデータ")) << text.toStdString();
  EXPECT_TRUE(text.contains("2024/01/05")) << text.toStdString();
  EXPECT_TRUE(text.contains("\"1,500\"")) << text.toStdString();
  // Over a period: only its lines.
  const Outcome part = Bench({file, "--register", "1A000001", "--report", "アクチュアルデータ　報告書", "--from",
                              "2024/01/20", "--to", "2024/01/31", "--out", csv});
  ASSERT_EQ(part.status, 0) << Report(part).toStdString();
  EXPECT_FALSE(ReportText(csv).contains("2024/01/05"));
  EXPECT_TRUE(ReportText(csv).contains("2024/01/24"));
  const Outcome budget = Bench({file, "--register", "7A000001", "--report", "予算データ　報告書", "--out",
                                UserPath + "budget.csv"});
  EXPECT_EQ(budget.status, 1) << Report(budget).toStdString();
  EXPECT_TRUE(budget.err.contains("レポートに出力するデータがありません")) << budget.err.toStdString();
  EXPECT_FALSE(QFile::exists(UserPath + "budget.csv"));
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
}

// Damaged and hostile request files through --request, each read by the library its name
// belongs to: a clear refusal (status 1) or an answer, never a crash, and the data set never
// written.
TEST_F(NkBenchTest, RequestFilesAreAnsweredOrRefused) {
  const QString file = MakeSmallDataSet("small.bts");
  const QByteArray packed = nktest::ReadAllBytes(file);
  const QString graph = QStringLiteral("アカウント(口座)推移グラフ"), detail = QStringLiteral("アカウント(口座)の明細　報告書");
  const auto request = [](const QString& name, const QString& reportKeys, const QStringList& keys) {
    QString text = "[REPORT]\r\nREPORTNAME=" + name + "\r\n" + reportKeys + "\r\n[KEYLIST]\r\n";
    for (int i = 0; i < keys.size(); ++i) text += QStringLiteral("KEY%1=%2\r\n").arg(i + 1).arg(keys[i]);
    text += QStringLiteral("COUNT=%1\r\n").arg(keys.size());
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
  };
  const QString period = "REPORTDATE1=2024/01/01\r\nREPORTDATE2=2024/03/31\r\n";
  const QStringList cash = {"1A000001,現金,1A000001"};
  const struct {
    const char* what;
    QByteArray bytes;
    const char* out;     // extension of the output
    bool answered;
    const char* err;     // part of the message on standard error when refused
  } cases[] = {
      {"graph as written", request(graph, period, cash), "png", true, ""},
      {"graph bounds at the end of the int range",
       request(graph, period + "Bounds=2147483647,2147483647,2147483647,2147483647\r\n", cash), "png", true, ""},
      {"graph with one key 200 times", request(graph, period, QStringList(200, cash[0])), "png", true, ""},
      {"graph to the year 9999", request(graph, "REPORTDATE1=2024/01/01\r\nREPORTDATE2=9999/12/31\r\n", cash), "png",
       true, ""},
      {"graph from a day that is none", request(graph, "REPORTDATE1=2025/02/30\r\nREPORTDATE2=2025/03/31\r\n", cash),
       "png", false, "出力開始日「2025/02/30」は正しい日付ではありません。"},
      {"report as written", request(detail, period, cash), "csv", true, ""},
      {"report with one key 200 times", request(detail, period, QStringList(200, cash[0])), "csv", true, ""},
      {"report period reversed", request(detail, "REPORTDATE1=2016/12/31\r\nREPORTDATE2=2016/01/01\r\n", cash), "csv",
       false, "出力終了日が出力開始日より前になっています。"},
      {"report end that is no date", request(detail, "REPORTDATE1=2024/01/01\r\nREPORTDATE2=abc\r\n", cash), "csv",
       false, "出力終了日「abc」は正しい日付ではありません。"},
      {"report cut short", request(detail, period, cash).left(41), "csv", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString req = UserPath + "request.BTF", out = UserPath + "answer." + c.out;
    QFile::remove(out);
    ASSERT_TRUE(nktest::WriteAllBytes(req, c.bytes));
    const Outcome r = Bench({file, "--request", req, "--out", out});
    // A refusal ends with status 1, so that a script can tell it from an answer.
    ASSERT_EQ(r.status, c.answered ? 0 : 1) << Report(r).toStdString();
    EXPECT_TRUE(r.out.contains(c.answered ? "request answered" : "request refused")) << Report(r).toStdString();
    EXPECT_GE(Phase(r, "request"), 0);
    EXPECT_EQ(QFile::exists(out), c.answered);
    if (!c.answered) EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
    // A request reads the data set; it never writes it.
    EXPECT_EQ(nktest::ReadAllBytes(file), packed);
  }
  // The report's lines appear once however many times the key names the account.
  const QString once = UserPath + "once.csv", many = UserPath + "many.csv";
  ASSERT_TRUE(nktest::WriteAllBytes(UserPath + "once.BTF", request(detail, period, cash)));
  ASSERT_TRUE(nktest::WriteAllBytes(UserPath + "many.BTF", request(detail, period, QStringList(200, cash[0]))));
  ASSERT_EQ(Bench({file, "--request", UserPath + "once.BTF", "--out", once}).status, 0);
  ASSERT_EQ(Bench({file, "--request", UserPath + "many.BTF", "--out", many}).status, 0);
  EXPECT_EQ(nktest::ReadAllBytes(many), nktest::ReadAllBytes(once));
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
}

TEST_F(NkBenchTest, WrongCommandLinesExitTwo) {
  const QList<QStringList> cases = {
      {},
      {"open"},
      {"load", "x.bts"},
      {"open", "x.bts", "--totals"},
      {"open", "x.bts", "--unknown", "y"},
      {"open", "x.bts", "--view", "day"},
      {"open", "x.bts", "--from", "2024/01/01", "--to", "2024/12/31", "--out", "g.png"},
      {"open", "x.bts", "--graph", "G", "--from", "2024/01/01", "--out", "g.png"},
      {"open", "x.bts", "--graph", "G", "--from", "2024-01-01", "--to", "2024/12/31", "--out", "g.png"},
      {"open", "x.bts", "--graph", "G", "--from", "2024/01/01", "--to", "2024/12/31"},
      {"open", "x.bts", "--report", "R", "--from", "2024/01/01", "--to", "2024/12/31", "--out", "r.pdf"},
      {"open", "x.bts", "--report", "R", "--graph", "G", "--from", "2024/01/01", "--to", "2024/12/31", "--out", "r.csv"},
      {"open", "x.bts", "--report", "R", "--to", "2024/12/31", "--out", "r.csv"},
      {"open", "x.bts", "--report", "R", "--from", "2024/01/01", "--to", "2024/12/31", "--from2", "2023/01/01", "--out", "r.csv"},
      {"open", "x.bts", "--from2", "2023/01/01", "--to2", "2023/12/31"},
      {"open", "x.bts", "--register", "1A000001", "--report", "期間比較表", "--out", "r.csv"},
      {"open", "x.bts", "--register", "1A000001", "--report", "アクチュアルデータ　報告書", "--from", "2024/01/01", "--out", "r.csv"},
      {"open", "x.bts", "--request", "r.BTF"},
      {"open", "x.bts", "--import", "text"},
      {"open", "x.bts", "--cancel-at", "5"},
      {"open", "x.bts", "--import", "text", "a.csv", "--cancel-at", "0"},
      {"open", "x.bts", "--request", "r.BTF", "--out", "o.csv", "--totals", "t.csv"},
  };
  for (const QStringList& args : cases) {
    const Outcome r = Start(QStringLiteral(NKBENCH_PATH), args);
    EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains("usage:")) << args.join(' ').toStdString();
  }
}

// The generator's fast path (appended lines, one viewer rebuild) against the journal writer:
// the same journal file and the same totals.
TEST_F(NkBenchTest, GeneratorFastPathMakesWhatTheWriterMakes) {
  const QStringList common = {"--lines", "1500", "--years", "2", "--accounts", "6", "--categories", "60", "--seed", "9"};
  const QString fast = UserPath + "Data/fast.bts", written = UserPath + "Data/written.bts";
  const Outcome a = Start(QStringLiteral(NKBENCH_GEN_PATH), QStringList{fast} + common);
  ASSERT_EQ(a.status, 0) << Report(a).toStdString();
  const Outcome b = Start(QStringLiteral(NKBENCH_GEN_PATH), QStringList{written} + common + QStringList{"--writers"});
  ASSERT_EQ(b.status, 0) << Report(b).toStdString();

  const auto journal = [this](const QString& file, const QString& folder) {
    const QString target = UserPath + folder + "/";
    QDir().mkpath(target);
    EXPECT_TRUE(UnpackDataFiles(file, target, {"ACTUAL.BTF"}, {}, QString(), nullptr));
    return nktest::ReadAllBytes(target + "Actual.BTF");
  };
  const QByteArray fastJournal = journal(fast, "fast"), writtenJournal = journal(written, "written");
  EXPECT_FALSE(fastJournal.isEmpty());
  EXPECT_EQ(fastJournal, writtenJournal);

  const QString t1 = UserPath + "fast.csv", t2 = UserPath + "written.csv";
  ASSERT_EQ(Bench({fast, "--totals", t1}).status, 0);
  ASSERT_EQ(Bench({written, "--totals", t2}).status, 0);
  EXPECT_GT(nktest::ReadAllBytes(t1).count('\n'), 100);
  EXPECT_EQ(nktest::ReadAllBytes(t1).toStdString(), nktest::ReadAllBytes(t2).toStdString());
  EXPECT_TRUE(Leftovers().isEmpty());
}

}  // namespace
