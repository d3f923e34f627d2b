// Qt's standard dialogs speak Japanese on a Japanese system and stay as they are elsewhere.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "platform/QtTranslation.h"

namespace {

QString SaveAsTitle() { return QCoreApplication::translate("QFileDialog", "Save As"); }

TEST(QtTranslation, JapaneseSystemGetsQtsJapaneseTexts) {
  ASSERT_EQ(SaveAsTitle(), "Save As");
  EXPECT_EQ(nk::InstallQtTranslation(QLocale(QLocale::English, QLocale::UnitedStates)), nullptr);
  EXPECT_EQ(SaveAsTitle(), "Save As");

  QTranslator* installed = nk::InstallQtTranslation(QLocale(QLocale::Japanese, QLocale::Japan));
  ASSERT_NE(installed, nullptr) << "install the package qt6-translations-l10n";
  EXPECT_EQ(SaveAsTitle(), QStringLiteral("名前を付けて保存"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
  QCoreApplication::removeTranslator(installed);
  delete installed;
  EXPECT_EQ(SaveAsTitle(), "Save As");
}

}  // namespace
