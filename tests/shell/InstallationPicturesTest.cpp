// The pictures the installation supplies in its resource folder reach the shell's dialogs however
// the installation spells their file names, and the title mark that several dialogs share looks
// the same in each when the installation has none.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <functional>
#include <memory>

#include "common/TestSupport.h"
#include "controls/FieldButtons.h"
#include "entry/AccGraph.h"
#include "entry/Moving.h"
#include "shell/About.h"
#include "shell/Mente.h"
#include "shell/Skeleton.h"
#include "shell/VerUpdate.h"
#include "store/Common.h"
#include "viewers/DiarySet.h"
#include "viewers/InfoSet.h"

namespace {

class InstallationPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = ResourcePath;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    ResourcePath = nktest::MakeScratchSubdir(QStringLiteral("pictures-%1").arg(QString::fromLatin1(info->name()))) +
                   QLatin1Char('/');
  }
  void TearDown() override { ResourcePath = saved_; }

  QString saved_;
};

QImage Shown(const QLabel* label) {
  return label == nullptr ? QImage() : label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// A dialog and the label that shows its picture.
struct Shot {
  std::unique_ptr<QWidget> dialog;
  QLabel* picture = nullptr;
};

Shot About() {
  auto* f = new TAboutForm;
  return {std::unique_ptr<QWidget>(f), f->Image1};
}
Shot Update() {
  auto* f = new TVerUpdateForm(nullptr, 1);
  return {std::unique_ptr<QWidget>(f), f->findChild<QLabel*>(QStringLiteral("TitleMark"))};
}
Shot Rebuild() {
  auto* f = new TMenteForm;
  return {std::unique_ptr<QWidget>(f), f->Image4};
}
Shot SkeletonCopy() {
  auto* f = new TSkeletonForm;
  return {std::unique_ptr<QWidget>(f), f->Image4};
}

TEST_F(InstallationPictures, AreFoundWhateverTheCaseOfTheirFileNames) {
  const struct Case {
    const char* window;
    const char* installed;  // the name the installation gave the file
    std::function<Shot()> open;
  } cases[] = {
      {"about box", "IMAGE_NOKARU.BMP", About},
      {"update check", "mark_title.bmp", Update},
      {"data rebuild", "MARK_TITLE.BMP", Rebuild},
      {"skeleton copy", "Mark_Title.bmp", SkeletonCopy},
  };
  for (const Case& c : cases) {
    for (const QString& old : QDir(ResourcePath).entryList(QDir::Files)) QFile::remove(ResourcePath + old);
    QImage image(37, 29, QImage::Format_RGB32);
    image.fill(QColor(12, 150, 90));
    ASSERT_TRUE(image.save(ResourcePath + QLatin1String(c.installed), "BMP"));
    const Shot shot = c.open();
    ASSERT_NE(shot.picture, nullptr) << c.window;
    EXPECT_EQ(Shown(shot.picture), image) << c.window << " with " << c.installed;
  }
}

TEST_F(InstallationPictures, TheUpdateCheckDrawsTheSameTitleMarkAsItsSiblings) {
  const QImage rebuild = Shown(Rebuild().picture);
  ASSERT_FALSE(rebuild.isNull());
  EXPECT_EQ(Shown(Update().picture), rebuild);
  EXPECT_EQ(Shown(SkeletonCopy().picture), rebuild);
}

// With no "Mark_Title.Bmp" installed, every dialog that shows it shows the one drawing that stands
// for it, made smaller where the dialog's place for it is smaller.
TEST_F(InstallationPictures, EveryDialogDrawsTheOneTitleMark) {
  // The first picture a dialog shows: its title mark.
  const auto firstPicture = [](QWidget* dialog) -> QLabel* {
    for (QLabel* l : dialog->findChildren<QLabel*>())
      if (!l->pixmap().isNull()) return l;
    return nullptr;
  };
  const struct Case {
    const char* window;
    std::function<Shot()> open;
  } cases[] = {
      {"data rebuild", Rebuild},
      {"update check", Update},
      {"transfer", [] {
         auto* f = new TMovingForm;
         return Shot{std::unique_ptr<QWidget>(f), f->Image4};
       }},
      {"balance graph settings", [&] {
         auto* f = new TAccGraphForm;
         return Shot{std::unique_ptr<QWidget>(f), firstPicture(f)};
       }},
      {"today's status accounts", [&] {
         auto* f = new TInfoSetForm;
         return Shot{std::unique_ptr<QWidget>(f), firstPicture(f)};
       }},
      {"diary list", [&] {
         auto* f = new TDiarySetForm;
         return Shot{std::unique_ptr<QWidget>(f), firstPicture(f)};
       }},
  };
  const QPixmap drawn = nk::TitleMark();
  ASSERT_EQ(drawn.size(), QSize(32, 32));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    const Shot shot = c.open();
    ASSERT_NE(shot.picture, nullptr);
    const int side = std::min(shot.picture->width(), shot.picture->height());
    const QImage wanted = drawn.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Shown(shot.picture), wanted) << side << " pixels";
  }
}

}  // namespace
