/*
 * Supplies the register's small pictures, from a file when there is one and otherwise painted with
 * QPainter. RegisterPicture looks in its cache, then in the resource folder, and falls back on
 * DrawnRegisterPicture, which picks a drawing function by name. The drawing functions start from a
 * transparent Blank image and paint at fixed coordinates for that image's size, so a new size
 * means new coordinates.
 */
#include "entry/RegisterPictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include "store/Common.h"
#include "store/TypeDef.h"

namespace nk {

namespace {

const QColor kInk(0x33, 0x33, 0x33);
const QColor kBlue(0x33, 0x66, 0x99);
const QColor kPaper(0xFF, 0xFF, 0xF4);

// The fill is needed because a new QImage holds uninitialised pixels, which would show wherever a
// picture leaves its background open.
QImage Blank(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

// A sheet with ruled lines, the base of several pictures.
void Sheet(QPainter& p, const QRectF& r) {
  // Pen and brush are left changed on return, so callers set their own before they draw on.
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawRect(r);
  p.setPen(QPen(QColor(0x80, 0x99, 0xB3), 1));
  // Rules start 4 below the top and come every 3 pixels. For the search button's sheet (top 1.5,
  // bottom 17.5) that gives 5.5, 8.5, 11.5 and 14.5. The half-pixel positions let a pen of width 1
  // fill one pixel row instead of blurring over two.
  for (qreal y = r.top() + 4; y < r.bottom() - 1; y += 3) p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

QImage CloseButton() {
  QImage img = Blank(16, 16);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The round caps add 1.1 at each end, so the cross reaches from 2.9 to 13.1 and stays inside the
  // 16 pixels.
  p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(4, 4), QPointF(12, 12));
  p.drawLine(QPointF(12, 4), QPointF(4, 12));
  return img;
}

QImage SearchButton() {
  QImage img = Blank(24, 20);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  Sheet(p, QRectF(2.5, 1.5, 12, 16));
  p.setPen(QPen(kBlue, 2));
  // An alpha of 200 lets the sheet's rules show faintly through the lens.
  p.setBrush(QColor(0xDD, 0xEE, 0xFF, 200));
  p.drawEllipse(QPointF(14, 9), 4.5, 4.5);
  p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(17.5, 12.5), QPointF(21.5, 17));
  return img;
}

// A sheet with an arrow into it (import) or out of it (export).
QImage ArrowButton(bool in) {
  QImage img = Blank(24, 20);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  Sheet(p, QRectF(in ? 10.5 : 2.5, 1.5, 11, 16));
  QPainterPath arrow;
  // The arrow is 13 wide. Going in, it runs from 1 to a tip at 14, past the sheet's left edge at
  // 10.5; going out, it runs from 9 to 22, past the right edge at 13.5.
  const qreal x0 = in ? 1 : 9, y = 10;
  arrow.moveTo(x0, y - 2);
  arrow.lineTo(x0 + 7, y - 2);
  arrow.lineTo(x0 + 7, y - 5);
  arrow.lineTo(x0 + 13, y);
  arrow.lineTo(x0 + 7, y + 5);
  arrow.lineTo(x0 + 7, y + 2);
  arrow.lineTo(x0, y + 2);
  arrow.closeSubpath();
  p.setPen(QPen(QColor(0x20, 0x60, 0x20), 1));
  p.setBrush(in ? QColor(0x40, 0xA0, 0x40) : QColor(0xE0, 0x80, 0x30));
  p.drawPath(arrow);
  return img;
}

QImage ReportButton() {
  QImage img = Blank(24, 20);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The order of painting gives the depth: the printer body covers the lower edge of the paper
  // going in, and the page coming out covers the body.
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(0xF0, 0xF0, 0xF0));
  p.drawRect(QRectF(6.5, 1.5, 11, 7));  // the paper in
  p.setBrush(QColor(0xB0, 0xB8, 0xC8));
  p.drawRoundedRect(QRectF(1.5, 7.5, 21, 8), 2, 2);  // the printer
  p.setBrush(kPaper);
  p.drawRect(QRectF(5.5, 12.5, 13, 6));  // the page out
  p.setPen(kBlue);
  p.drawLine(QPointF(7.5, 15), QPointF(16.5, 15));
  return img;
}

QImage PalmButton() {
  QImage img = Blank(24, 20);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(0x70, 0x78, 0x88));
  p.drawRoundedRect(QRectF(6.5, 0.5, 11, 19), 2, 2);
  p.setBrush(QColor(0xC8, 0xD8, 0xB8));
  p.drawRect(QRectF(8.5, 2.5, 7, 10));
  return img;
}

// The journal register's mark: a ledger sheet, 15 x 23.
QImage JournalMark() {
  QImage img = Blank(15, 23);
  QPainter p(&img);
  p.setPen(QColor(0, 51, 102));
  p.setBrush(Qt::white);
  // Without antialiasing a pen of width 1 makes this outline cover columns 1 to 13 and rows 3 to
  // 21. The band below therefore starts at 2 and is 11 wide, which fills the inside exactly
  // without touching the frame.
  p.drawRect(1, 3, 12, 18);
  p.fillRect(2, 4, 11, 4, kBlue);
  p.setPen(kBlue);
  for (int y = 11; y <= 18; y += 3) p.drawLine(4, y, 11, y);
  return img;
}

// The budget register's mark: a sheet with a coin, 30 x 30.
QImage BudgetMark() {
  QImage img = Blank(30, 30);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  Sheet(p, QRectF(2.5, 2.5, 18, 24));
  p.setPen(QPen(QColor(0x99, 0x70, 0x10), 1.2));
  p.setBrush(QColor(0xF0, 0xC8, 0x40));
  // Painted over the sheet's lower right corner; with half the pen's width the coin ends at 27.6,
  // inside the 30 pixels.
  p.drawEllipse(QPointF(20, 20), 7, 7);
  p.setPen(QPen(QColor(0x99, 0x70, 0x10), 1.6));
  // Two arms, a stem and one crossbar make a yen sign on the coin.
  p.drawLine(QPointF(17, 17), QPointF(20, 20.5));
  p.drawLine(QPointF(23, 17), QPointF(20, 20.5));
  p.drawLine(QPointF(20, 20.5), QPointF(20, 24.5));
  p.drawLine(QPointF(17.5, 21.5), QPointF(22.5, 21.5));
  return img;
}

// The check-mark column's header: a white tick on the title colour, 12 x 12.
QImage CheckHeader() {
  QImage img = Blank(12, 12);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(0.5, 0.5, 10, 10));
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(2.5, 5.5), QPointF(5, 8.5), QPointF(10.5, 1.5)}));
  return img;
}

QImage PopupArrow() {
  QImage img = Blank(9, 9);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawPolygon(QPolygonF({QPointF(1, 3), QPointF(8, 3), QPointF(4.5, 7)}));
  return img;
}

QImage PopupCalendar() {
  QImage img = Blank(11, 11);
  QPainter p(&img);
  p.setPen(kInk);
  p.setBrush(Qt::white);
  p.drawRect(0, 1, 10, 9);
  p.fillRect(1, 2, 9, 2, QColor(0xC0, 0x30, 0x30));
  // Day dots in two rows (y 5 and 7) of four (x 2, 4, 6 and 8).
  for (int y = 5; y <= 8; y += 2)
    for (int x = 2; x <= 8; x += 2) p.fillRect(x, y, 1, 1, kInk);
  return img;
}

QImage PopupCalculator() {
  QImage img = Blank(11, 11);
  QPainter p(&img);
  p.setPen(kInk);
  p.setBrush(QColor(0xE8, 0xE8, 0xE8));
  p.drawRect(1, 0, 8, 10);
  p.fillRect(2, 1, 7, 2, QColor(0x90, 0xB0, 0x90));
  // Keys in three rows of three: y 4, 6 and 8, x 3, 5 and 7.
  for (int y = 4; y <= 8; y += 2)
    for (int x = 3; x <= 7; x += 2) p.fillRect(x, y, 1, 1, kInk);
  return img;
}

}  // namespace

QImage DrawnRegisterPicture(const QString& name) {
  // Lower case on both sides, so "Btn_Close.Bmp" and "BTN_CLOSE.BMP" find the same drawing.
  const QString n = name.toLower();
  if (n == u"btn_close.bmp") return CloseButton();
  if (n == u"btn_search.bmp") return SearchButton();
  if (n == u"btn_import.bmp") return ArrowButton(true);
  if (n == u"btn_export.bmp") return ArrowButton(false);
  if (n == u"btn_report.bmp") return ReportButton();
  if (n == u"btn_palm.bmp") return PalmButton();
  if (n == u"mark_title1.bmp") return JournalMark();
  if (n == u"mark_budget.bmp") return BudgetMark();
  if (n == u"mark_acheck.bmp") return CheckHeader();
  if (n == u"btn_popup.bmp") return PopupArrow();
  if (n == u"btn_popupcal.bmp") return PopupCalendar();
  if (n == u"btn_popupcalc.bmp") return PopupCalculator();
  return {};
}

QImage RegisterPicture(const QString& name) {
  // Painting asks for the same few pictures again and again: each is read or drawn once.
  static QHash<QString, QImage> pictures;
  // The key is the full path, so a changed ResourcePath leads to a new lookup instead of a picture
  // from the old folder. No lock guards the cache, so calls must come from one thread.
  const QString path = ResourcePath + name;
  const auto found = pictures.constFind(path);
  if (found != pictures.constEnd()) return *found;
  const QImage file(ResolveFileCase(path));
  const QImage picture = file.isNull() ? DrawnRegisterPicture(name) : file;
  // A null picture for an unknown name is kept as well, which spares the disk on repeated
  // requests. A file added later is not noticed while the program runs.
  pictures.insert(path, picture);
  return picture;
}

}  // namespace nk
