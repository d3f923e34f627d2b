#pragma once
// TEditLabelEs: a caption of a report or graph window's header that the window edits in place
// (a click lays an edit field over it). While its caption is empty it keeps DefaultWidth, so an
// emptied label can still be clicked and filled again.
#include <QString>
#include <QWidget>

#include <functional>

#include "platform/Color.h"
#include "platform/Events.h"

class TEditLabelEs : public QWidget {
  Q_OBJECT
 public:
  explicit TEditLabelEs(QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  // Sets the text; an AutoSize label then takes the text's width (DefaultWidth when empty),
  // keeping its left edge, right edge or centre by Alignment.
  void SetCaption(const QString& caption);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  int DefaultWidth = 120;
  TAlignment Alignment = taLeftJustify;
  TColor FontColor = clBlack;
  TMouseEvent OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void FitWidth();
  QString caption_;
  bool autoSize_ = false;
};
