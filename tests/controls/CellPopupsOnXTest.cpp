// The calculator and the calendar on a real X server, beside a grid's cell and beside a plain
// field: they open on the release of their button's click, so a press passed on from a pick list
// open elsewhere reaches the button first and its release (which the window system may already
// have sent to the closed list's window) opens them. Whichever way they open, the value chosen goes
// into the field, the keys after them go to the field, and no button is left held.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <string>

#include "common/FieldPopupsOnX.h"
#include "common/UserInput.h"
#include "common/XServer.h"
#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FieldButtons.h"
#include "controls/FileGrid.h"
#include "controls/PopList.h"

namespace {

struct Target {
  const char* name;
  bool calendar;  // else the calculator
  bool inGrid;    // else a plain field with a button beside it
};

struct Fixture {
  QWidget window;
  TEditGridFrame* frame = new TEditGridFrame(&window);
  TFileGrid* grid = frame->Grid;
  TEditEs* listField = new TEditEs(&window);  // a field whose pick list is open elsewhere
  TEditEs* plain = new TEditEs(&window);
  QToolButton* plainButton = nk::MakeFieldButton(&window, nk::FieldGlyph::Calculator);
  TCalcEs calc;
  TCalEs cal;
  bool plainIsDate = false;

  Fixture() {
    window.setWindowTitle(QStringLiteral("通貨レートの入力"));
    window.setGeometry(100, 100, 640, 420);
    frame->setGeometry(10, 10, 330, 200);
    listField->setGeometry(400, 10, 120, 22);
    plain->setGeometry(400, 250, 120, 22);
    plainButton->move(522, 250);
    grid->SetColCount(3);
    grid->SetRowCount(2);
    grid->SetColWidths(0, 100);
    grid->SetColWidths(1, 100);
    grid->SetColWidths(2, 0);
    grid->SetCells(0, 0, QStringLiteral("日付"));
    grid->SetCells(1, 0, QStringLiteral("レート"));
    frame->ModCol = 2;
    frame->FrameInit({etDate, etNum, etNone}, {1, 2, 0}, {"", "0", ""});
    frame->OnShowGridEdit = [this](QObject*, int c, int r, const TRect& rect, TEditType) {
      if (c == 0) frame->F_ShowGridEdit(rect, etDate, grid->Cells(c, r), 10, 0, QStringLiteral("yyyy/mm/dd"), 1, imClose);
      else frame->F_ShowGridEdit(rect, etNum, grid->Cells(c, r), 20, 0, QStringLiteral("0"), 1, imClose);
    };
    frame->OnShowGridCell = [this](QObject*, int c, int r, const TRect& rect) {
      frame->F_ShowGridCell(r, grid->Cells(c, r), rect, 0, frame->clCellColor);
    };
    // As the owners deliver a choice: into the editor, stored through the frame, the editor focused.
    const auto stored = [this](TEditEs* edit) {
      frame->EditExit();
      if (edit->isVisible()) {
        edit->setFocus();
        edit->selectAll();
      }
    };
    frame->OnShowSubForms = [this, stored](QObject*, int c, int) {
      TEditEs* edit = frame->Edit;
      if (c == 0)
        cal.Execute(&window, edit, [edit, stored](QObject*, TDateTime v) {
          edit->SetAsDateTime(v);
          stored(edit);
        });
      else
        calc.Execute(&window, edit, [edit, stored](QObject*, long double v) {
          edit->SetAsFloat(v);
          stored(edit);
        });
    };
    frame->FrameShow();
    plainButton->setFocusProxy(plain);
    QObject::connect(plainButton, &QToolButton::clicked, [this] {
      plain->setFocus();
      if (plainIsDate)
        cal.Execute(&window, plain, [this](QObject*, TDateTime v) {
          plain->SetAsDateTime(v);
          plain->selectAll();
        });
      else
        calc.Execute(&window, plain, [this](QObject*, long double v) {
          plain->SetAsFloat(v);
          plain->selectAll();
        });
    });
  }

  QWidget* PopupShown() {
    QWidget* form = calc.Form() ? static_cast<QWidget*>(calc.Form()) : static_cast<QWidget*>(cal.Form());
    return form && form->isVisible() ? form : nullptr;
  }
};

// Opened by the button (a click, a tap with the pointer resting on it, a press held 60 ms) or by
// Down, with or without another field's pick list open; answered by a choice, Esc or a click on
// an empty place of the window.
TEST(CellPopupsOnX, TheValueChosenGoesIntoTheFieldAndTheKeysAfterItToo) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("CellPopupsOnX.TheValueChosen*"));
    return;
  }
  Fixture f;
  f.window.show();
  f.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window, nktest::kWindowWaitMs));
  ASSERT_TRUE(nktest::WaitForActiveOnServer(&f.window)) << "the window did not become active on the X server";
  const Target targets[] = {
      {"the grid's rate cell", false, true},
      {"the grid's date cell", true, true},
      {"a plain field's calculator", false, false},
      {"a plain field's calendar", true, false},
  };
  const std::pair<const char*, nktest::PopupAnswer> answers[] = {{"a choice", nktest::PopupAnswer::Choose},
                                                                 {"Esc", nktest::PopupAnswer::Esc},
                                                                 {"a click outside", nktest::PopupAnswer::ClickOutside}};
  for (const Target& t : targets) {
    for (const nktest::FieldPopupCase& o : nktest::kFieldPopupOpenings) {
      if (o.open == nktest::PopupOpen::Down && !t.inGrid) continue;  // the plain field opens by its button only
      for (const auto& [answerName, answer] : answers) {
        SCOPED_TRACE(std::string(t.name) + ", " + o.name + ", " + answerName);
        const QString before = t.calendar ? QStringLiteral("2024/05/10") : QStringLiteral("100");
        const QString chosen = t.calendar ? QStringLiteral("2024/05/11") : QStringLiteral("5");
        const QString expected = answer == nktest::PopupAnswer::Choose ? chosen : before;
        const int col = t.calendar ? 0 : 1;
        TEditEs* field = nullptr;
        QToolButton* button = nullptr;
        if (t.inGrid) {
          f.grid->SetCells(0, 1, QStringLiteral("2024/05/10"));
          f.grid->SetCells(1, 1, QStringLiteral("100"));
          f.grid->SetCells(2, 1, QString());
          f.frame->FrameShow();
          f.grid->MoveTo(col, 1);
          f.grid->setFocus();
          QApplication::processEvents();
          f.frame->PlaceEditor();
          ASSERT_TRUE(f.frame->EditorShown());
          field = f.frame->Edit;
          button = f.frame->Btn;
        } else {
          f.plainIsDate = t.calendar;
          f.plain->SetDisplayFormat(t.calendar ? QStringLiteral("yyyy/mm/dd") : QString());
          f.plain->setText(before);
          f.plain->setFocus();
          field = f.plain;
          button = f.plainButton;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, nktest::kWindowWaitMs));
        bool stood = true;
        nktest::FieldPopupPlace place;
        place.button = button;
        place.outside = f.window.mapToGlobal(QPoint(300, 380));
        place.rest = f.window.mapToGlobal(QPoint(600, 400));
        place.openList = [&] {
          ExecutePopList(f.listField, {"円", "ドル", "ユーロ"}, 0,
                         [](QObject*, int) { ADD_FAILURE() << "a choice from the list"; }, nullptr, false);
        };
        place.popup = [&] { return f.PopupShown(); };
        place.whileOpen = [&] {
          if (t.inGrid) stood = f.frame->EditorShown() && f.frame->EditRow() == 1 && f.frame->EditCol() == col;
        };
        nktest::DriveFieldPopup(place, o, answer,
                                t.calendar ? QStringList{"Right", "Return"} : QStringList{"5", "equal", "Return"});
        EXPECT_TRUE(stood) << "the editor left its cell while the pop-up was open";
        if (t.inGrid) EXPECT_EQ(f.grid->Cells(col, 1), expected) << "stored in the cell";
        else EXPECT_EQ(f.plain->text(), expected);
        nktest::XDoTool({"key", "7"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return field->isVisible() && field->hasFocus() && field->text().contains(u'7'); },
                                    nktest::kWindowWaitMs))
            << "the key after the pop-up went to " << (field->isVisible() ? "the field, now " : "no field, ")
            << field->text().toStdString();
        if (t.inGrid) EXPECT_EQ(std::make_pair(f.frame->EditCol(), f.frame->EditRow()), std::make_pair(col, 1));
        EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
        EXPECT_FALSE(button->isDown()) << "the button is left drawn pressed";
        if (t.inGrid) {
          f.frame->DiscardEditor();
          f.frame->FrameShow();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
    }
  }
}

}  // namespace
