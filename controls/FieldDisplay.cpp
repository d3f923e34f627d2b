/*
 * Shows and hides companion widgets along with their field through an event filter, and cuts label
 * texts to the width at hand.
 */
#include "controls/FieldDisplay.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>

#include <vector>

namespace nk {

namespace {

// Owned by the field: its show and hide reach the companions.
class Follower : public QObject {
 public:
  Follower(QObject* owner, std::vector<QPointer<QWidget>> widgets) : QObject(owner), widgets_(std::move(widgets)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // These two events tell of the field's own state, even while its parent is hidden.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
      const bool shown = event->type() == QEvent::ShowToParent;
      for (const QPointer<QWidget>& w : widgets_)
        if (w) w->setVisible(shown);
    }
    return false;
  }

 private:
  std::vector<QPointer<QWidget>> widgets_;
};

}  // namespace

void FollowVisibility(QWidget* field, std::initializer_list<QWidget*> companions) {
  std::vector<QPointer<QWidget>> widgets(companions.begin(), companions.end());
  // The filter sees only later changes, so the present state is applied first; isHidden stays
  // false in a dialog not yet shown.
  for (QWidget* w : companions) w->setVisible(!field->isHidden());
  field->installEventFilter(new Follower(field, std::move(widgets)));
}

void SetFittedText(QLabel* label, const QString& text) {
  // Measured once: a label resized later needs another call.
  const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, label->contentsRect().width());
  label->setText(shown);
  label->setToolTip(shown == text ? QString() : text);
}

}  // namespace nk
