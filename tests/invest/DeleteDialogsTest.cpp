// The brand and currency dialogs that delete show what they delete readable: their panel takes
// no input, but its captions and fields keep the text colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>

#include <algorithm>
#include <functional>

#include "controls/EditEs.h"
#include "data/Catalogue.h"
#include "invest/Brand.h"
#include "invest/MType.h"
#include "store/Funcs.h"
#include "tests/invest/InvestDialogFixture.h"

namespace {

using nktest::Click;
using nktest::InvestDialogTest;
using nktest::WhenShown;

using DeleteDialogsTest = InvestDialogTest;

// The darkest grey of a widget's picture: the ink of its text.
int Ink(QWidget* w) {
  const QImage image = w->grab().toImage();
  int darkest = 255;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  return darkest;
}

TEST_F(DeleteDialogsTest, WhatIsDeletedReadsInTheTextColour) {
  nktest::ScopedMessageResponder answers;
  const int text = qGray(QApplication::palette().color(QPalette::Active, QPalette::Text).rgb());
  struct Case {
    const char* name;
    std::function<void(int& ink, bool& locked)> run;
  } cases[] = {
      {"brand",
       [](int& ink, bool& locked) {
         WhenShown<TBrandForm>([&](TBrandForm& f) {
           ink = Ink(f.NameEdit);
           locked = !f.Panel1->isEnabled();
           Click(f.CancelBtn);
         });
         QString gold = BrandToListText(BrandList->DataOfKey("40001"));
         ExecuteBrand("BrandSet", emDel, gold);
       }},
      {"currency",
       [](int& ink, bool& locked) {
         WhenShown<TMTypeForm>([&](TMTypeForm& f) {
           ink = Ink(f.NameEdit);
           locked = !f.Panel1->isEnabled();
           Click(f.CancelBtn);
         });
         QString row = QStringLiteral("EU\tユーロ\t€\t3\tEUR");
         ExecuteMType(emDel, row);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int ink = 255;
    bool locked = false;
    c.run(ink, locked);
    EXPECT_TRUE(locked);
    EXPECT_LE(ink, text + 40);
  }
}

}  // namespace
