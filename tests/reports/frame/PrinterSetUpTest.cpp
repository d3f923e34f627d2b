// A window's printer set-up with the platform's print dialog: titled as its button, confirmed with
// "OK", opened on the paper and orientation the window prints, with no printer installed (the
// PDF printer stands in), driven by a user's clicks inside its modal loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>

#include "PdfPrinterFixture.h"
#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "print/Printer.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"

namespace {

// Goes through the button boxes at any depth below the dialog and returns the first standard OK
// button, or null when no box has one. It serves the set-up dialog and its properties page alike.
QPushButton* OkButton(QWidget* dialog) {
  for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
    if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) return ok;
  return nullptr;
}

TEST(PrinterSetUp, TheDialogIsTitledAsItsButtonAndOpensOnTheWindowsPaper) {
  nk::ResetLifecycleLinks();
  // UserPath is a global, so its value is kept here and put back before the checks, once the
  // dialog has closed.
  const QString keptUserPath = UserPath;
  UserPath = nktest::MakeScratchSubdir(QStringLiteral("printer-setup")) + u'/';
  nktest::ScopedPdfPrinter printer;
  // The variable is absent for as long as the dialog has to run, and is set to "1" afterwards
  // whatever it held before.
  unsetenv("NK_NO_MODAL");
  // Landscape goes in and portrait must come out, which tests both directions: the dialog shows
  // what it was given and hands back what the user chose.
  TPaperSetup paper{kPaperA4, poLandscape};
  int from = 1, to = 4;
  QString title, accept;
  bool landscapeShown = false, propertiesOpened = false, confirmed = false;
  // The first callable opens the dialog; the steps act on it while it is open and leave their
  // findings in the captured variables, which are checked after the run.
  const bool ran = nktest::RunOnModal(
      [&] { confirmed = nk::SetPrinter(1, 4, from, to, paper); },
      {[&](QWidget* dialog) {
         title = dialog->windowTitle();
         QPushButton* ok = OkButton(dialog);
         // A failing ASSERT returns from this lambda, not from the test, so the variables start
         // out false or empty and the final checks notice a step that stopped early.
         ASSERT_NE(ok, nullptr);
         accept = ok->text();
         if (!qEnvironmentVariableIsEmpty("NK_SCREENSHOT_DIR"))
           dialog->grab().save(qEnvironmentVariable("NK_SCREENSHOT_DIR") + QStringLiteral("/printer_setup.png"));
       },
       [&](QWidget* dialog) {
         auto* properties = dialog->findChild<QPushButton*>(QStringLiteral("properties"));
         ASSERT_NE(properties, nullptr);
         // The click opens a second modal dialog from within a step of the first, so it gets a
         // nested run with a step of its own.
         propertiesOpened = nktest::RunOnModal([&] { nktest::UserClick(properties); },
                                               {[&](QWidget* page) {
                                                 auto* landscape = page->findChild<QRadioButton*>(QStringLiteral("landscape"));
                                                 ASSERT_NE(landscape, nullptr);
                                                 // Has to be read before portrait is chosen, since
                                                 // checking one radio button of a group unchecks the
                                                 // other.
                                                 landscapeShown = landscape->isChecked();
                                                 // The user turns the paper.
                                                 auto* portrait = page->findChild<QRadioButton*>(QStringLiteral("portrait"));
                                                 ASSERT_NE(portrait, nullptr);
                                                 portrait->setFocus();
                                                 nktest::UserKey(portrait, Qt::Key_Space);
                                                 EXPECT_TRUE(portrait->isChecked());
                                                 nktest::UserClick(OkButton(page));
                                               }});
       },
       [&](QWidget* dialog) { nktest::UserClick(OkButton(dialog)); }});
  setenv("NK_NO_MODAL", "1", 1);
  UserPath = keptUserPath;
  EXPECT_TRUE(ran);
  EXPECT_EQ(title, QStringLiteral("印刷設定"));
  EXPECT_EQ(accept, QStringLiteral("OK"));
  EXPECT_TRUE(propertiesOpened);
  EXPECT_TRUE(landscapeShown);
  EXPECT_TRUE(confirmed);
  // The paper was passed in as landscape, so portrait here proves that the choice made on the
  // nested page reached the caller's variable.
  EXPECT_EQ(paper, (TPaperSetup{kPaperA4, poPortrait}));
  EXPECT_EQ(PrinterEx->PaperWidth(), 794);
  // No file was named: the print asks for one.
  EXPECT_TRUE(PrinterEx->Printer().outputFileName().isEmpty());
}

// Every part of the set-up dialog stands inside its frame, in the small and in the expanded form
// (a part left outside would show as a strip beside the dialog).
TEST(PrinterSetUp, EveryPartStandsInsideTheDialogInBothForms) {
  nk::ResetLifecycleLinks();
  const QString keptUserPath = UserPath;
  UserPath = nktest::MakeScratchSubdir(QStringLiteral("printer-setup-forms")) + u'/';
  nktest::ScopedPdfPrinter printer;
  unsetenv("NK_NO_MODAL");
  TPaperSetup paper{kPaperA4, poPortrait};
  int from = 1, to = 4;
  QStringList outside;
  bool expanded = false;
  const auto collectOutside = [&](QWidget* dialog, const QString& form) {
    const QRect frame = dialog->rect();
    for (QWidget* part : dialog->findChildren<QWidget*>()) {
      // Hidden parts are skipped, as are child widgets that are windows themselves and so do not
      // lie within the dialog's frame.
      if (!part->isVisibleTo(dialog) || part->isWindow()) continue;
      // A part's own position is relative to its direct parent, so it is mapped to the dialog
      // before the comparison. In a dialog 400 wide, a part placed at 390 with width 20 is
      // reported.
      const QRect placed(part->mapTo(dialog, QPoint(0, 0)), part->size());
      if (!frame.contains(placed))
        outside << form + u' ' + QString::fromLatin1(part->metaObject()->className()) + u' ' + part->objectName();
    }
  };
  const bool ran = nktest::RunOnModal(
      [&] { nk::SetPrinter(1, 4, from, to, paper); },
      {[&](QWidget* dialog) { collectOutside(dialog, QStringLiteral("small")); },
       [&](QWidget* dialog) {
         for (QPushButton* button : dialog->findChildren<QPushButton*>())
           if (button->isVisible() && button->text().contains(QStringLiteral(">>"))) {
             nktest::UserClick(button);
             // Without this flag a missing ">>" button would go unnoticed, and the small form
             // would simply be measured twice.
             expanded = true;
             break;
           }
       },
       [&](QWidget* dialog) {
         collectOutside(dialog, QStringLiteral("expanded"));
         nktest::UserKey(dialog, Qt::Key_Escape);
       }});
  setenv("NK_NO_MODAL", "1", 1);
  UserPath = keptUserPath;
  EXPECT_TRUE(ran);
  EXPECT_TRUE(expanded);
  EXPECT_TRUE(outside.isEmpty()) << outside.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
