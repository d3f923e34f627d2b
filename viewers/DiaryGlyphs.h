#pragma once
// The small pictures of the diary windows, the diary list and the calendar: loaded from
// ResourcePath when the file is there, otherwise drawn here in the same size, so the windows
// look complete without the original bitmaps.
#include <QPixmap>
#include <QString>

namespace nk {

// "Mark_PrevYear.Bmp", "Mark_PrevMonth.Bmp", "Mark_NextMonth.Bmp", "Mark_NextYear.Bmp",
// "Btn_EditCal.Bmp", "Btn_Report.Bmp"; an unknown name without a file gives an empty picture.
// "Btn_DiaryFull.Bmp" and "Btn_DiaryEmpty.Bmp" are the viewers' (DiaryMarkPicture) and
// "Mark_Title.Bmp" the dialogs' (TitleMark) at 16 x 16, so that each looks the same everywhere.
QPixmap DiaryGlyph(const QString& fileName);

}  // namespace nk
