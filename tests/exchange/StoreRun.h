#pragma once
// An import window run as a user stores a file with it: the buttons clicked in order while the
// window runs its own loop, every question answered Yes and every notice OK.
#include <QAbstractButton>
#include <QDialog>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

#include "tests/common/TestSupport.h"
#include "tests/common/UserInput.h"

namespace nktest {

struct StoreRun {
  int result = 0;
  QStringList messages;  // the texts shown, in order
};

inline StoreRun ClickThrough(QDialog* Form, std::initializer_list<QAbstractButton*> Buttons) {
  StoreRun run;
  ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    run.messages << m.text;
    return m.type == mtConfirmation ? mrYes : mrOk;
  });
  std::vector<std::function<void()>> steps;
  for (QAbstractButton* button : Buttons) steps.push_back([button] { UserClick(button); });
  run.result = RunModal(Form, steps);
  return run;
}

}  // namespace nktest
