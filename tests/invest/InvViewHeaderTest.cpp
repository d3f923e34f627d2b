// The investment analysis's header row and the rows above its list and graphs, laid out in the
// main window's font at every width from a wide window down to a narrow one: no control stands
// over another and none reaches past the frame; where the window is wide the places stay.
#include "tests/invest/InvViewFixture.h"

#include <QRadioButton>

#include "invest/BRateView.h"
#include "invest/PFolioView.h"

namespace nktest {
namespace {

// The view as the main window holds it: created in the window's font (ＭＳ ゴシック 13 pixels).
class InvHeaderTest : public InvViewTest {
 protected:
  void SetUp() override {
    saved_ = QApplication::font();
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    InvViewTest::SetUp();
  }
  void TearDown() override {
    InvViewTest::TearDown();
    QApplication::setFont(saved_);
  }
  void SetWidth(int width) {
    window_->resize(width, 560);
    frame_->setGeometry(0, 0, width, 560);
    Run({[] {}});
  }
  // "name x..right over name x..right" for each pair of shown controls that overlap, and
  // "name x..right past the edge" for each that leaves the room from 0 to `room`.
  static QStringList Faults(const std::vector<std::pair<const char*, QWidget*>>& row, int room) {
    QStringList out;
    const auto text = [](const char* name, const QWidget* w) {
      return QStringLiteral("%1 %2..%3").arg(QLatin1String(name)).arg(w->x()).arg(w->x() + w->width());
    };
    for (std::size_t i = 0; i < row.size(); ++i) {
      QWidget* w = row[i].second;
      if (w->isHidden() || w->width() <= 0) continue;
      if (w->x() < 0 || w->x() + w->width() > room) out << text(row[i].first, w) + QStringLiteral(" past the edge");
      for (std::size_t j = i + 1; j < row.size(); ++j) {
        QWidget* v = row[j].second;
        if (!v->isHidden() && v->width() > 0 && w->geometry().intersects(v->geometry()))
          out << text(row[i].first, w) + QStringLiteral(" over ") + text(row[j].first, v);
      }
    }
    return out;
  }
  std::vector<std::pair<const char*, QWidget*>> Header() const {
    TInvViewFrame* f = frame_;
    return {{"title", f->Label1},       {"combo", f->InvTypeCombo}, {"help text", f->Label2},
            {"help", f->HelpBtn},       {"date label", f->HDateLabel}, {"date", f->HDateEdit},
            {"calendar", f->HDateBtn},  {"report", f->ReportBtn},    {"close", f->CloseBtn}};
  }
  QFont saved_;
};

// From a wide window down to 140 pixels (the kind combo, 130 wide, alone), each analysis:
// the header's shown controls stand apart, inside the frame; the combo shows its widest item
// wherever it has room beside the buttons; the rows above the list and the graphs likewise.
TEST_F(InvHeaderTest, NoControlStandsOverAnotherAtAnyWidth) {
  frame_->FrameInit();
  const int fit = nk::ComboFitWidth(*frame_->InvTypeCombo);
  for (int type : {0, 3, 4}) {
    if (type != 0) Run({Choose(frame_->InvTypeCombo, type)});
    for (int width = 1400; width >= 140; width -= 20) {
      SCOPED_TRACE(QStringLiteral("analysis %1, width %2").arg(type).arg(width).toStdString());
      SetWidth(width);
      EXPECT_EQ(Faults(Header(), width), QStringList());
      const int beside = frame_->ReportBtn->x() - nk::kInvGiveWayGap - 2;
      if (beside >= fit) EXPECT_GE(frame_->InvTypeCombo->width(), fit);
      if (type == 0) {
        EXPECT_EQ(Faults({{"kind", frame_->InvKindCombo},
                          {"note", frame_->CommentLabel},
                          {"check box", frame_->BaseMTypeCheckBox}},
                         frame_->InvestPanel->width()),
                  QStringList());
      } else if (type == 3) {
        TBRateView* v = frame_->BRateView;
        EXPECT_EQ(Faults({{"brand", v->BRateBrandEdit}, {"pick", v->BRateBrandBtn}, {"period", v->BRateDateTypeCombo}},
                         v->width()),
                  QStringList());
      } else {
        TPFolioView* v = frame_->PFolioView;
        EXPECT_EQ(Faults({{"grouping", v->PFolioTypeCombo}, {"order", v->PFolioOrderGroup}}, v->width()), QStringList());
      }
    }
  }
}

// Where the window is wide the header keeps its places: the title, the 200-pixel combo and the
// help link from the left, the date before the report button; at 560 pixels (the holdings list
// wider than the window) the combo and the date stay, the title and the help link give way.
TEST_F(InvHeaderTest, AWideHeaderKeepsItsPlacesAndANarrowOneKeepsComboAndDate) {
  frame_->FrameInit();
  const auto shown = [this] {
    QStringList out;
    for (const auto& [name, w] : Header())
      if (!w->isHidden()) out << QLatin1String(name);
    return out;
  };
  SetWidth(1400);
  const int a = frame_->InvBevel->x();
  EXPECT_EQ(frame_->Label1->x(), a + 2);
  EXPECT_EQ(frame_->InvTypeCombo->geometry(),
            QRect(frame_->Label1->x() + frame_->Label1->width() + 3, 8, nk::kInvTypeComboWidth, 22));
  EXPECT_EQ(frame_->Label2->x(), frame_->InvTypeCombo->x() + nk::kInvTypeComboWidth + 19);
  EXPECT_EQ(frame_->HDateBtn->x() + frame_->HDateBtn->width(), a + frame_->InvBevel->width() - 2);
  EXPECT_EQ(shown(), QStringList({"title", "combo", "help text", "help", "date label", "date", "calendar", "report", "close"}));
  Save("inv_header_1400");

  SetWidth(560);
  EXPECT_EQ(shown(), QStringList({"combo", "date label", "date", "calendar", "report", "close"}));
  EXPECT_EQ(frame_->InvTypeCombo->geometry(), QRect(2, 8, nk::kInvTypeComboWidth, 22));
  EXPECT_EQ(frame_->HDateBtn->x() + frame_->HDateBtn->width(), frame_->ReportBtn->x() - 14);
  Save("inv_header_560");

  // Wide again: everything back in its place.
  SetWidth(1400);
  EXPECT_EQ(shown(), QStringList({"title", "combo", "help text", "help", "date label", "date", "calendar", "report", "close"}));
  EXPECT_EQ(frame_->InvTypeCombo->width(), nk::kInvTypeComboWidth);
}

}  // namespace
}  // namespace nktest
