#pragma once
// Line-oriented text files for imports and exports. One input file and one output file can be
// open at a time (opening another closes the previous one: an unclosed output is discarded).
//
// Reading, stream mode (OpenReadText(..., true)): the encoding comes from the byte-order mark
//   EF BB BF  UTF-8      FF FE  UTF-16 little-endian      FE FF  UTF-16 big-endian
// and without one from the bytes (CP932 or UTF-8, see ReadTextEncoding); the mark is not part
// of the text. By default lines end only at CR LF
// (a lone CR or LF stays inside the line); ReadTextLine(..., TLineEnds::Any) also ends them at a
// lone LF or CR, as imports of users' files need. Text after the last line end is the last line. The bytes are read
// in 64 KiB blocks and decoded by a decoder that keeps its state between blocks, so a character
// (a CP932 double-byte code, a UTF-8 sequence, a UTF-16 surrogate pair, or a CR LF pair of
// UTF-16 units) may straddle two blocks, and a line may be of any length.
// Reading, text mode (OpenReadText(..., false)): CP932 without any mark; a line ends at CR LF,
// LF or CR.
//
// Writing: OpenWriteText(..., true) writes UTF-16 LE after the mark FF FE, otherwise CP932; every
// line ends with CR LF. The output goes to a temporary file in the same folder that
// CloseWriteText renames over FileName, so an existing file is replaced only by a complete one.
//
// Failures raise: EFOpenError / EFCreateError when a stream cannot be opened or created,
// EInOutError for a text file that cannot be opened and for any read or write failure.
#include <QString>

void OpenReadText(const QString& FileName, bool AsStream);
// How the file opened last is (or was, after CloseReadText) read. Stream mode without a byte-order mark: the whole file is
// first read both as CP932 and as UTF-8, and the reading that needs no replacement character is
// taken. Certain for a mark, a file of ASCII alone, or a file that only one reading takes
// cleanly; when both do, UTF-8 (uncertain); when neither does, the one with fewer replacements,
// CP932 on a tie (uncertain). Text mode: CP932, certain.
enum class TTextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };
struct TTextEncodingUsed {
  TTextEncoding encoding = TTextEncoding::Ansi;
  bool certain = true;  // false when a caller should tell the user which reading was taken
  // Set while the file is read (stream mode, UTF-8 or UTF-16): bytes the encoding cannot read
  // (an invalid UTF-8 sequence, a lone UTF-16 surrogate) were read as U+FFFD. The cut last line
  // (ReadTextLastLineCut) does not count.
  bool damaged = false;
};
TTextEncodingUsed ReadTextEncoding();
// Turns every UTF-16 surrogate without its other half in Text into U+FFFD, as a damaged UTF-8
// sequence reads (Qt's UTF-16 decoder passes such a surrogate through, a character no encoding
// holds); true when there was one.
bool MendLoneSurrogates(QString& Text);
// Bytes of the open input file read so far (in blocks: ahead of the lines delivered by up to a
// block); 0 when none is open. For a progress bar over the file's size.
qint64 ReadTextPosition();
// True when every byte has been read and every line delivered.
bool EofReadText();
// Which breaks end a line read in stream mode; text mode always takes all three.
enum class TLineEnds {
  CrLfOnly,  // only CR LF (files this program writes, whose fields may hold a lone CR or LF)
  Any,       // CR LF, LF or a lone CR (files from other programs and systems)
};
// The next line without its line end; empty at the end of the file.
void ReadTextLine(QString& Line, TLineEnds Ends = TLineEnds::CrLfOnly);
// True after the line read last when it was text after the last line end that stops inside a
// character (a lead byte, part of a UTF-8 sequence or of a UTF-16 unit): what is left of a file
// cut off while it was written, a line that reads as another text than was meant.
bool ReadTextLastLineCut();
// The break that ended the line read last ("\r\n", "\n" or "\r"); empty for text after the last
// break. An import that joins the lines of one record (a break inside a quoted cell) puts it back.
QString ReadTextLastLineEnd();
void CloseReadText();

void OpenWriteText(const QString& FileName, bool Unicode);
void WriteTextLine(const QString& Line);
// Completes the output file; raises EInOutError when it could not be written (the file named
// in OpenWriteText then keeps its old contents).
void CloseWriteText();
// Characters of the text written since the last OpenWriteText that CP932 cannot hold and that
// were written as "?" (always 0 for a UTF-16 file). A pair of surrogates counts as one.
qsizetype ReplacedTextCharacters();

// True when Text is not empty and does not survive a round trip through CP932.
bool NeedsUnicode(const QString& Text);
