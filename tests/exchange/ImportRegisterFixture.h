#pragma once
// A journal with an import register standing in for the main window's: the imports store into
// register_, the open dialog answers chosen_ (and keeps each request), the program's title and
// pictures are set, and every hook is taken back after the test.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/FileGrid.h"
#include "exchange/ExchangeCalls.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "platform/UrlOpen.h"
#include "tests/data/JournalFixture.h"

namespace nktest {

class ImportRegisterTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    ProgramTitle = QStringLiteral("ノカル６");
    ResourcePath = QStringLiteral(NK_SOURCE_DIR "/resources/Resource/");
    nk::ResetExchangeCalls();
    HandheldFileList.clear();
    register_ = std::make_unique<TFileGrid>();
    register_->SetColCount(7);
    register_->SetRowCount(1);
    nk::ExchangeServices().RegisterGrid = [this] { return register_.get(); };
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest& r) {
      requests_.push_back(r);
      return chosen_;
    };
  }
  void TearDown() override {
    nk::ResetExchangeCalls();
    nk::ResetLifecycleLinks();
    nk::ResetUrlOpenHook();
    HandheldFileList.clear();
    register_.reset();
    JournalTest::TearDown();
  }

  std::unique_ptr<TFileGrid> register_;
  QString chosen_;
  std::vector<nk::FileDialogRequest> requests_;
};

}  // namespace nktest
