#pragma once
// TPaintBox: a windowless-looking drawing area. It paints nothing of its own (the parent shows
// through) and hands its paint event to Paint / OnPaint with a canvas valid for that paint. Mouse
// input arrives as MouseDown / MouseMove / MouseUp in client coordinates, raising the matching
// events; MouseEnter and MouseLeave are the hooks for hover looks.
#include <QWidget>

#include "platform/Color.h"
#include "platform/Events.h"
#include "platform/Gdi.h"

class TPaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit TPaintBox(QWidget* parent = nullptr);

  // The canvas of the running paint (font and brush colour preset from the control); nullptr
  // outside painting.
  TCanvas* Canvas() const { return FCanvas; }

  // The control's colour; with ParentColor set it follows the parent's background.
  TColor Color() const;
  void SetColor(TColor value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);

  TNotifyEvent OnPaint;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

 protected:
  virtual void Paint();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  virtual void Click();
  virtual void DblClick();

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  TCanvas* FCanvas = nullptr;
  TColor FColor = clBtnFace;
  bool FParentColor = true;
  bool FPressed = false;  // a left press started here (a release inside then clicks)
};

namespace nk {

// The background colour a widget's children see (its palette's background role).
TColor BackgroundColorOf(const QWidget* widget);

}  // namespace nk
