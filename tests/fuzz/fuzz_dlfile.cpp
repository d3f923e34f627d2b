// DLFile.TXT as the statement and Edy imports read it back (it may also come from the outside
// Edy reader): its lines by the byte-order mark, each taken as the import takes it for every
// source, and the lines written again by the writer read back the same.
#include <QFile>

#include "StatementCheck.h"
#include "store/ImportRules.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::InitStatements();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QFile::remove(nk::DLFilePath());
  if (!nkfuzz::WriteFile(nk::DLFilePath(), reinterpret_cast<const char*>(data), size)) nkfuzz::Fail("cannot write input");
  const QStringList lines = nk::ReadDLFileLines();
  NKFUZZ_CHECK(lines.isEmpty() || !lines.last().isEmpty());
  nkfuzz::Say(QStringLiteral("dlfile: %1 lines").arg(lines.size()));
  for (const QString& line : lines) {
    NKFUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
    for (const auto& [handheld, payDates] : {std::pair{true, false}, std::pair{false, false}, std::pair{false, true}}) {
      const nk::DLLine in = nk::ReadDLLine(line, handheld, payDates);
      if (in.fault != nk::DLLineFault::None) continue;
      NKFUZZ_CHECK(nkfuzz::InYears(ParseDate(in.date)) && in.date.size() == 10);
      NKFUZZ_CHECK(in.deposit.IsZero() != in.withdrawal.IsZero());
      NKFUZZ_CHECK(in.payDate.isEmpty() || nkfuzz::InYears(ParseDate(in.payDate)));
      NKFUZZ_CHECK(handheld || in.memo.isEmpty());
    }
  }
  // The writer keeps every field (text that UTF-16 cannot hold aside); a NUL stands as DEL, which
  // the readers refuse in a date or an amount as they refuse any control character (an empty line
  // at the end is no line).
  bool valid = true;
  for (const QString& line : lines) valid = valid && QStringView(line).isValidUtf16();
  if (valid) {
    {
      nk::TDLFileWriter out;
      for (const QString& line : lines) out.Line(line.split(u'\t'));
      out.Close();
    }
    QStringList expected;
    for (const QString& line : lines) expected << QString(line).replace(QChar(u'\0'), nk::kNulStandIn);
    while (!expected.isEmpty() && expected.last().isEmpty()) expected.removeLast();
    NKFUZZ_CHECK(nk::ReadDLFileLines() == expected);
  }
  nkfuzz::ForgetMessages();
  return 0;
}
