// The start panel's guide as a user goes through it: inside the panel's own modal loop the three
// pick fields of the calendar page choose by the mouse (▼, then a row) and by the keys (Down in
// the field, arrows, Enter). With NK_SHOT_DIR set, pictures of the pages with a list or a help
// balloon open are saved there for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/FileGrid.h"
#include "controls/PopList.h"
#include "platform/Fonts.h"
#include "tests/shell/ShellDataSetFixture.h"

namespace {

using nktest::ShellDataSetTest;

TPopListForm* OpenList() { return qobject_cast<TPopListForm*>(nktest::OpenPopup()); }

QPoint RowPoint(int row) { return QPoint(20, row * nk::kPickRowHeight + nk::kPickRowHeight / 2); }

// The panel with the open pop-up drawn where it lies on the screen.
void SaveShot(QWidget* dialog, const QString& name) {
  const QString dir = qEnvironmentVariable("NK_SHOT_DIR");
  if (dir.isEmpty()) return;
  QWidget* popup = nktest::OpenPopup();
  QRect area = dialog->frameGeometry();
  if (popup) area = area.united(popup->geometry());
  QPixmap shot(area.size());
  shot.fill(Qt::darkGray);
  QPainter p(&shot);
  p.drawPixmap(dialog->geometry().topLeft() - area.topLeft(), dialog->grab());
  if (popup) p.drawPixmap(popup->geometry().topLeft() - area.topLeft(), popup->grab());
  p.end();
  QDir().mkpath(dir);
  shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

TEST_F(ShellDataSetTest, GuidePickFieldsChooseByMouseAndByKeysInsideTheRunningPanel) {
  nk::InstallFontSubstitutions();
  TStartForm f;
  f.SetStartType(3);
  struct Field {
    const char* what;
    TEditEs* edit;
    QToolButton* button;
    int mouseRow;        // the row clicked
    int keyDowns;        // Down presses after the list opened on the mouse's choice
    const char* mouseText;
    const char* keyText;
    int keyValue;
    std::function<int()> value;
  };
  const std::vector<Field> fields = {
      {"month", f.StartMonthOfYearEdit, f.StartMonthOfYearBtn, 0, 2, "１月", "３月", 3,
       [&] { return f.StartMonthOfYearValue(); }},
      {"day", f.StartDayOfMonthEdit, f.StartDayOfMonthBtn, 9, 1, "１０日", "１１日", 11,
       [&] { return f.StartDayOfMonthValue(); }},
      {"weekday", f.StartDayOfWeekEdit, f.StartDayOfWeekBtn, 0, 6, "日曜日", "土曜日", 7,
       [&] { return f.StartDayOfWeekValue(); }},
  };
  std::vector<QString> mouseTexts(fields.size()), keyTexts(fields.size());
  std::vector<int> mouseValues(fields.size()), hovered(fields.size(), -2);
  std::vector<bool> listOpened(fields.size(), false);

  std::vector<std::function<void()>> steps;
  steps.push_back([&] { nktest::UserClick(f.NextBtn); });  // introduction -> calendar page
  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& c = fields[i];
    steps.push_back([&, i] { nktest::UserClick(fields[i].button); });
    steps.push_back([&, i] {
      TPopListForm* list = OpenList();
      listOpened[i] = list != nullptr && list->PopupEdit == fields[i].edit;
      if (!list) return;
      nktest::UserMove(list->Grid->viewport(), RowPoint(fields[i].mouseRow));
      hovered[i] = list->CurrentRow;
      SaveShot(&f, QStringLiteral("guide-list-%1").arg(QLatin1String(fields[i].what)));
      nktest::UserClick(list->Grid->viewport(), RowPoint(fields[i].mouseRow));
    });
    steps.push_back([&, i] {
      mouseTexts[i] = fields[i].edit->text();
      mouseValues[i] = fields[i].value();
      nktest::UserClick(fields[i].edit);  // the focus, as a user gives it
      nktest::UserKey(&f, Qt::Key_Down);  // opens the list
    });
    steps.push_back([&, i, c] {
      TPopListForm* list = OpenList();
      if (!list) return;
      for (int k = 0; k < c.keyDowns; ++k) nktest::UserKey(list, Qt::Key_Down);
      nktest::UserKey(list, Qt::Key_Return);
    });
    steps.push_back([&, i] { keyTexts[i] = fields[i].edit->text(); });
  }
  steps.push_back([&] {
    nktest::UserClick(f.NextBtn);  // needs a user name
  });
  nktest::ScopedMessageResponder answers;
  EXPECT_EQ(nktest::RunModal(&f, steps), 2);

  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& c = fields[i];
    EXPECT_TRUE(listOpened[i]) << c.what;
    EXPECT_EQ(hovered[i], c.mouseRow) << c.what << ": the highlight follows the pointer";
    EXPECT_EQ(mouseTexts[i], QString::fromUtf8(c.mouseText)) << c.what;
    EXPECT_EQ(mouseValues[i], c.mouseRow + 1) << c.what;
    EXPECT_EQ(keyTexts[i], QString::fromUtf8(c.keyText)) << c.what;
    EXPECT_EQ(c.value(), c.keyValue) << c.what;
  }
  EXPECT_FALSE(f.MonthOfStartDayGroup->isHidden()) << "a start day other than the 1st shows the month display";
  EXPECT_EQ(nktest::OpenPopup(), nullptr);
}

}  // namespace

namespace {

// The help balloons of the account page open inside the work area, whole, beside their button.
TEST_F(ShellDataSetTest, AccountPageHelpBalloonLiesInsideTheWorkArea) {
  nk::InstallFontSubstitutions();
  TStartForm f;
  f.SetStartType(3);
  QRect balloon, area;
  QString dateFont, nameFont;
  bool dateFixedPitch = true;
  nktest::ScopedMessageResponder answers;
  nktest::RunModal(&f, {
      [&] { nktest::UserClick(f.NextBtn); },
      [&] { f.UserNameEdit->setText(QStringLiteral("山田 花子")); },
      [&] { nktest::UserClick(f.NextBtn); },
      [&] {
        dateFont = QFontInfo(f.DateEdit->font()).family();
        const QFontMetrics metrics(f.DateEdit->font());
        dateFixedPitch = metrics.horizontalAdvance(QLatin1Char('1')) == metrics.horizontalAdvance(QLatin1Char('W'));
        nameFont = QFontInfo(f.NameEdit->font()).family();
        TShortHelpBtn* help = nullptr;
        for (auto* b : f.Panel2->findChildren<TShortHelpBtn*>())
          if (!help || b->y() < help->y()) help = b;
        if (help) nktest::UserClick(help);  // the balloon waits in a loop of its own
      },
      [&] {
        QWidget* popup = nktest::OpenPopup();
        if (!popup) return;
        balloon = popup->geometry();
        area = popup->screen()->availableGeometry();
        SaveShot(&f, QStringLiteral("guide-account-help"));
        nktest::UserKey(popup, Qt::Key_Escape);
      },
  });
  ASSERT_FALSE(balloon.isEmpty());
  EXPECT_TRUE(area.contains(balloon)) << balloon.x() << "," << balloon.y() << " " << balloon.width() << "x" << balloon.height();
  EXPECT_EQ(dateFont, nameFont) << "the date field uses the font of the other fields";
  EXPECT_FALSE(dateFixedPitch) << "the program's proportional dialog font, not a fixed-pitch Latin one";
}

}  // namespace
