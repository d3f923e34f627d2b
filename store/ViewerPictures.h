#pragma once
// The pictures the viewers draw for a day's diary, the summary columns' open and close arrows and
// the period buttons: the installation's file where it ships one (read at start-up into
// DiaryMarkBmp, TotalArrowBmp and DateButtonBmp), otherwise one picture drawn here. Every window
// that shows one of these pictures takes it from here, so the same name always looks the same.
#include <QImage>

// "Btn_DiaryFull.Bmp" (the day has a diary) or "Btn_DiaryEmpty.Bmp".
QImage DiaryMarkPicture(bool Full);
// "Arrow_TotalOpen.Bmp" (shows a hidden summary column) or "Arrow_TotalClose.Bmp".
QImage TotalArrowPicture(bool Open);
// The budget viewer's summary button: "Arrow_TotalOpen.Bmp" while its summary columns are
// collapsed, "Arrow_TotalClose.Bmp" while they show. Those columns stand at the right edge, so
// where the installation ships no file the drawn arrow points the way they go: left while they
// are collapsed (they open out leftwards), right while they show (they fold away to the right).
QImage SummaryButtonPicture(bool Collapsed);
// "Btn_NextDate.Bmp" / "Btn_PrevDate.Bmp" while the button scrolls the period columns, and
// "Btn_NextDateS.Bmp" / "Btn_PrevDateS.Bmp" while it moves to another period.
QImage DateButtonPicture(bool Next, bool Period);

// The drawings that stand in where the installation has no file.
QImage DrawnDiaryMark(bool Full);
QImage DrawnTotalArrow(bool Open);
QImage DrawnDateButton(bool Next, bool Period);
