#pragma once
// How fields and their texts show: the buttons that belong to a field follow it when it is shown
// or hidden, and a value text too long for its label ends in "…" with the whole text as a tip.
#include <QString>

#include <initializer_list>

class QLabel;
class QWidget;

namespace nk {

// The buttons that belong to a field (its calculator, its short help) are shown and hidden with it.
void FollowVisibility(QWidget* field, std::initializer_list<QWidget*> companions);
// Shows `text` in the label, cut with "…" where it is wider than the label; the whole text is
// then the label's tool tip.
void SetFittedText(QLabel* label, const QString& text);

}  // namespace nk
