#pragma once
// TEditLabelEs: a caption of a report or graph window's header that the window edits in place
// (a click lays an edit field over it). It is the flat button label of the controls (auto-size,
// alignment, the tinted hover box with a raised edge, sunken while the button is held) with one
// difference: an empty caption is measured as one blank DefaultWidth pixels wide, so an emptied
// label can still be clicked and filled again.
#include "controls/CompoEsControls.h"

class QLineEdit;

class TEditLabelEs : public TBtnLabelEs {
  Q_OBJECT
 public:
  explicit TEditLabelEs(QWidget* parent = nullptr);

  // Text width assumed for an empty caption (auto-size then gives DefaultWidth + 4).
  int DefaultWidth = 120;

 protected:
  TSize CaptionExtent() const override;
};

// Width of an in-place editor laid over a caption: MinWidth, or more where the editor's own frame
// and margins would otherwise cut the last characters of Text in its font.
int InPlaceEditorWidth(const QLineEdit& Editor, const QString& Text, int MinWidth);
