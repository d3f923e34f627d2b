#pragma once
// The Edy card reader: an outside library in the program folder that reads the history of an
// Edy card on a FeliCa reader/writer and writes it into the per-user history file.
//
// The library ("libNKHttp.so") is loaded by absolute path from the program folder at each read
// and never unloaded. Its one export, with C linkage:
//
//   int EdyReadExec(int64_t* carry, int32_t* lastOrder, const char* dataFolder);
//
//   carry       in/out  the card's balance before its first history line, in ten-thousandths of
//                       a yen (0 on the first attempt of a read)
//   lastOrder   in/out  the last order number read (in: the one of the previous read in the same
//                       window, 0 at first)
//   dataFolder  in      the per-user folder (UserPath) as UTF-8, with its final "/", at most 255
//                       bytes, NUL-terminated; the history goes to dataFolder + "Temp/DLFile.TXT"
//   result      -1 the user cancelled; another negative value: the card could not be read this
//               time, the caller may call again; 0 nothing was read; above 0 the history file
//               was written
//
// History file (UTF-16 LE with its mark, or any encoding a byte-order mark names; CR LF lines):
// line 1 the 16-digit card number alone; every further line date TAB description TAB deposit
// TAB withdrawal, oldest first (further fields are ignored).
//
// RunEdyReader keeps a user safe from two faults of a plain call loop: the history file is
// deleted before every attempt (a read that writes nothing never shows the previous card's
// history), and a reader that keeps failing is called a bounded number of times in a row before
// the user is asked whether to try again or give up.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/Currency.h"
#include "store/TypeDef.h"

namespace nk {

inline constexpr char kEdyReaderFile[] = "libNKHttp.so";
inline constexpr char kEdyReaderExport[] = "EdyReadExec";
// Attempts in a row before the user is asked to try again or give up.
inline constexpr int kEdyReadAttempts = 3;

QString EdyReaderPath();   // ProgramPath + kEdyReaderFile

// The library call, replaceable by tests: loads the library, looks up its export and calls it.
// Returns the reader's result; error is set (and the result meaningless) when the library or its
// export could not be reached.
struct EdyReaderCalls {
  std::function<int(Currency& carry, Integer& lastOrder, const QByteArray& dataFolder, QString& error)> Call;
};
EdyReaderCalls& EdyReaderServices();
void ResetEdyReaderCalls();

// UserPath as the reader gets it: UTF-8, at most 255 bytes (cut at a character boundary).
QByteArray EdyDataFolder();

// The reader writes its history to DLFilePath() (exchange/DLFile.h).

// Calls the reader until it gives a result of 0 or above, or the user gives up. Returns that
// result, or -1 when the read was cancelled (by the reader, by the user, or because the library
// could not be reached; the last after a message naming the library or its export).
int RunEdyReader(Currency& carry, Integer& lastOrder);

}  // namespace nk
