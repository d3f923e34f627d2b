#pragma once
// What the report and graph libraries make of the request's fields that come from outside
// bytes, each in one place for both: the window place "Bounds", the key list's repeated codes
// and the period texts. The program writes none of these wrongly; a damaged or hostile request
// gets a plain refusal or a bounded answer instead of undefined behaviour or endless work.
#include <QString>
#include <QStringList>

#include "platform/DateTime.h"

namespace nk {

// The largest magnitude of a window coordinate or size that a screen can show: window systems
// keep coordinates in 16 bits. Held to it, left + width and top + height always fit an int.
inline constexpr int kScreenCoordinateLimit = 32767;

// [REPORT] Bounds, "left,top,width,height": each part a whole number (blanks around it
// allowed, read as StrToIntDef reads it), a missing or unreadable part taking 0, 0, 640, 480.
// Left and top are held to -kScreenCoordinateLimit..kScreenCoordinateLimit, width and height
// to 0..kScreenCoordinateLimit.
struct RequestBounds {
  int left = 0;      // window's left edge in screen pixels
  int top = 0;       // window's top edge
  int width = 640;   // window width
  int height = 480;  // window height
};
RequestBounds ReadRequestBounds(const QString& Text);

// Takes out every key line ("code TAB caption TAB members") whose code an earlier line already
// has: a key counts once, so a list that names one account many times gives its lines once.
// Lines without a code (the places a missing KEYn leaves) are kept. Linear in the lines.
void DropRepeatedKeys(QStringList& Keys);

// Empty when the period texts of a request are sound, else the message that refuses it: a text
// given must be a real day written "yyyy/mm/dd", and a period (REPORTDATE1 to REPORTDATE2, or
// the second one, REPORTSDATE1 to REPORTSDATE2) whose both ends are given must not end before it
// starts. An empty text is left to the report or graph, as the program writes none where its
// report works on a period.
QString RequestPeriodFault(const QString& Date1, const QString& Date2, const QString& SDate1, const QString& SDate2);
// The date text of End, the first day after a period, for comparing "yyyy/mm/dd" texts against
// the period's end: past 9999/12/31, the last day a date text can name, a text that sorts after
// every date text (so a period to 9999/12/31 still takes its last day's lines).
QString PeriodEndText(TDateTime End);
// Whether Text is a real day written "yyyy/mm/dd" (years 0001 to 9999).
bool IsRequestDateText(const QString& Text);

}  // namespace nk
