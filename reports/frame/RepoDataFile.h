#pragma once
// Reading "Temp/RepoData.BTF", the rows file the main program hands the report library beside its
// request (data/ReportRequest.h writes it).
//
// Layout: an optional byte-order mark, then text lines ending in CR LF (a lone LF or CR ends a
// line too; no empty line is counted after the last break).
//   FF FE        the rest is UTF-16 LE (the viewers, today's status, the diary list)
//   EF BB BF     the rest is UTF-8
//   no mark      the rest is CP932 (the registers' lists)
// A line is either one plain value (today's status, the diary list's days) or comma text (the
// viewers and the registers: store/CommonIni.h `SplitCommaText`).
//
// A missing or unreadable file reads as no value: the reports treat that as "no data was handed
// over" and say so, never as an empty report. An odd trailing byte of a UTF-16 file is dropped.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace nk::repo {

// The text of the bytes, decoded by their mark as above.
QString DecodeRowsText(const QByteArray& bytes);
// The lines of decoded text, split at CR LF, LF or CR; no empty line after the last break.
QStringList SplitRowsLines(const QString& text);
// Each line's comma-text fields (blanks inside a field kept).
QList<QStringList> SplitRowsFields(const QStringList& lines);

// The file's lines; none when it is missing or cannot be read.
std::optional<QStringList> ReadRowsFileLines(const QString& path);
// The file's lines as comma-text fields; none when it is missing or cannot be read.
std::optional<QList<QStringList>> ReadRowsFileFields(const QString& path);

}  // namespace nk::repo
