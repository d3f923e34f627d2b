#pragma once
// The trend graphs' fixture: a quarter of 2024 with a few lines whose sums the tests work out by
// hand, the request and work table built as GraphExec builds them, and the window opened on it.
//
//   普通預金 1A000001 (opening balance 1,000)  2024/04/10 給与 +250,000; 05/15 食費 -30,000;
//                                              06/20 交通費 -12,000; 04/08 交通費 -1,500
//   カード   2A000007 (opening balance 0)      2024/05/10 日用品 -8,000
#include <QApplication>
#include <QDir>

#include <memory>

#include "graphs/Graph01.h"
#include "tests/graphs/GraphFixture.h"

namespace nktest {

class TrendTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    Store(Line(QStringLiteral("2024/04/10"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), 250000));
    Store(Line(QStringLiteral("2024/04/08"), QStringLiteral("1A000001"), QStringLiteral("7A000002"), -1500));
    Store(Line(QStringLiteral("2024/05/15"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), -30000));
    Store(Line(QStringLiteral("2024/06/20"), QStringLiteral("1A000001"), QStringLiteral("7A000002"), -12000));
    Store(Line(QStringLiteral("2024/05/10"), QStringLiteral("2A000007"), QStringLiteral("7A000003"), -8000));
    engine_->ViewerMake(false);
  }
  void TearDown() override {
    nkgrf::GraphDataForm = nullptr;
    data_.reset();
    GraphTest::TearDown();
  }

  // Writes the request, reads it and builds the work table as GraphExec does.
  void Prepare(const QString& name, const QList<QStringList>& keys, const QString& date1 = QStringLiteral("2024/04/01"),
               const QString& date2 = QStringLiteral("2024/06/30"), const QList<QPair<QString, QString>>& extra = {}) {
    Request(name, date1, date2, keys, extra);
    ASSERT_TRUE(PrepareRequest());
    data_ = std::make_unique<nkgrf::TDataForm>(request_, work_);
    ASSERT_TRUE(data_->MakeReportTable());
    work_ = data_->Work;
    nkgrf::GraphDataForm = data_.get();
  }

  // A window on the request of the size given, shown and past its first activation (drawing
  // enabled).
  template <typename Form>
  std::unique_ptr<Form> Open(QSize size = QSize(1000, 700)) {
    auto form = std::make_unique<Form>(request_, work_);
    form->setWindowState(Qt::WindowNoState);
    form->resize(size);
    form->show();
    for (int i = 0; i < 20 && form->PageCount == 0 && !work_.KeyList.isEmpty(); ++i) QApplication::processEvents();
    QApplication::processEvents();
    return form;
  }

  std::unique_ptr<nkgrf::TDataForm> data_;
};

// Saves the window's picture into the folder NK_SHOT_DIR names (nothing when unset), to look at.
inline void Shot(QWidget* w, const QString& name) {
  const QString dir = qEnvironmentVariable("NK_SHOT_DIR");
  if (!dir.isEmpty()) w->grab().save(dir + QLatin1Char('/') + name);
}

}  // namespace nktest
