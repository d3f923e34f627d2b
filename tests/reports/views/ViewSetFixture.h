#pragma once
// The settings dialogs of the viewer reports as a user meets them: the library's account and
// category lists of a small household data set, month captions for the periods, and the dialog
// run inside its own modal loop while the steps click and type into it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPoint>
#include <QScrollBar>

#include <functional>
#include <vector>

#include "common/UserInput.h"
#include "controls/FileGrid.h"
#include "controls/PopList.h"
#include "controls/ShutGrid.h"
#include "data/CatalogueFixture.h"
#include "platform/Fonts.h"
#include "reports/views/ViewSetForm.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nktest {

// "2024年 4月" .. "2025年 3月".
inline QStringList MonthCaptions() {
  QStringList captions;
  for (int k = 0; k < 12; ++k) {
    const int month = (3 + k) % 12 + 1;
    captions << QStringLiteral("%1年%2月").arg(month >= 4 ? 2024 : 2025).arg(month, 2, 10, QChar(u' '));
  }
  return captions;
}

class ViewSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nk::InstallFontSubstitutions();
    ProgramTitle = QStringLiteral("ノカル６");
    SetMessageCaption(ProgramTitle);
    FillCatalogue();
  }
  void TearDown() override { nk::repo::ResetViewSetModalRun(); }

  // The next Execute call runs its dialog through these steps; `form` is the dialog meanwhile.
  template <typename Form>
  void Drive(Form*& form, std::vector<std::function<void()>> steps) {
    nk::repo::ViewSetModalRun() = [&form, steps](QDialog* dialog) {
      form = static_cast<Form*>(dialog);
      const int result = RunModal(dialog, steps);
      return result;
    };
  }

  // Grid row of the line with `code` in the dialog's check list, -1 when it does not show.
  static int RowOf(const nk::repo::TViewSetForm* form, const QString& code) {
    const int line = form->ViewKeyList.IndexOfKey(code);
    const TShutGridFrame* frame = form->ViewKeyFrame;
    for (size_t r = 0; r < frame->IndexList.size(); ++r)
      if (line >= 0 && frame->IndexList[r] == line) return static_cast<int>(r);
    return -1;
  }
  // Pages the check list down with clicks on its scroll bar, as a user does, until the line
  // with `code` shows (back to the top first when it lies above).
  static void ScrollToShow(const nk::repo::TViewSetForm* form, const QString& code) {
    const TShutGridFrame* frame = form->ViewKeyFrame;
    const int row = RowOf(form, code);
    if (row < 0) return;
    const auto shown = [&] { return row >= frame->Grid->TopRow() && row < frame->Grid->TopRow() + frame->Grid->VisibleRowCount(); };
    for (int tries = 0; tries < 40 && !shown(); ++tries) {
      const bool down = row >= frame->Grid->TopRow();
      UserClick(frame->Bar, QPoint(frame->Bar->width() / 2, down ? frame->Bar->height() - 24 : 24));
    }
  }
  // A point of the line's cell `dx` pixels from its left edge, in the grid's viewport (the list
  // scrolled to it first).
  static QPoint CellPoint(const nk::repo::TViewSetForm* form, const QString& code, int dx) {
    ScrollToShow(form, code);
    const int row = RowOf(form, code);
    EXPECT_GE(row, 0) << code.toStdString();
    const TRect cell = form->ViewKeyFrame->Grid->CellRect(0, std::max(row, 0));
    return QPoint(cell.Left + dx, (cell.Top + cell.Bottom) / 2);
  }
  static int IndentOf(const nk::repo::TViewSetForm* form, const QString& code) {
    const QString& line = form->ViewKeyList[form->ViewKeyList.IndexOfKey(code)];
    return LevelIndent(line[1], nk::kShutIndentUnit, 0);
  }
  // Clicks on the line's check box, on its tree mark, on its text.
  static void ClickBox(const nk::repo::TViewSetForm* form, const QString& code) {
    UserClick(form->ViewKeyFrame->Grid->viewport(), CellPoint(form, code, 11));
  }
  static void ClickMark(const nk::repo::TViewSetForm* form, const QString& code) {
    UserClick(form->ViewKeyFrame->Grid->viewport(),
              CellPoint(form, code, nk::kShutCheckColumn + IndentOf(form, code) / 2 + 2));
  }
  static void ClickText(const nk::repo::TViewSetForm* form, const QString& code) {
    UserClick(form->ViewKeyFrame->Grid->viewport(), CellPoint(form, code, nk::kShutCheckColumn + IndentOf(form, code) + 30));
  }
  // The check state of the line with `code`.
  static int StateOf(const nk::repo::TViewSetForm* form, const QString& code) {
    const int line = form->ViewKeyList.IndexOfKey(code);
    return line < 0 ? -1 : form->ViewKeyFrame->SelectList[static_cast<size_t>(line)];
  }
  // Chooses row `row` of the pick list that a click on `edit` opened.
  static void ChoosePopupRow(int row) {
    auto* list = qobject_cast<TPopListForm*>(OpenPopup());
    ASSERT_NE(list, nullptr) << "no pick list open";
    UserClick(list->Grid->viewport(), QPoint(20, row * nk::kPickRowHeight + nk::kPickRowHeight / 2));
  }
};

}  // namespace nktest
