#include "store/FileDef.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

#include <csignal>
#include <random>

#include <sys/resource.h>

#include "common/TestSupport.h"
#include "platform/Cp932.h"
#include "platform/Exception.h"

namespace {

QString FileDefScratch(const QString& name) { return nktest::MakeScratchSubdir("filedef_" + name) + "/" + name; }

QStringList ReadAllLines(const QString& path, bool asStream, TLineEnds ends = TLineEnds::CrLfOnly) {
  QStringList lines;
  OpenReadText(path, asStream);
  while (!EofReadText()) {
    QString line;
    ReadTextLine(line, ends);
    lines.append(line);
  }
  CloseReadText();
  return lines;
}

QByteArray EncodedText(const QString& text, QStringConverter::Encoding e) {
  QStringEncoder enc(e);
  return enc.encode(text);
}

TEST(FileDef, EmptyFile) {
  const QString path = FileDefScratch("empty.txt");
  ASSERT_TRUE(nktest::WriteAllBytes(path, QByteArray()));
  OpenReadText(path, true);
  EXPECT_TRUE(EofReadText());
  QString line = "x";
  ReadTextLine(line);
  EXPECT_EQ(line, "");
  CloseReadText();
  EXPECT_TRUE(ReadAllLines(path, false).isEmpty());
}

// The mark decides the encoding and is not part of the text; only CR LF ends a line.
TEST(FileDef, ReadsByTheByteOrderMark) {
  const QString text = QString::fromUtf8("日付\t金額\r\nlone\rCR and\nLF\r\n\r\n最後");
  const QStringList expected = {QString::fromUtf8("日付\t金額"), "lone\rCR and\nLF", "", QString::fromUtf8("最後")};
  struct Case { const char* name; QByteArray bytes; };
  const Case cases[] = {
      {"utf16le", QByteArray("\xFF\xFE", 2) + nk::ToUtf16LE(text)},
      {"utf16be", QByteArray("\xFE\xFF", 2) + EncodedText(text, QStringConverter::Utf16BE)},
      {"utf8", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
      {"ansi", nk::ToAnsi(text)},
  };
  for (const Case& c : cases) {
    const QString path = FileDefScratch(c.name);
    ASSERT_TRUE(nktest::WriteAllBytes(path, c.bytes));
    OpenReadText(path, true);
    QStringList lines;
    for (int i = 0; i < 4; ++i) {
      EXPECT_FALSE(EofReadText()) << c.name << " line " << i;
      QString line;
      ReadTextLine(line);
      lines.append(line);
    }
    EXPECT_TRUE(EofReadText()) << c.name;  // right after the last line without CR LF
    CloseReadText();
    EXPECT_EQ(lines, expected) << c.name;
  }
  // Without a mark, bytes that only CP932 reads cleanly are CP932 text.
  const QString path = FileDefScratch("nomark");
  ASSERT_TRUE(nktest::WriteAllBytes(path, "\x83\x6D\x83\x4A\x83\x8B\r\n"));
  EXPECT_EQ(ReadAllLines(path, true), QStringList({QString::fromUtf8("ノカル")}));
}

// Without a mark the whole file is read both ways first: the reading that needs no replacement
// character is taken, and said to be certain only when the other one needs some (or the file is
// ASCII alone). A UTF-8 name far behind the first block counts as much as one at the start.
TEST(FileDef, AFileWithoutAMarkIsReadTheWayThatNeedsNoReplacement) {
  const QString meal = QString::fromUtf8("《食費》昼食");  // not clean CP932 as UTF-8 bytes
  const QString bank = QString::fromUtf8("普通預金");      // clean both ways as UTF-8 bytes
  const QString filler(70000, u'a');
  const QString cash = QString::fromUtf8("現金\t現金\t現金\t");
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList lines;
    TTextEncoding encoding;
    bool certain;
  } cases[] = {
      {"ascii", "abc\r\n", {"abc"}, TTextEncoding::Ansi, true},
      {"utf8", meal.toUtf8() + "\r\n" + bank.toUtf8(), {meal, bank}, TTextEncoding::Utf8, true},
      {"utf8_far", filler.toUtf8() + "\r\n" + meal.toUtf8(), {filler, meal}, TTextEncoding::Utf8, true},
      {"both", bank.toUtf8(), {bank}, TTextEncoding::Utf8, false},
      {"cp932", nk::ToAnsi(meal), {meal}, TTextEncoding::Ansi, true},
      // One broken byte as UTF-8; as CP932 each field's last lead byte meets a TAB, and the end.
      {"neither", cash.toUtf8() + "\xFF", {cash + QChar(0xFFFD)}, TTextEncoding::Utf8, false},
  };
  for (const Case& c : cases) {
    const QString path = FileDefScratch(QString("nomark_") + c.name);
    ASSERT_TRUE(nktest::WriteAllBytes(path, c.bytes));
    EXPECT_EQ(ReadAllLines(path, true), c.lines) << c.name;
    EXPECT_EQ(ReadTextEncoding().encoding, c.encoding) << c.name;
    EXPECT_EQ(ReadTextEncoding().certain, c.certain) << c.name;
  }
}

// Long files whose characters fall across the 64 KiB block edges at every offset: surrogate
// pairs, CP932 double-byte codes, UTF-8 sequences, CR LF pairs, and UTF-16 units whose bytes are
// 0D 0A (U+0A0D) or 0A 0D, which must not end a line. One line is longer than a block. None of
// them is taken for damage.
TEST(FileDef, DecodesAcrossBlockEdges) {
  std::mt19937 rng(7);
  const QStringList unicodePieces = {"a", QString::fromUtf8("漢"), QString::fromUtf8("𠀋"), QString(QChar(0x0A0D)),
                                     QString(QChar(0x0D0A)), "\r", "\n", "\t", QString::fromUtf8("ｶ")};
  const QStringList ansiPieces = {"a", QString::fromUtf8("漢"), QString::fromUtf8("表"), QString::fromUtf8("ｶ"), "\r", "\n",
                                  "\\", "~"};
  auto makeLines = [&](const QStringList& pieces, int pad) {
    QStringList lines;
    lines.append(QString(pad, u'x'));
    QString longLine;
    while (longLine.size() < 70000) longLine += pieces[rng() % pieces.size()];
    lines.append(longLine);
    for (int i = 0; i < 4000; ++i) {
      QString line;
      const int len = static_cast<int>(rng() % 60);
      for (int k = 0; k < len; ++k) line += pieces[rng() % pieces.size()];
      lines.append(line);
    }
    // A CR followed by an LF inside a line, or at its end, would be a line end.
    for (QString& line : lines) {
      line.replace(QStringLiteral("\r\n"), QStringLiteral("\r.\n"));
      if (line.endsWith(u'\r')) line += u'.';
    }
    return lines;
  };
  for (int pad = 0; pad < 4; ++pad) {
    const QStringList uLines = makeLines(unicodePieces, pad);
    const QString uText = uLines.join(QStringLiteral("\r\n"));
    const QStringList aLines = makeLines(ansiPieces, pad);
    const QString aText = aLines.join(QStringLiteral("\r\n"));
    ASSERT_TRUE(nk::IsAnsiSafe(aText));
    struct Case { const char* name; QByteArray bytes; const QStringList* lines; };
    const Case cases[] = {
        {"utf16le", QByteArray("\xFF\xFE", 2) + nk::ToUtf16LE(uText), &uLines},
        {"utf16be", QByteArray("\xFE\xFF", 2) + EncodedText(uText, QStringConverter::Utf16BE), &uLines},
        {"utf8", QByteArray("\xEF\xBB\xBF") + uText.toUtf8(), &uLines},
        {"ansi", nk::ToAnsi(aText), &aLines},
    };
    for (const Case& c : cases) {
      const QString path = FileDefScratch(QString(c.name) + "_big");
      ASSERT_TRUE(nktest::WriteAllBytes(path, c.bytes));
      ASSERT_GT(c.bytes.size(), 3 * 65536);
      const QStringList got = ReadAllLines(path, true);
      ASSERT_EQ(got.size(), c.lines->size()) << c.name << " pad " << pad;
      for (qsizetype i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], c.lines->at(i)) << c.name << " pad " << pad << " line " << i;
      // A character cut by a block's edge is no damage of the file.
      EXPECT_FALSE(ReadTextEncoding().damaged) << c.name << " pad " << pad;
    }
  }
}

TEST(FileDef, TextModeReadsAnsiLinesEndingAtAnyBreak) {
  const QString path = FileDefScratch("text.txt");
  ASSERT_TRUE(nktest::WriteAllBytes(path, QByteArray("a\r\nb\nc\rd\r\n\xFF\xFE\r\n") + "\x8B\xE0\x8A\x7A"));
  EXPECT_EQ(ReadAllLines(path, false),
            QStringList({"a", "b", "c", "d", nk::FromAnsi(QByteArray("\xFF\xFE")), QString::fromUtf8("金額")}));
}

// Files from other systems: with TLineEnds::Any a stream line also ends at a lone LF or CR, in
// every encoding the mark selects.
TEST(FileDef, StreamModeCanEndLinesAtAnyBreak) {
  const QString text = QString::fromUtf8("日付\t値\r\nb\nc\rd\r\n\r\re\n");
  const QStringList expected = {QString::fromUtf8("日付\t値"), "b", "c", "d", "", "", "e"};
  struct Case { const char* name; QByteArray bytes; };
  const Case cases[] = {
      {"any_utf16le", QByteArray("\xFF\xFE", 2) + nk::ToUtf16LE(text)},
      {"any_utf16be", QByteArray("\xFE\xFF", 2) + EncodedText(text, QStringConverter::Utf16BE)},
      {"any_utf8", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
      {"any_ansi", nk::ToAnsi(text)},
  };
  for (const Case& c : cases) {
    const QString path = FileDefScratch(c.name);
    ASSERT_TRUE(nktest::WriteAllBytes(path, c.bytes));
    EXPECT_EQ(ReadAllLines(path, true, TLineEnds::Any), expected) << c.name;
    EXPECT_EQ(ReadAllLines(path, true).size(), 3) << c.name;  // the default keeps CR LF only
  }
}

// A CR that is the last character of a 64 KiB block pairs with an LF that starts the next one:
// one line end, not two; a CR there followed by other text is a line end of its own.
TEST(FileDef, AnyBreakPairsACrLfAcrossABlockEdge) {
  const QString ansiLine(65535, u'x');        // the CR is byte 65535, the block's last
  const QString utf16Line(32766, u'y');       // after the 2-byte mark the CR is bytes 65534-65535
  struct Case { const char* name; QByteArray bytes; QStringList expected; };
  const Case cases[] = {
      {"edge_ansi_crlf", nk::ToAnsi(ansiLine + "\r\nz"), {ansiLine, "z"}},
      {"edge_ansi_cr", nk::ToAnsi(ansiLine + "\rz"), {ansiLine, "z"}},
      {"edge_ansi_crcr", nk::ToAnsi(ansiLine + "\r\rz"), {ansiLine, "", "z"}},
      {"edge_utf16_crlf", QByteArray("\xFF\xFE", 2) + nk::ToUtf16LE(utf16Line + "\r\nz"), {utf16Line, "z"}},
      {"edge_utf16_cr_end", QByteArray("\xFF\xFE", 2) + nk::ToUtf16LE(utf16Line + "\r"), {utf16Line}},
  };
  for (const Case& c : cases) {
    const QString path = FileDefScratch(c.name);
    ASSERT_TRUE(nktest::WriteAllBytes(path, c.bytes));
    EXPECT_EQ(ReadAllLines(path, true, TLineEnds::Any), c.expected) << c.name;
  }
}

TEST(FileDef, OpeningAMissingFileRaises) {
  const QString missing = nktest::ScratchDir() + "/no/such.txt";
  EXPECT_THROW(OpenReadText(missing, true), EFOpenError);
  EXPECT_THROW(OpenReadText(missing, false), EInOutError);
  EXPECT_THROW(OpenWriteText(missing, true), EFCreateError);
  EXPECT_THROW(OpenWriteText(missing, false), EInOutError);
  CloseReadText();
  CloseWriteText();
}

// Exact bytes of both output encodings; an existing file is replaced only when the new one is
// complete.
TEST(FileDef, WritesLinesInEitherEncoding) {
  const QString path = FileDefScratch("out.txt");
  ASSERT_TRUE(nktest::WriteAllBytes(path, "previous export"));
  const QString jp = QString::fromUtf8("食費");
  OpenWriteText(path, true);
  WriteTextLine(jp + "\t100");
  WriteTextLine(QString::fromUtf8("𠀋"));
  EXPECT_EQ(nktest::ReadAllBytes(path), QByteArray("previous export"));
  CloseWriteText();
  EXPECT_EQ(nktest::ReadAllBytes(path),
            QByteArray("\xFF\xFE", 2) + nk::ToUtf16LE(jp + "\t100\r\n" + QString::fromUtf8("𠀋") + "\r\n"));
  EXPECT_EQ(ReadAllLines(path, true), QStringList({jp + "\t100", QString::fromUtf8("𠀋")}));

  OpenWriteText(path, false);
  WriteTextLine(jp);
  WriteTextLine("");
  CloseWriteText();
  EXPECT_EQ(nktest::ReadAllBytes(path), QByteArray("\x90\x48\x94\xEF\r\n\r\n"));

  // An output abandoned for another one never replaces its file.
  OpenWriteText(path, false);
  WriteTextLine("half");
  const QString other = FileDefScratch("other.txt");
  OpenWriteText(other, false);
  CloseWriteText();
  EXPECT_EQ(nktest::ReadAllBytes(path), QByteArray("\x90\x48\x94\xEF\r\n\r\n"));
  EXPECT_TRUE(QFileInfo::exists(other));
  EXPECT_THROW(WriteTextLine("not open"), EInOutError);
}

// A write that finds no room (the file-size limit stands for a full disk) raises and lets go of
// its output at once: the partial file (unnamed until it is complete) no longer holds disk space
// while the caller shows its message, and the old file stays.
TEST(FileDef, AFailedWriteLetsGoOfItsOutputAtOnce) {
  const QString path = FileDefScratch("full.txt");
  ASSERT_TRUE(nktest::WriteAllBytes(path, "previous export"));
  const auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System).size(); };
  const qsizetype before = openFiles();
  rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool raised = false;
  try {
    OpenWriteText(path, false);
    for (int i = 0; i < 1000; ++i) WriteTextLine(QString(200, u'x'));
  } catch (const EInOutError&) {
    raised = true;
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(raised);
  EXPECT_EQ(openFiles(), before);
  EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"full.txt"});
  CloseWriteText();
  EXPECT_EQ(nktest::ReadAllBytes(path), QByteArray("previous export"));
}

TEST(FileDef, NeedsUnicode) {
  struct Case { QString text; bool expected; };
  const Case cases[] = {
      {"", false},
      {"plain ASCII 123", false},
      {QString::fromUtf8("日本語の摘要　ｶﾀｶﾅ①"), false},
      {QString::fromUtf8("𠀋"), true},
      {QString::fromUtf8("髙"), false},    // an IBM extension CP932 has
      {QString::fromUtf8("¥100"), true},  // becomes "\" on the way: not the same text
      {QString::fromUtf8("한국"), true},
  };
  for (const Case& c : cases) EXPECT_EQ(NeedsUnicode(c.text), c.expected) << c.text.toStdString();
}

}  // namespace
