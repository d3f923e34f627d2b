#pragma once
// The investment analysis' graph panels offscreen: two investment accounts holding yen stocks, a
// short position and a dollar fund, with a season of prices and dollar rates up to today, so
// that the price history and the portfolio have something to draw. Steps run inside an event
// loop, as a user's clicks and moves arrive.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QtTest/QTest>

#include <cmath>
#include <functional>
#include <memory>

#include "common/Steps.h"
#include "controls/CompoEsCombo.h"
#include "controls/ProgBar.h"
#include "invest/InvView.h"
#include "platform/Fonts.h"
#include "store/Common.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "tests/invest/InvestFixture.h"

namespace nktest {

class InvGraphFixture : public InvestFixture {
 protected:
  void SetUp() override {
    InvestFixture::SetUp();
    nk::InstallFontSubstitutions();
    int h = 0;
    GetDigitSize(10, CharWidth10, h);
    GridFontName = QStringLiteral("ＭＳ ゴシック");
    MinusColor = clRed;
    BaseMTypeSymbol = QStringLiteral("円");
    SetColorScheme(0, 0);
    GraphColors = {RGBColor(227, 120, 120), RGBColor(130, 172, 130), RGBColor(232, 232, 147), RGBColor(120, 160, 230),
                   RGBColor(230, 170, 100), RGBColor(170, 130, 210), RGBColor(120, 200, 200), RGBColor(190, 190, 190)};
    nk::SetProgBarWindowless(true);
    FrameType = ftViewer;
    ViewType = vtInv;
    BrandList->Assign(Rows({u"10001|トヨタ自動車|7203|0|JP|1|0|0", u"10002|ソニーグループ|6758|0|JP|0|0|0",
                            u"20001|米国株ファンド|F01|0|US|0|1|1", u"30001|日本国債１０年|B01|0|JP|2|0|0",
                            u"40001|金地金|G01|0|JP|1|0|0"}));
    // A season of prices and rates ending today, every third day, stored oldest first.
    const TDateTime today = nk::Today();
    for (int k = 120; k >= 0; --k) {
      const TDateTime d = today - 3 * k;
      const QString date = FormatDateText(d);
      form_->PutBRate("10001", date, std::round(1800 + 150 * std::sin(k / 9.0) + 2 * k));
      if (k % 2 == 0) form_->PutBRate("10002", date, std::round(13000 - 40 * k + 500 * std::cos(k / 7.0)));
      form_->PutMRate("US", date, std::round((148 + 6 * std::sin(k / 11.0)) * 100) / 100);
    }
    form_->PutBRate("20001", "2024/01/01", 125.5);
    WriteSteps({{"2024/01/10", ttBuy, "10001", 100, 1500, 1000, 5},
                {"2024/02/10", ttBuy, "10001", 200, 1600, 2100, 7},
                {"2024/03/10", ttSell, "10001", 150, 1700, 1750, 3},
                {"2024/01/15", ttBuy, "10002", 100, 12000, 1200000, 800, 0, true},
                {"2024/02/20", ttBuy, "20001", 30, 120, 540000, 0, 0, true},
                {"2024/04/01", ttCreSell, "10001", 1000, 1500, 10000, 20},
                {"2024/05/01", ttBuyBack, "10001", 300, 1400, 2800, 4, 6}});
    nk::InvViewServices() = {};
    window_ = std::make_unique<QWidget>();
    window_->resize(1000, 640);
    frame_ = new TInvViewFrame(window_.get());
    frame_->setGeometry(0, 0, 1000, 640);
    window_->show();
  }
  void TearDown() override {
    window_.reset();
    nk::InvViewServices() = {};
    InvestFixture::TearDown();
  }
  // Runs the steps one after another inside a running event loop.
  void Run(std::vector<std::function<void()>> steps) { nktest::RunSteps(std::move(steps)); }
  // Chooses item `index` of a combo: a click opens its list, keys pick the row.
  static std::function<void()> Choose(TComboEs* combo, int index) { return nktest::ChooseComboItem(combo, index); }
  // The pointer comes to rest at p over w (from one pixel beside it: a move to where the
  // pointer already is reports nothing, as on a real screen).
  static void Hover(QWidget* w, QPoint p) {
    QTest::mouseMove(w, p + QPoint(1, 1));
    QTest::mouseMove(w, p);
  }
  // The pointer leaves a widget.
  static void Leave(QWidget* w) {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, &leave);
  }
  void Save(const QString& name) const { frame_->grab().save(QStringLiteral("/tmp/") + name + QStringLiteral(".png")); }

  std::unique_ptr<QWidget> window_;
  TInvViewFrame* frame_ = nullptr;
};

}  // namespace nktest
