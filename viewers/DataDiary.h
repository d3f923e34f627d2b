#pragma once
// Helpers of the diary store (the data module's diary operations live in DataDiary.cpp): the
// cutting of a day's text into keyed pieces, the title rule and the row text of the diary list.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "platform/DateTime.h"

namespace nk {

constexpr int kDiaryPieceUnits = 80;   // UTF-16 units of one stored piece
constexpr int kDiaryMaxPieces = 99;    // pieces under one line number
constexpr int kDiaryFirstLineNo = 2;   // the first line of a day is numbered 0002
constexpr int kDiaryLastLineNo = 9999;  // four digits

// One record of a day's text: key date (10) + line number (4) + piece number (2), and the piece.
struct DiaryPiece {
  QString key;
  QString text;
};

// Cuts DText (lines separated by CR LF; one trailing CR LF adds nothing) into the records of
// DDate. A piece holds 80 units, 79 where the 80th would be the first half of a surrogate pair.
// False when the text needs a line number beyond 9999 (Pieces is then incomplete).
bool DiaryPieces(const QString& DDate, const QString& DText, std::vector<DiaryPiece>& Pieces);

// Characters up to and including the space trimmed at both ends (a full-width space stays).
QString DiaryTrim(const QString& Line);
// The first line that is not blank after DiaryTrim, trimmed; empty when none.
QString DiaryTitleOf(const QStringList& Lines);
// "yyyy/mm/dd(aaa)": the day with its short Japanese weekday name.
QString DiaryDayText(TDateTime Day);
// A row of the diary list: ".2" + "yyyy/mm/dd", TAB, "yyyy/mm/dd(aaa) : " + title.
QString DiaryRowText(TDateTime Day, const QString& Title);
// The day of a diary list row (characters 3-12); 0 for the placeholder row or a damaged row.
TDateTime DiaryRowDate(const QString& Row);

// Called with the step's name before every table operation of DiaryWrite; a test throws from it
// to see that a failure at that step leaves the old or the new text whole. Empty normally.
extern std::function<void(const char* step)> DiaryWriteStepHook;

}  // namespace nk
