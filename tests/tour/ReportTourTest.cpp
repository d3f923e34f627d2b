// A tour of the report and graph menus as a new user takes it, on a household's data set with no
// printer installed: each report and graph item of the main window's menu, its option page
// accepted at its defaults, the built library's window shown, printed through its print button
// and the PDF file dialog into a PDF file whose text carries the title and the figures, and its
// print preview opened and closed. The window and the preview pass the text-fit check of the
// dialogs. With NK_TOUR_PICTURES naming a folder, the picture of every window and first preview
// page, and the printed file, are kept there; one stop a program (as ctest runs them): the
// libraries, loaded once, keep the work folder of the first stop's data set. The gallery's
// reports stage (scripts/gallery.sh) keeps every report's pages.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>

#include "common/TextFit.h"
#include "common/UserInput.h"
#include "controls/ShutGrid.h"
#include "platform/Fonts.h"
#include "platform/DrawGrid.h"
#include "shell/MainFormMenus.h"
#include "shell/PrnMenu.h"
#include "tests/tour/HouseholdFixture.h"

namespace nktest {
namespace {

// One stop of the tour: the menu item, and a text its printed pages must hold besides the title.
struct Stop {
  const char* item;
  const char* printed;  // a regular expression; empty: an amount with thousands separators
  bool pick = false;    // the option page starts with nothing checked: the user checks two rows
};

void PrintTo(const Stop& s, std::ostream* os) { *os << s.item; }

const QString kAmount = QStringLiteral("\\d{1,3}(,\\d{3})+");

const Stop kStops[] = {
    {"ReportMenu01", ""}, {"ReportMenu02", ""}, {"ReportMenu03", ""}, {"ReportMenu04", ""},
    {"ReportMenu05", ""}, {"ReportMenu06", ""}, {"ReportMenu07", ""}, {"ReportMenu08", ""},
    {"ReportMenu09", ""}, {"ReportMenu10", ""}, {"ReportMenu11", "動物園"}, {"ReportMenu25", ""},
    {"ReportMenu24", ""}, {"GraphMenu01", ""}, {"GraphMenu02", "\\d+%", true}, {"GraphMenu10", ""},
    {"GraphMenu03", ""}, {"GraphMenu04", "\\d+%", true}, {"GraphMenu05", ""}, {"GraphMenu06", ""},
    {"GraphMenu07", ""}, {"GraphMenu08", ""}, {"GraphMenu09", ""},
};

// The shown button of the window with this tool tip or caption.
QAbstractButton* ButtonOf(QWidget* window, const QString& hintOrCaption) {
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
    if (b->isVisible() && (b->toolTip() == hintOrCaption || b->text() == hintOrCaption)) return b;
  ADD_FAILURE() << "no button " << hintOrCaption.toStdString() << " in " << window->windowTitle().toStdString();
  return nullptr;
}

void Click(QAbstractButton* b) {
  if (b != nullptr) UserClick(b);
}

QString PdfText(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  EXPECT_TRUE(p.waitForStarted(10000)) << "pdftotext (poppler-utils) is needed";
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Blanks, ideographic blanks and line breaks out: pdftotext places them by the glyphs' gaps.
QString Squeezed(QString text) {
  static const QRegularExpression blanks(QStringLiteral("[\\s\\x{3000}]"));
  return text.remove(blanks);
}

class ReportTour : public HouseholdTest, public ::testing::WithParamInterface<Stop> {
 protected:
  void SetUp() override {
    HouseholdTest::SetUp();
    nk::InstallFontSubstitutions();  // as the program does at its start
    // The libraries come from the program folder of the build and find the data set's work
    // folder where this window keeps it.
    hostUser_ = qgetenv("NK_USER_PATH");
    qputenv("NK_USER_PATH", UserPath.toLocal8Bit());
    qputenv("NK_ROOT_PATH", QByteArrayLiteral(NK_PROGRAM_DIR));
    ProgramPath = QStringLiteral(NK_PROGRAM_DIR "/");
  }
  void TearDown() override {
    qputenv("NK_NO_MODAL", "1");
    qputenv("NK_USER_PATH", hostUser_);
    qunsetenv("NK_ROOT_PATH");
    HouseholdTest::TearDown();
  }

  void Picture(QWidget* w, const QString& what) {
    const QString folder = qEnvironmentVariable("NK_TOUR_PICTURES");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    w->grab().save(QStringLiteral("%1/%2_%3.png").arg(folder, QLatin1String(GetParam().item), what));
  }
  void CheckTexts(QWidget* w, const QString& what) {
    for (const QString& f : TextFitFaults(w)) faults << what + QStringLiteral(": ") + f;
  }

  // The print button, then the PDF file dialog the library shows with no printer installed,
  // accepted with the name it offers; the file it names.
  QString PrintThroughTheDialog(QWidget* window) {
    QString file;
    qunsetenv("NK_NO_MODAL");
    const bool asked = RunOnModal([&] { Click(ButtonOf(window, QStringLiteral("印刷"))); },
                                  {[&](QWidget* d) {
                                    qputenv("NK_NO_MODAL", "1");
                                    auto* dialog = qobject_cast<QFileDialog*>(d);
                                    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                                    ASSERT_TRUE(dialog != nullptr && name != nullptr) << d->metaObject()->className();
                                    file = dialog->directory().filePath(name->text());
                                    if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".pdf");
                                    UserKey(name, Qt::Key_Return);
                                  }});
    qputenv("NK_NO_MODAL", "1");
    EXPECT_TRUE(asked) << "no file dialog";
    return file;
  }

  // The window the library shows: looked at, printed, previewed; the preview closed.
  std::vector<std::function<void(QWidget*)>> WindowSteps() {
    return {[this](QWidget* w) {
              shownTitle = w->windowTitle();
              Picture(w, QStringLiteral("window"));
              CheckTexts(w, QStringLiteral("window"));
              pdf = PrintThroughTheDialog(w);
            },
            [this](QWidget* w) {
              previewed = RunOnModal([&] { Click(ButtonOf(w, QStringLiteral("印刷プレビュー"))); },
                                     {[this](QWidget* p) {
                                        Picture(p, QStringLiteral("preview"));
                                        CheckTexts(p, QStringLiteral("preview"));
                                      },
                                      [](QWidget* p) { Click(ButtonOf(p, QStringLiteral("閉じる(&C)"))); }});
            }};
  }

  // A click in the check boxes of the first two rows under the list's first folder.
  static void CheckFirstRows(TPrnMenuForm* prn) {
    for (TShutGridFrame* frame : {prn->AccFrame, prn->CatFrame}) {
      if (frame == nullptr || !frame->isVisible()) continue;
      for (const int row : {2, 3}) {
        const TRect cell = frame->Grid->CellRect(0, row);
        UserClick(frame->Grid->viewport(), QPoint(cell.Left + nk::kShutCheckColumn / 2, (cell.Top + cell.Bottom) / 2));
      }
    }
  }

  QByteArray hostUser_;
  QString shownTitle, pdf;
  bool previewed = false;
  QStringList faults;
};

TEST_P(ReportTour, TheMenuItemsWindowPrintsToPdfAndPreviews) {
  const Stop& stop = GetParam();
  OpenHousehold();
  const QString title = nk::ReportNameOfItem(QLatin1String(stop.item));
  ASSERT_FALSE(title.isEmpty());
  bool shown = false;
  const bool menu = RunOnModal(
      [&] { EXPECT_TRUE(Choose("ReportMenu0", PathTo(Top("ReportMenu0"), QLatin1String(stop.item)))); },
      {[&](QWidget* m) {
         auto* prn = qobject_cast<TPrnMenuForm*>(m);
         ASSERT_NE(prn, nullptr);
         if (stop.pick) CheckFirstRows(prn);
         Picture(prn, QStringLiteral("options"));
         shown = RunOnModal([&] { UserClick(prn->NextBtn); }, WindowSteps());
       },
       [&](QWidget* m) { UserClick(qobject_cast<TPrnMenuForm*>(m)->CancelBtn); }});
  ASSERT_TRUE(menu) << "the report menu did not open";
  ASSERT_TRUE(shown) << "no window for " << title.toStdString();
  EXPECT_EQ(shownTitle, title);
  EXPECT_TRUE(previewed);
  ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
  if (const QString folder = qEnvironmentVariable("NK_TOUR_PICTURES"); !folder.isEmpty())
    QFile::copy(pdf, QStringLiteral("%1/%2.pdf").arg(folder, QLatin1String(stop.item)));
  const QString text = PdfText(pdf);
  EXPECT_TRUE(Squeezed(text).contains(Squeezed(title))) << text.toStdString();
  const QString printed = *stop.printed ? QString::fromUtf8(stop.printed) : kAmount;
  EXPECT_TRUE(text.contains(QRegularExpression(printed))) << printed.toStdString() << "\n" << text.toStdString();
  EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Menu, ReportTour, ::testing::ValuesIn(kStops),
                         [](const ::testing::TestParamInfo<Stop>& info) { return std::string(info.param.item); });

}  // namespace
}  // namespace nktest
