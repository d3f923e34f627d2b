#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/TestSupport.h"
#include "platform/Cp932.h"

namespace {

using nk::IniEncoding;
using nk::MemIniFile;

QString PathIn(const QString& folder, const QString& name) { return nktest::MakeScratchSubdir(folder) + "/" + name; }

// The layout of a written file, byte for byte: sections in first-written order, keys in
// first-written order, CR LF line ends, one blank line after every section, CP932 text.
TEST(MemIniFile, WritesLayoutAndCp932BytesExactly) {
  const QString path = PathIn("ini_layout", "Nokaru.BTF");
  {
    MemIniFile ini(path);
    EXPECT_FALSE(ini.LoadFailed());
    ini.WriteString("SYSTEM", "Name", QString::fromUtf8("ノカル"));
    ini.WriteInteger("ACCOUNT", "COUNT", 2);
    ini.WriteString("system", "NAME", "x");  // same key: first spellings of both names stay
    ini.WriteBool("SYSTEM", "Flag", true);
    ASSERT_TRUE(ini.UpdateFile());
  }
  const QByteArray expected = QByteArray("[SYSTEM]\r\nName=x\r\nFlag=1\r\n\r\n[ACCOUNT]\r\nCOUNT=2\r\n\r\n");
  EXPECT_EQ(nktest::ReadAllBytes(path), expected);

  MemIniFile again(path);
  EXPECT_EQ(again.Encoding(), IniEncoding::Ansi);
  again.WriteString("SYSTEM", "Name", QString::fromUtf8("ノカル"));
  ASSERT_TRUE(again.UpdateFile());
  // "ノカル" in CP932 is 83 6D 83 4A 83 8B.
  EXPECT_EQ(nktest::ReadAllBytes(path),
            QByteArray("[SYSTEM]\r\nName=\x83\x6D\x83\x4A\x83\x8B\r\nFlag=1\r\n\r\n[ACCOUNT]\r\nCOUNT=2\r\n\r\n"));
  EXPECT_EQ(MemIniFile(path).ReadString("SYSTEM", "Name", ""), QString::fromUtf8("ノカル"));
}

// A file created holding only the UTF-16 mark is written as UTF-16 LE with the mark, and stays
// UTF-16 on every later write; a UTF-8 file with its mark stays UTF-8.
TEST(MemIniFile, KeepsTheEncodingFound) {
  const QString path = PathIn("ini_utf16", "Report.BTF");
  ASSERT_TRUE(nktest::WriteAllBytes(path, QByteArray("\xFF\xFE", 2)));
  const QString text = QString::fromUtf8("名前　𠀋");  // full-width blank and a character outside CP932
  for (int round = 0; round < 2; ++round) {
    MemIniFile ini(path);
    EXPECT_EQ(ini.Encoding(), IniEncoding::Utf16LE);
    ini.WriteString("REPORT", "REPORTNAME", text);
    ASSERT_TRUE(ini.UpdateFile());
    const QByteArray bytes = nktest::ReadAllBytes(path);
    EXPECT_EQ(bytes, QByteArray("\xFF\xFE", 2) + nk::ToUtf16LE(QString("[REPORT]\r\nREPORTNAME=") + text + "\r\n\r\n"));
  }
  EXPECT_EQ(MemIniFile(path).ReadString("report", "reportname", ""), text);

  const QString utf8 = PathIn("ini_utf8", "a.ini");
  ASSERT_TRUE(nktest::WriteAllBytes(utf8, QByteArray("\xEF\xBB\xBF[A]\nk=") + QString::fromUtf8("値").toUtf8() + "\n"));
  MemIniFile u(utf8);
  EXPECT_EQ(u.Encoding(), IniEncoding::Utf8);
  EXPECT_EQ(u.ReadString("A", "k", ""), QString::fromUtf8("値"));
  ASSERT_TRUE(u.UpdateFile());
  EXPECT_EQ(nktest::ReadAllBytes(utf8), QByteArray("\xEF\xBB\xBF[A]\r\nk=") + QString::fromUtf8("値").toUtf8() + "\r\n\r\n");
}

// What a hand-edited or foreign file may hold, and how it reads and writes back.
TEST(MemIniFile, ReadsLenientlyAndWritesBackWhatItKept) {
  const QString path = PathIn("ini_lenient", "x.ini");
  ASSERT_TRUE(nktest::WriteAllBytes(path,
      "orphan=1\n"              // before any section: dropped
      "[ One ]\r\n"
      "  a = 1  \n"             // blanks around name, "=" and value dropped
      "; comment\r"             // comment dropped; lone CR ends a line
      "plain line\r\n"          // kept, but no key
      "b=\r\n"
      "\r\n"
      "[two]\n"
      "c=3\n"
      "[ONE]\n"                 // second appearance merged into the first
      "A=shadowed\n"
      "d=4"));                  // last line without a line end
  MemIniFile ini(path);
  EXPECT_EQ(ini.ReadSections(), QStringList({"One", "two"}));
  EXPECT_EQ(ini.ReadSection("one"), QStringList({"a", "b", "A", "d"}));
  EXPECT_EQ(ini.ReadString("ONE", "A", "?"), "1");  // the first of two equal keys wins
  EXPECT_EQ(ini.ReadString("one", "b", "?"), "");     // present but empty: not the default
  EXPECT_EQ(ini.ReadString("one", "plain line", "?"), "?");
  EXPECT_EQ(ini.ReadString("one", "orphan", "?"), "?");
  EXPECT_EQ(ini.ReadString("none", "a", "?"), "?");
  EXPECT_EQ(ini.ReadSectionValues("One"), QStringList({"a=1", "b=", "A=shadowed", "d=4"}));
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(nktest::ReadAllBytes(path),
            QByteArray("[One]\r\na=1\r\nplain line\r\nb=\r\nA=shadowed\r\nd=4\r\n\r\n[two]\r\nc=3\r\n\r\n"));
}

TEST(MemIniFile, ReadsIntegersAndBooleans) {
  const QString path = PathIn("ini_int", "n.ini");
  ASSERT_TRUE(nktest::WriteAllBytes(path,
      "[N]\ndec=42\nneg=-7\nhex1=$1F\nhex2=0x1f\nbad=12a\nempty=\nbig=2147483648\nmax=2147483647\nmin=-2147483648\n"
      "b0=0\nb2=2\n"));
  MemIniFile ini(path);
  struct Case { const char* key; int expected; };
  const Case cases[] = {{"dec", 42}, {"neg", -7}, {"hex1", 31}, {"hex2", 31}, {"bad", -1}, {"empty", -1},
                        {"big", -1}, {"max", 2147483647}, {"min", -2147483647 - 1}, {"missing", -1}};
  for (const Case& c : cases) EXPECT_EQ(ini.ReadInteger("n", c.key, -1), c.expected) << c.key;
  EXPECT_FALSE(ini.ReadBool("N", "b0", true));
  EXPECT_TRUE(ini.ReadBool("N", "b2", false));
  EXPECT_TRUE(ini.ReadBool("N", "missing", true));
  EXPECT_FALSE(ini.ReadBool("N", "bad", false));
}

TEST(MemIniFile, DeletesKeysAndSections) {
  const QString path = PathIn("ini_delete", "d.ini");
  MemIniFile ini(path);
  ini.WriteString("A", "1", "x");
  ini.WriteString("A", "2", "y");
  ini.WriteString("A", "3", "z");
  ini.WriteString("B", "k", "v");
  ini.DeleteKey("a", "2");
  ini.DeleteKey("a", "missing");
  ini.DeleteKey("missing", "1");
  EXPECT_FALSE(ini.ValueExists("A", "2"));
  EXPECT_TRUE(ini.ValueExists("A", "3"));
  EXPECT_EQ(ini.ReadString("A", "3", ""), "z");  // lookups still right after a removal
  ini.WriteString("A", "2", "new");               // a deleted key comes back at the end
  EXPECT_EQ(ini.ReadSection("A"), QStringList({"1", "3", "2"}));

  ini.EraseSection("b");
  EXPECT_FALSE(ini.SectionExists("B"));
  EXPECT_EQ(ini.ReadSections(), QStringList({"A"}));
  ini.DeleteKey("A", "1");
  ini.DeleteKey("A", "2");
  ini.DeleteKey("A", "3");
  EXPECT_FALSE(ini.SectionExists("A"));  // a section without keys counts as missing
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(nktest::ReadAllBytes(path), QByteArray("[A]\r\n\r\n"));
}

// A line break inside a value must not turn into lines of its own (a forged section or key)
// when the file is read back.
TEST(MemIniFile, LineBreaksInsideValuesCannotForgeLines) {
  const QString path = PathIn("ini_forge", "f.ini");
  MemIniFile ini(path);
  ini.WriteString("S", "memo", "a\r\n[SYSTEM]\r\nPassWord=");
  ASSERT_TRUE(ini.UpdateFile());
  MemIniFile back(path);
  EXPECT_EQ(back.ReadSections(), QStringList({"S"}));
  EXPECT_EQ(back.ReadString("S", "memo", ""), "a  [SYSTEM]  PassWord=");
}

// Writing goes through a temporary file renamed over the old one: nothing else is left in the
// folder, and a file that could not be read is never overwritten with the empty object.
TEST(MemIniFile, WritesSafely) {
  const QString folder = nktest::MakeScratchSubdir("ini_safe");
  const QString path = folder + "/s.ini";
  ASSERT_TRUE(nktest::WriteAllBytes(path, "[A]\r\nk=old\r\n\r\n"));
  MemIniFile ini(path);
  ini.WriteString("A", "k", "new");
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"s.ini"}));

  MemIniFile missingFolder(folder + "/no/such/folder/s.ini");
  missingFolder.WriteString("A", "k", "v");
  EXPECT_FALSE(missingFolder.UpdateFile());

  // A folder where the file should be cannot be read: the object refuses to write.
  const QString dirPath = folder + "/adir.ini";
  ASSERT_TRUE(QDir().mkpath(dirPath));
  MemIniFile unreadable(dirPath);
  EXPECT_TRUE(unreadable.LoadFailed());
  unreadable.WriteString("A", "k", "v");
  EXPECT_FALSE(unreadable.UpdateFile());
  EXPECT_TRUE(QFileInfo(dirPath).isDir());
}

}  // namespace
