#include "print/PageRecorder.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>

#include <filesystem>
#include <system_error>

#include "platform/Fonts.h"
#include "print/Printer.h"
#include "print/ScreenPlayback.h"

namespace {

int UsableDpi(int dpi) { return dpi > 0 ? dpi : nk::kScreenPixelsPerInch; }

}  // namespace

TPageRecorder::TPageRecorder(const TPrinterEx& printer) : painter_(std::make_unique<QPainter>(&picture_)) {
  const int dpiX = UsableDpi(printer.DPIX());
  const int dpiY = UsableDpi(printer.DPIY());
  painter_->scale(static_cast<qreal>(nk::kScreenPixelsPerInch) / dpiX, static_cast<qreal>(nk::kScreenPixelsPerInch) / dpiY);
  canvas_ = std::make_unique<TCanvas>(painter_.get());
  canvas_->PixelsPerInch = dpiY;
}

TPageRecorder::~TPageRecorder() {
  canvas_.reset();
  if (painter_->isActive()) painter_->end();
}

QPicture TPageRecorder::Finish() {
  canvas_.reset();
  if (painter_->isActive()) painter_->end();
  return picture_;
}

void PlayPageOnScreen(QPainter& painter, const QPicture& page, const TPrinterEx& printer) {
  const qreal x = static_cast<qreal>(printer.OffsetX()) * nk::kScreenPixelsPerInch / UsableDpi(printer.DPIX());
  const qreal y = static_cast<qreal>(printer.OffsetY()) * nk::kScreenPixelsPerInch / UsableDpi(printer.DPIY());
  painter.save();
  painter.translate(x, y);
  PlayPictureOnScreen(painter, page);
  painter.restore();
}

void PlayPageOnPrinter(QPainter& painter, const QPicture& page) { painter.drawPicture(QPointF(0, 0), page); }

bool SavePageFile(const QPicture& page, const QString& path) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    QPicture copy = page;  // saving is not a const operation; the copy shares the data
    if (!buffer.open(QIODevice::WriteOnly) || !copy.save(&buffer)) return false;
  }
  // Written beside its place and renamed over it: a page file is a work file of the preview, so
  // it is not forced to the disk (a sync per page would cost more than drawing it), but a reader
  // never finds half a page.
  const QString part = path + QStringLiteral(".part");
  QFile file(part);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const bool written = file.write(bytes) == bytes.size() && file.flush();
  file.close();
  std::error_code error;
  if (written) std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(path).toStdString(), error);
  if (!written || error) {
    QFile::remove(part);
    return false;
  }
  return true;
}

bool LoadPageFile(QPicture& page, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return page.load(&file);
}
