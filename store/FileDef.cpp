#include "store/FileDef.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include "platform/Cp932.h"
#include "platform/Exception.h"

namespace {

constexpr qint64 kBlockSize = 65536;
// Once this much delivered text sits before the next line, it is dropped from the pending text.
constexpr qsizetype kCompactAt = 65536;

enum class TextEncoding { Unknown, Ansi, Utf8, Utf16LE, Utf16BE };

// Turns byte blocks into text, carrying an incomplete character over to the next block.
class BlockDecoder {
 public:
  void Reset() {
    encoding_ = TextEncoding::Unknown;
    decoder_.reset();
    carry_.clear();
    endedInsideCharacter_ = false;
    damaged_ = false;
  }
  void ForceAnsi() { encoding_ = TextEncoding::Ansi; }
  // A file without a mark whose bytes read as UTF-8 (see ChooseEncoding).
  void ForceUtf8() {
    encoding_ = TextEncoding::Utf8;
    // A U+FEFF at a block's start is text like any other (the decoder would drop it there).
    decoder_ = std::make_unique<QStringDecoder>(
        QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
  }

  // Each block is decoded on its own, up to an incomplete character at its end, which waits for
  // the next block. Qt's stateful decoders are not used: on damaged UTF-8 cut at a block edge
  // they give other text than for the whole file (and may drop the character after the edge).
  QString Decode(QByteArrayView block) {
    if (encoding_ == TextEncoding::Unknown) block = DetectEncoding(block);
    QByteArray bytes = carry_ + block.toByteArray();
    const qsizetype cut = bytes.size() - IncompleteTail(bytes);
    carry_ = bytes.mid(cut);
    QString text = DecodeWhole(QByteArrayView(bytes).first(cut));
    if (decoder_ && decoder_->hasError()) damaged_ = true;
    if (Utf16() && MendLoneSurrogates(text)) damaged_ = true;
    return text;
  }

  // What is left at the end of the input: an incomplete character, decoded as damage (the cut
  // last line, told on its own, not as damage of the lines read).
  QString Finish() {
    endedInsideCharacter_ = !carry_.isEmpty();
    QString rest = carry_.isEmpty() ? QString() : DecodeWhole(carry_);
    if (Utf16()) MendLoneSurrogates(rest);
    carry_.clear();
    return rest;
  }
  // True once Decode met bytes its encoding cannot read (an invalid UTF-8 sequence, a UTF-16
  // surrogate without its other half): those characters read as U+FFFD.
  bool Damaged() const { return damaged_; }
  // True once Finish found the input ending with a character begun and not completed.
  bool EndedInsideCharacter() const { return endedInsideCharacter_; }

 private:
  QByteArrayView DetectEncoding(QByteArrayView block) {
    auto starts = [&](const char* mark, qsizetype n) { return block.size() >= n && block.first(n) == QByteArrayView(mark, n); };
    std::optional<QStringConverter::Encoding> qtEncoding;
    qsizetype skip = 0;
    if (starts("\xEF\xBB\xBF", 3)) {
      encoding_ = TextEncoding::Utf8;
      qtEncoding = QStringConverter::Utf8;
      skip = 3;
    } else if (starts("\xFF\xFE", 2)) {
      encoding_ = TextEncoding::Utf16LE;
      qtEncoding = QStringConverter::Utf16LE;
      skip = 2;
    } else if (starts("\xFE\xFF", 2)) {
      encoding_ = TextEncoding::Utf16BE;
      qtEncoding = QStringConverter::Utf16BE;
      skip = 2;
    } else {
      encoding_ = TextEncoding::Ansi;
    }
    // The mark is skipped here; a second U+FEFF right after it is text and stays.
    if (qtEncoding)
      decoder_ = std::make_unique<QStringDecoder>(
          *qtEncoding, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return block.sliced(skip);
  }

  bool Utf16() const { return encoding_ == TextEncoding::Utf16LE || encoding_ == TextEncoding::Utf16BE; }

  QString DecodeWhole(QByteArrayView bytes) {
    if (encoding_ == TextEncoding::Ansi) return nk::FromAnsi(bytes.data(), bytes.size());
    return decoder_->decode(bytes);
  }

  // Bytes at the end of bytes that may begin a character finished by the next block.
  qsizetype IncompleteTail(const QByteArray& bytes) const {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    switch (encoding_) {
      case TextEncoding::Utf8:
        // A lead byte among the last three whose sequence runs past the end.
        for (qsizetype k = 1; k <= 3 && k <= n; ++k) {
          const unsigned char c = p[n - k];
          if ((c & 0xC0) == 0x80) continue;
          if (c < 0xC0) return 0;
          const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
          return length > k ? k : 0;
        }
        return 0;
      case TextEncoding::Utf16LE:
      case TextEncoding::Utf16BE: {
        // An odd byte, and before it a high surrogate waiting for its low half.
        const qsizetype odd = n % 2;
        if (n - odd < 2) return odd;
        const unsigned char high = encoding_ == TextEncoding::Utf16LE ? p[n - odd - 1] : p[n - odd - 2];
        return high >= 0xD8 && high <= 0xDB ? odd + 2 : odd;
      }
      default:
        return EndsWithLeadByte(bytes) ? 1 : 0;
    }
  }

  // True when the last byte of bytes starts a double-byte character (scanning from the start,
  // since a trail byte can look like a lead byte).
  static bool EndsWithLeadByte(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    qsizetype i = 0;
    while (i < bytes.size()) {
      if (nk::IsAnsiLeadByte(p[i])) {
        if (i + 1 == bytes.size()) return true;
        i += 2;
      } else {
        ++i;
      }
    }
    return false;
  }

  TextEncoding encoding_ = TextEncoding::Unknown;
  std::unique_ptr<QStringDecoder> decoder_;
  QByteArray carry_;
  bool endedInsideCharacter_ = false;
  bool damaged_ = false;
};

// Reads a file without a byte-order mark both ways, as CP932 and as UTF-8, and counts the
// characters each reading would have to replace. Fed block by block; a character may straddle
// two blocks.
class EncodingScan {
 public:
  void Feed(QByteArrayView block) {
    for (const char ch : block) {
      const auto c = static_cast<unsigned char>(ch);
      if (c < 0x80 && utf8Need_ == 0 && ansiLead_ == 0) continue;  // ASCII reads alike both ways
      if (c >= 0x80) nonAscii_ = true;
      FeedUtf8(c);
      FeedAnsi(c);
    }
  }
  void Finish() {
    if (utf8Need_ > 0) ++utf8Bad_;
    if (ansiLead_) ++ansiBad_;
    utf8Need_ = 0;
    ansiLead_ = 0;
  }
  bool NonAscii() const { return nonAscii_; }
  qint64 Utf8Bad() const { return utf8Bad_; }
  qint64 AnsiBad() const { return ansiBad_; }

 private:
  // A well-formed UTF-8 sequence (no overlong form, no surrogate, nothing above U+10FFFF).
  void FeedUtf8(unsigned char c) {
    if (utf8Need_ > 0) {
      if (c >= utf8Low_ && c <= utf8High_) {
        --utf8Need_;
        utf8Low_ = 0x80;
        utf8High_ = 0xBF;
        return;
      }
      ++utf8Bad_;  // the sequence breaks off; this byte starts afresh
      utf8Need_ = 0;
    }
    if (c < 0x80) return;
    utf8Low_ = 0x80;
    utf8High_ = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) utf8Need_ = 1;
    else if (c >= 0xE0 && c <= 0xEF) utf8Need_ = 2;
    else if (c >= 0xF0 && c <= 0xF4) utf8Need_ = 3;
    else ++utf8Bad_;
    if (c == 0xE0) utf8Low_ = 0xA0;
    else if (c == 0xED) utf8High_ = 0x9F;
    else if (c == 0xF0) utf8Low_ = 0x90;
    else if (c == 0xF4) utf8High_ = 0x8F;
  }
  // As nk::FromAnsi reads: a lead byte with a trail that makes no character is one '?', and a
  // trail below 0x40 is then read on its own.
  void FeedAnsi(unsigned char c) {
    if (ansiLead_) {
      const unsigned char lead = ansiLead_;
      ansiLead_ = 0;
      if (nk::IsAnsiDoubleByte(lead, c)) return;
      ++ansiBad_;
      if (c >= 0x40) return;
    }
    if (nk::IsAnsiLeadByte(c)) ansiLead_ = c;
    else if (!nk::IsAnsiSingleByte(c)) ++ansiBad_;
  }

  bool nonAscii_ = false;
  int utf8Need_ = 0;  // continuation bytes still expected
  unsigned char utf8Low_ = 0x80, utf8High_ = 0xBF;  // range of the next continuation byte
  qint64 utf8Bad_ = 0;
  unsigned char ansiLead_ = 0;  // a lead byte waiting for its trail
  qint64 ansiBad_ = 0;
};

// Not the code page alone: on this platform text files from other programs are mostly UTF-8
// without a mark, which the code page would turn into wrong characters.
// The reading of a file without a mark: the one that needs no replacement character. Certain when
// the file is ASCII alone or only one reading is clean; when both are clean UTF-8 wins (CP932
// text almost never forms well-made UTF-8 sequences: its kana lead bytes are UTF-8 continuation
// bytes), when neither is, the one with fewer replacements (CP932 on a tie).
TTextEncodingUsed ChooseEncoding(const EncodingScan& scan) {
  if (!scan.NonAscii()) return {TTextEncoding::Ansi, true};
  const qint64 u = scan.Utf8Bad(), a = scan.AnsiBad();
  if (u == 0 && a > 0) return {TTextEncoding::Utf8, true};
  if (a == 0 && u > 0) return {TTextEncoding::Ansi, true};
  if (u == 0 && a == 0) return {TTextEncoding::Utf8, false};
  return {u < a ? TTextEncoding::Utf8 : TTextEncoding::Ansi, false};
}

struct ReadState {
  QFile file;
  bool open = false;
  bool asStream = false;
  bool exhausted = false;    // every byte has been read and decoded
  BlockDecoder decoder;
  TTextEncodingUsed used;    // how the file is read
  QString pending;           // decoded text not yet delivered, from pendingPos on
  qsizetype pendingPos = 0;
  qsizetype scanFrom = 0;    // no line end starts before this position
  bool lastLineCut = false;  // the last line had no line end and ended inside a character
  QString lastLineEnd;       // the break that ended the last line read ("" for text after the last one)
};

struct WriteState {
  std::unique_ptr<QSaveFile> file;
  bool unicode = false;
  qsizetype replaced = 0;  // characters written as "?"
};

// Characters of Line that do not survive CP932.
qsizetype UnmappableCharacters(const QString& Line) {
  if (nk::IsAnsiSafe(Line)) return 0;
  qsizetype n = 0;
  for (qsizetype i = 0; i < Line.size(); ++i) {
    const qsizetype len = Line[i].isHighSurrogate() && i + 1 < Line.size() && Line[i + 1].isLowSurrogate() ? 2 : 1;
    if (!nk::IsAnsiSafe(QStringView(Line).mid(i, len))) ++n;
    i += len - 1;
  }
  return n;
}

ReadState& Reader() {
  static ReadState state;
  return state;
}

WriteState& Writer() {
  static WriteState state;
  return state;
}

[[noreturn]] void RaiseIo(const QString& fileName, const QString& what, int code) {
  throw EInOutError(fileName + QStringLiteral(": ") + what, code ? code : EIO);
}

// Position and length of the next line end at or after `from`; -1 when there is none yet. When
// any break ends a line, a CR that ends the pending text may still be followed by an LF from the
// next block.
qsizetype FindLineEnd(const ReadState& r, qsizetype from, bool anyBreak, qsizetype& length) {
  const QString& s = r.pending;
  if (!anyBreak) {
    const qsizetype p = s.indexOf(QStringLiteral("\r\n"), from);
    length = 2;
    return p;
  }
  for (qsizetype i = from; i < s.size(); ++i) {
    if (s[i] == u'\n') {
      length = 1;
      return i;
    }
    if (s[i] == u'\r') {
      if (i + 1 < s.size()) {
        length = s[i + 1] == u'\n' ? 2 : 1;
        return i;
      }
      if (r.exhausted) {
        length = 1;
        return i;
      }
      return -1;
    }
  }
  return -1;
}

// Reads and decodes the next block; false when there was nothing left to read.
bool ReadBlock(ReadState& r) {
  if (r.exhausted) return false;
  const QByteArray block = r.file.read(kBlockSize);
  if (r.file.error() != QFileDevice::NoError) RaiseIo(r.file.fileName(), r.file.errorString(), errno);
  if (!block.isEmpty()) r.pending += r.decoder.Decode(block);
  if (r.decoder.Damaged()) r.used.damaged = true;
  if (block.size() < kBlockSize || r.file.atEnd()) {
    r.exhausted = true;
    r.pending += r.decoder.Finish();
  }
  return true;
}

void Compact(ReadState& r) {
  if (r.pendingPos < kCompactAt || r.pendingPos < r.pending.size() / 2) return;
  r.pending.remove(0, r.pendingPos);
  r.scanFrom -= r.pendingPos;
  r.pendingPos = 0;
}

void ResetReader(ReadState& r) {
  if (r.file.isOpen()) r.file.close();
  r.open = false;
  r.exhausted = false;
  r.decoder.Reset();
  r.pending.clear();
  r.pendingPos = 0;
  r.scanFrom = 0;
  r.lastLineCut = false;
}

// Stream mode: a byte-order mark names the encoding; without one the whole file is read once
// both ways first (the first block alone may be ASCII while a name further down is not).
void ChooseReading(ReadState& r) {
  const QByteArray head = r.file.peek(3);
  if (head.startsWith("\xEF\xBB\xBF") || head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
    r.used = {head.startsWith("\xEF") ? TTextEncoding::Utf8
              : head.startsWith("\xFF") ? TTextEncoding::Utf16LE : TTextEncoding::Utf16BE, true};
    return;
  }
  EncodingScan scan;
  for (;;) {
    const QByteArray block = r.file.read(kBlockSize);
    if (r.file.error() != QFileDevice::NoError) RaiseIo(r.file.fileName(), r.file.errorString(), errno);
    if (block.isEmpty()) break;
    scan.Feed(block);
  }
  scan.Finish();
  if (!r.file.seek(0)) RaiseIo(r.file.fileName(), r.file.errorString(), errno);
  r.used = ChooseEncoding(scan);
  if (r.used.encoding == TTextEncoding::Utf8) r.decoder.ForceUtf8();
  else r.decoder.ForceAnsi();
}

void DiscardWriter(WriteState& w) {
  if (w.file) w.file->cancelWriting();
  w.file.reset();
}

}  // namespace

void OpenReadText(const QString& FileName, bool AsStream) {
  ReadState& r = Reader();
  ResetReader(r);
  r.used = {};  // kept after the file is closed, for the caller to ask
  r.asStream = AsStream;
  if (!AsStream) r.decoder.ForceAnsi();
  r.file.setFileName(FileName);
  if (!r.file.open(QIODevice::ReadOnly)) {
    const int code = errno;
    if (AsStream) throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, r.file.errorString()));
    RaiseIo(FileName, r.file.errorString(), code);
  }
  r.open = true;
  if (AsStream) ChooseReading(r);
  r.exhausted = r.file.atEnd();  // an empty file is at its end at once
}

TTextEncodingUsed ReadTextEncoding() { return Reader().used; }

qint64 ReadTextPosition() {
  const ReadState& r = Reader();
  return r.open ? r.file.pos() : 0;
}

bool EofReadText() {
  ReadState& r = Reader();
  if (!r.open) return true;
  return r.exhausted && r.pendingPos >= r.pending.size();
}

void ReadTextLine(QString& Line, TLineEnds Ends) {
  ReadState& r = Reader();
  Line.clear();
  if (!r.open) RaiseIo(r.file.fileName(), QStringLiteral("File not open"), EBADF);
  const bool anyBreak = !r.asStream || Ends == TLineEnds::Any;
  qsizetype length = 0;
  qsizetype end = FindLineEnd(r, r.scanFrom, anyBreak, length);
  while (end < 0) {
    // The text so far holds no line end, except perhaps a CR that ends it and may pair with an
    // LF at the start of the next block.
    r.scanFrom = std::max(r.pendingPos, r.pending.size() - 1);
    const bool more = ReadBlock(r);
    end = FindLineEnd(r, r.scanFrom, anyBreak, length);
    if (!more) break;
  }
  if (end < 0) {
    Line = r.pending.mid(r.pendingPos);
    r.lastLineCut = !Line.isEmpty() && r.decoder.EndedInsideCharacter();
    r.lastLineEnd.clear();
    r.pending.clear();
    r.pendingPos = r.scanFrom = 0;
    return;
  }
  Line = r.pending.mid(r.pendingPos, end - r.pendingPos);
  r.lastLineEnd = r.pending.mid(end, length);
  r.pendingPos = r.scanFrom = end + length;
  Compact(r);
}

bool ReadTextLastLineCut() { return Reader().lastLineCut; }

QString ReadTextLastLineEnd() { return Reader().lastLineEnd; }

void CloseReadText() { ResetReader(Reader()); }

void OpenWriteText(const QString& FileName, bool Unicode) {
  WriteState& w = Writer();
  DiscardWriter(w);
  w.unicode = Unicode;
  w.replaced = 0;
  w.file = std::make_unique<QSaveFile>(FileName);
  if (!w.file->open(QIODevice::WriteOnly)) {
    const int code = errno;
    const QString reason = w.file->errorString();
    w.file.reset();
    if (Unicode) throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, reason));
    RaiseIo(FileName, reason, code);
  }
  if (Unicode && w.file->write("\xFF\xFE", 2) != 2) {
    const int code = errno;
    const QString reason = w.file->errorString();
    DiscardWriter(w);
    RaiseIo(FileName, reason, code);
  }
}

void WriteTextLine(const QString& Line) {
  WriteState& w = Writer();
  if (!w.file) RaiseIo(QString(), QStringLiteral("File not open"), EBADF);
  if (!w.unicode) w.replaced += UnmappableCharacters(Line);
  const QByteArray bytes =
      w.unicode ? nk::ToUtf16LE(QString(Line + QStringLiteral("\r\n"))) : nk::ToAnsi(Line) + QByteArrayLiteral("\r\n");
  if (w.file->write(bytes) != bytes.size()) {
    // The partial output goes at once, not at the next open: a caller that stops at the error
    // leaves no temporary file behind.
    const int code = errno;
    const QString name = w.file->fileName(), reason = w.file->errorString();
    DiscardWriter(w);
    RaiseIo(name, reason, code);
  }
}

void CloseWriteText() {
  WriteState& w = Writer();
  if (!w.file) return;
  std::unique_ptr<QSaveFile> file = std::move(w.file);
  if (!file->commit()) RaiseIo(file->fileName(), file->errorString(), errno);
}

qsizetype ReplacedTextCharacters() { return Writer().replaced; }

bool NeedsUnicode(const QString& Text) { return !Text.isEmpty() && !nk::IsAnsiSafe(Text); }

bool MendLoneSurrogates(QString& Text) {
  bool mended = false;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    if (Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
      ++i;
    } else if (Text[i].isSurrogate()) {
      Text[i] = QChar::ReplacementCharacter;
      mended = true;
    }
  }
  return mended;
}
