#pragma once
// The investment analysis view on its own, offscreen: opened on two investment accounts with yen
// and dollar brands (a dollar investment account "証券" and a yen one "証券２"), with helpers
// that run steps inside the event loop and find rows and cells.
#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>

#include <memory>

#include "common/Steps.h"
#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/ProgBar.h"
#include "invest/InvFieldInfo.h"
#include "invest/InvView.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "store/Common.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "tests/invest/InvestFixture.h"

namespace nktest {

class InvViewTest : public InvestFixture {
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
    nk::SetProgBarWindowless(true);
    FrameType = ftViewer;  // the main window shows the investment view
    ViewType = vtInv;
    // Realistic names: two accounts, yen stocks and a dollar fund.
    BrandList->Assign(Rows({u"10001|トヨタ自動車|7203|0|JP|1|0|0", u"10002|ソニーグループ|6758|0|JP|1|0|0",
                            u"20001|米国株ファンド|F01|0|US|0|1|1", u"30001|債券Ｘ|B01|0||2|0|",
                            u"40001|金|G01|0|EU|0|0|0"}));
    form_->PutBRate("10002", "2024/01/01", 13000);
    form_->PutBRate("20001", "2024/01/01", 125);
    WriteSteps({{"2024/01/10", ttBuy, "10001", 100, 1500, 1000, 5},
                {"2024/02/10", ttBuy, "10001", 200, 1600, 2100, 7},
                {"2024/03/10", ttSell, "10001", 150, 1700, 1750, 3},
                {"2024/01/15", ttBuy, "10002", 100, 12000, 1200000, 800, 0, true},
                {"2024/02/20", ttBuy, "20001", 30, 120, 540000, 0, 0, true},
                {"2024/04/01", ttCreSell, "10001", 1000, 1500, 10000, 20},
                {"2024/05/01", ttBuyBack, "10001", 300, 1400, 2800, 4, 6}});
    nk::InvViewServices() = {};
    window_ = std::make_unique<QWidget>();
    window_->resize(1180, 560);
    frame_ = new TInvViewFrame(window_.get());
    frame_->setGeometry(0, 0, 1180, 560);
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
  QStringList Names() const {
    QStringList out;
    for (int r = 1; r < static_cast<int>(frame_->IndexList.size()); ++r)
      out << GetTabField((*frame_->InvestList)[frame_->IndexList[r]], 1).left(2) + " " +
                 GetTabField((*frame_->InvestList)[frame_->IndexList[r]], 2);
    return out;
  }
  QPoint CellPoint(int col, int row, int dx = -1) const {
    const TRect r = frame_->InvestGrid->CellRect(col, row);
    return QPoint(dx >= 0 ? r.Left + dx : (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  QWidget* GridView() const { return frame_->InvestGrid->viewport(); }
  QString Setting(const QString& key) const {
    return nk::MemIniFile(TempDBPath + "Nokaru.BTF").ReadString("INVEST", key, "<none>");
  }
  void Save(const QString& name) const {
    frame_->grab().save(QStringLiteral("/tmp/") + name + QStringLiteral(".png"));
  }
  std::unique_ptr<QWidget> window_;
  TInvViewFrame* frame_ = nullptr;
};

}  // namespace nktest
