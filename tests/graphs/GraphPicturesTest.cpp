// Pictures of every graph as the user sees it and as it prints, made through the library's two
// entries only (so that two builds of the library give pictures to compare pixel by pixel):
// each window opened by GraphExec at a fixed size (its first page, the same page with the
// pointer resting over the middle of the plot, the next page), and each graph drawn without its
// window (its first page, and every printed page turned into a picture by poppler's pdftoppm).
// The pictures go into the folder NK_PICTURE_DIR names; the test checks that each was made.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QtTest/QTest>

#include "graphs/GraphForm.h"
#include "graphs/GrfExec.h"
#include "graphs/GrfHeadless.h"
#include "platform/Fonts.h"
#include "print/Printer.h"
#include "tests/common/UserInput.h"
#include "tests/graphs/BarFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

class GraphPicturesTest : public BarTest {
 protected:
  void SetUp() override {
    BarTest::SetUp();
    nk::InstallFontSubstitutions();
    LoanPayments();
    engine_->ViewerMake(false);
    dir_ = qEnvironmentVariable("NK_PICTURE_DIR");
    if (dir_.isEmpty()) dir_ = UserPath + QStringLiteral("pictures");
    QDir().mkpath(dir_);
  }
  // Keeps a picture under its name; false when it is empty or cannot be written.
  bool Keep(const QImage& image, const QString& name) const {
    return !image.isNull() && image.save(dir_ + u'/' + name + QStringLiteral(".png"));
  }
  // The PDF's pages as pictures name-1.png, name-2.png ...; the number of pages turned.
  int KeepPages(const QString& pdf, const QString& name) const {
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), pdf,
                                         dir_ + u'/' + name});
    p.waitForFinished(60000);
    return static_cast<int>(QDir(dir_).entryList({name + QStringLiteral("-*.png")}).size());
  }
  QString dir_;
};

TEST_F(GraphPicturesTest, EveryGraphOnTheScreenAndOnPaper) {
  const QList<QStringList> categories = {Key(QStringLiteral("6A000001")), Key(QStringLiteral("7A000001")),
                                         Key(QStringLiteral("7A000002")), Key(QStringLiteral("7A000003")),
                                         Key(QStringLiteral("7A000004"))};
  const QList<QStringList> accounts = {Key(QStringLiteral("1A000001")), Key(QStringLiteral("2A000007")),
                                       Key(QStringLiteral("1A000002"))};
  const QList<QStringList> loan = {{QStringLiteral("2A000008"), QStringLiteral("住宅ローン"), QStringLiteral("2A000008")}};
  const QPair<QString, QString> group{QStringLiteral("SELECTGROUP"), QStringLiteral("グループ：家族")};
  struct Case {
    const QString& name;
    const QList<QStringList>& keys;
    QString from, to;
    QList<QPair<QString, QString>> extra;
  };
  const QString q1 = QStringLiteral("2024/04/01"), q2 = QStringLiteral("2024/06/30");
  const std::vector<Case> cases = {
      {kAccTrend, accounts, q1, q2, {}},
      {kCatTrend, categories, q1, q2, {group}},
      {kAccShareTrend, accounts, q1, q2, {}},
      {kCatShareTrend, categories, q1, q2, {group}},
      {kAbc, categories, q1, q2, {group}},
      {kAccShare, accounts, q2, QString(), {}},
      {kBudget, categories, q1, q2, {}},
      {kCompare, categories, q1, QStringLiteral("2024/04/30"),
       {{QStringLiteral("REPORTSDATE1"), QStringLiteral("2024/05/01")},
        {QStringLiteral("REPORTSDATE2"), QStringLiteral("2024/06/30")}, group}},
      {kYearOverYear, categories, QStringLiteral("2024/01/01"), QString(), {}},
      {kLoan, loan, q1, q2, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    const QString tag = QStringLiteral("g%1").arg(++n, 2, 10, QLatin1Char('0'));
    Request(c.name, c.from, c.to, c.keys, c.extra);
    ScopedMessageResponder answers;
    QString title;
    bool first = false, hover = false, next = false;
    const bool ran = RunOnModal([] { RunGraphExec(0); },
                                {[&](QWidget* w) {
                                   title = w->windowTitle();
                                   first = Keep(w->grab().toImage(), tag + QStringLiteral("_window1"));
                                 },
                                 [&](QWidget* w) {
                                   // The tip follows the pointer once the window has been active a while.
                                   auto* graph = dynamic_cast<TGraphForm*>(w);
                                   ASSERT_NE(graph, nullptr);
                                   ASSERT_TRUE(QTest::qWaitFor([graph] { return graph->HoverReady(); }, 60000));
                                   const QPoint centre = w->rect().center();
                                   QWidget* plot = w->childAt(centre);
                                   ASSERT_NE(plot, nullptr);
                                   QTest::mouseMove(plot, plot->mapFrom(w, centre));
                                   QTest::qWait(50);
                                   hover = Keep(w->grab().toImage(), tag + QStringLiteral("_hover"));
                                 },
                                 [&](QWidget* w) {
                                   QTest::mouseMove(w, QPoint(2, 2));
                                   UserKey(w, Qt::Key_PageDown);
                                   next = Keep(w->grab().toImage(), tag + QStringLiteral("_window2"));
                                 },
                                 [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
    EXPECT_TRUE(ran);
    EXPECT_EQ(title, c.name);
    EXPECT_TRUE(first && hover && next);

    const QString pdf = UserPath + tag + QStringLiteral(".pdf");
    const HeadlessResult r = RunGraphHeadless(dir_ + u'/' + tag + QStringLiteral("_picture.png"), QSize(800, 500), pdf);
    FreePrinterEx();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_GT(r.pages, 0);
    EXPECT_EQ(KeepPages(pdf, tag + QStringLiteral("_page")), r.pages);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'/').toStdString();
  }
}

}  // namespace
}  // namespace nktest
