#pragma once
// Comma text and the numbered-list sections of INI settings files.
//
// Comma text is the form in which rows are stored in settings files and handed between windows:
// the items joined with ",". An item is enclosed in double quotes (inner quotes doubled) when
// it holds a character U+0001 .. U+0020 (controls and the blank), a double quote or a comma;
// the full-width blank never causes quoting. A list of exactly one empty item is written "".
// Reading skips leading characters up to U+0020; a quoted item runs to its closing quote (a
// doubled quote stands for one, a missing closing quote ends the item at the end of the text);
// any other item runs to the first comma or character up to U+0020, so an unquoted blank
// separates items; after an item blanks are skipped and one comma consumed; a comma that ends
// the text adds a final empty item.
//
// Numbered-list section:
//   COUNT=n
//   1=first entry ... n=last entry
// Mode 1 stores each entry unchanged; any other mode stores a TAB row as one comma-text line.
#include <QString>
#include <QStringList>

#include <limits>

class TStringListEs;
namespace nk {
class MemIniFile;
}

namespace nk {

// Comma text -> items. With blankSeparates false (a file from outside) a blank and every control
// character but the tab are ordinary characters inside an unquoted item (the tab still
// separates); blanks between a closing quote and the next comma (or the text's end) belong to no
// item.
QStringList SplitCommaText(QStringView text, bool blankSeparates = true);
// False when a quoted item of the line closes before its item ends: something other than blanks
// and separators follows its closing quote before the next comma ("\"食費,現金,,\"800\"": a stray quote
// closed by the next item's). SplitCommaText starts another item there, so every later item of
// the line would move; an import leaves such a line out and says so. A quote still open at the
// line's end is not counted here (the record reader tells it).
bool CommaQuotesEndItems(QStringView text, bool blankSeparates = true);
// The index of the first such item (every item from it on is in doubt), or -1 when there is none:
// an import that reads only the first fields of a line need not refuse a line whose stray quote
// stands after them.
int CommaQuoteMovesFrom(QStringView text, bool blankSeparates = true);
// The number of items SplitCommaText gives, counted without building them, up to limit: a text of
// limit items or more gives limit, and the walk stops there (a caller comparing with a known count
// need not walk the rest of a long line).
int CommaItemCount(QStringView text, bool blankSeparates = true, int limit = std::numeric_limits<int>::max());
// Items -> one comma-text line.
QString JoinCommaText(const QStringList& items);

}  // namespace nk

// The row's TAB fields as one comma-text line; a trailing TAB adds no empty item.
QString TabToCommaText(const QString& Row);
QString ArrayToCommaText(const QStringList& Values);
// The items of a comma-text line joined with TAB; empty for an empty line.
QString CommaToTabText(const QString& Line);

// Empties Lines and reads the entries 1 .. COUNT of the section in order, skipping empty values
// (Mode other than 1: each turned from comma text into a TAB row). A missing or unreadable file
// gives an empty list.
void ReadIniList(const QString& FileName, const QString& Section, QStringList& Lines, int Mode);
void ReadIniList(const QString& FileName, const QString& Section, TStringListEs& Lines, int Mode);
// The same from a settings file already loaded, for a reader of several lists of one file.
void ReadIniList(const nk::MemIniFile& Ini, const QString& Section, QStringList& Lines, int Mode);
void ReadIniList(const nk::MemIniFile& Ini, const QString& Section, TStringListEs& Lines, int Mode);
// Reads the list as ReadIniList does and tells whether it is whole: the file was there and read,
// COUNT is at least 1, and every entry 1 .. COUNT is present, not empty, free of control
// characters and (Mode other than 1) of at least MinFields comma fields. A file cut off, filled
// with NULs or given a wrong COUNT gives false, so that nothing is made from a part of a list.
bool ReadIniListWhole(const nk::MemIniFile& Ini, const QString& Section, QStringList& Lines, int Mode,
                      int MinFields = 1);
// Writes the entries as keys 1 .. n (Mode other than 1: each TAB row as comma text), COUNT = n,
// removes every numbered key above n (whatever the old COUNT said) and writes the file.
// Failures are ignored (the old file stays as it was); the result tells whether the file was
// written.
bool WriteIniList(const QString& FileName, const QString& Section, const QStringList& List, int Mode);
bool WriteIniList(const QString& FileName, const QString& Section, const TStringListEs& List, int Mode);
