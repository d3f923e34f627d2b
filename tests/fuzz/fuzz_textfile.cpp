// Reading a text file line by line, in stream mode (encoding from the byte-order mark) and in
// text mode. Each input is read as it is and once more behind a filler line long enough that
// the reader's 64 KiB block boundary falls inside the input: the lines after the filler must be
// exactly the lines of the input read alone, wherever a character or a line end is cut.
#include <QStringList>

#include "FuzzSupport.h"
#include "platform/Exception.h"
#include "store/FileDef.h"

namespace {

constexpr size_t kBlock = 65536;

QStringList ReadLines(const QString& path, bool asStream, size_t byteLimit) {
  QStringList lines;
  OpenReadText(path, asStream);
  while (!EofReadText()) {
    QString line;
    ReadTextLine(line);
    lines.append(line);
    // Every line but a last empty one takes at least one byte of the file.
    NKFUZZ_CHECK(size_t(lines.size()) <= byteLimit + 1);
  }
  CloseReadText();
  return lines;
}

// The byte-order mark the stream reader would find, and the width of one character unit.
size_t MarkLength(const QByteArray& in, int& unit) {
  unit = 1;
  if (in.startsWith("\xEF\xBB\xBF")) return 3;
  if (in.startsWith("\xFF\xFE") || in.startsWith("\xFE\xFF")) {
    unit = 2;
    return 2;
  }
  return 0;
}

// "AAAA...A" CR LF in the file's encoding, sized so the input starts just before the block end.
QByteArray Filler(const QByteArray& in, bool asStream, size_t mark, int unit) {
  const bool bigEndian = asStream && in.startsWith("\xFE\xFF");
  const size_t body = size_t(in.size()) - mark;
  size_t units = (kBlock - mark - std::min<size_t>(body / 2, kBlock / 2)) / unit;
  units = std::max<size_t>(units, 3);
  QByteArray filler;
  auto put = [&](char c) {
    if (unit == 1) filler += c;
    else if (bigEndian) filler += QByteArray(1, '\0') + c;
    else filler += QByteArray(1, c) + '\0';
  };
  for (size_t i = 0; i + 2 < units; ++i) put('A');
  put('\r');
  put('\n');
  return filler;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray in(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString plain = nkfuzz::Scratch() + "/plain.txt";
  const QString padded = nkfuzz::Scratch() + "/padded.txt";
  if (!nkfuzz::WriteFile(plain, in.constData(), size)) nkfuzz::Fail("cannot write input");
  for (bool asStream : {true, false}) {
    int unit = 1;
    const size_t mark = asStream ? MarkLength(in, unit) : 0;
    const QByteArray filler = Filler(in, asStream, mark, unit);
    const QByteArray both = in.left(mark) + filler + in.mid(mark);
    if (!nkfuzz::WriteFile(padded, both.constData(), both.size())) nkfuzz::Fail("cannot write input");
    try {
      const QStringList alone = ReadLines(plain, asStream, size);
      QStringList behind = ReadLines(padded, asStream, both.size());
      NKFUZZ_CHECK(!behind.isEmpty() && behind.first() == QString(filler.size() / unit - 2, u'A'));
      behind.removeFirst();
      // A file of only a mark reads as one empty line, a mark and filler as just the filler.
      if (size_t(in.size()) > mark) NKFUZZ_CHECK(behind == alone);
    } catch (const Exception&) {
      nkfuzz::Fail("reading a readable file raised");
    }
  }
  nkfuzz::ForgetMessages();
  return 0;
}
