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
#include "shell/About.h"
#include "shell/Mente.h"
#include "shell/Skeleton.h"
#include "shell/VerUpdate.h"
#include "store/Common.h"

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

}  // namespace
