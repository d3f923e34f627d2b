// Reading a data set just opened, as the main window does after the open: the settings and
// master lists, then the table check. A list read that raises on a damaged data set ends as a
// refused open (the damage message with the engine's detail, no work folder, no data set, the
// in-use file as it was, the user's file untouched), never as an escaping error or a data set
// left half open.
#include <gtest/gtest.h>

#include "data/MasterListLinks.h"
#include "shell/MainFormCalls.h"
#include "store/Common.h"
#include "tests/store/DataSetFixture.h"

namespace {

const char* const kDamaged = "このデータは、データ構造が破壊されている可能性があります。";

class OpenedDataSetTest : public nktest::DataSetTest {
 protected:
  void SetUp() override {
    DataSetTest::SetUp();
    savedForm_ = DataForm;
    DataForm = form_.get();
    savedLinks_ = nk::MasterLinks();
  }
  void TearDown() override {
    nk::MasterLinks() = savedLinks_;
    DataForm = savedForm_;
    DataFileName.clear();
    DataSetTest::TearDown();
  }

  TDataForm* savedForm_ = nullptr;
  nk::MasterListLinks savedLinks_;
};

QString RaiseOnBudgetMonth() { throw EStructureError(TempDBPath + "Budget Index File Structure Error"); }

// A graph panel that cannot show the data set's graph choice.
class FailingGraphView : public nk::AccGraphView {
 public:
  void SetAccGraph(int, bool, int, const QStringList&, const QString&) override { throw std::bad_alloc(); }
  int AccGraphIndex() const override { return -1; }
  bool AccGraphMode() const override { return false; }
};

TEST_F(OpenedDataSetTest, ListReadThatRaisesRefusesTheOpen) {
  FailingGraphView failingView;
  const struct {
    const char* name;
    std::function<void()> breakRead;  // makes one list read raise
    const char* detail;               // part of the refusal's message
  } cases[] = {
      {"the account list's budget month", [] { nk::MasterLinks().BudgetFirstMonth = &RaiseOnBudgetMonth; },
       "\r\rBudget Index File Structure Error"},
      {"the graph list's panel", [&] { nk::MasterLinks().GraphView = &failingView; }, ""},
      {"the settings' panel height",
       [] { nk::LifecycleLinks().SetButtonPanelHeight = [](int) { throw EInOutError("Nokaru.BTF: read error", 5); }; },
       "\r\rNokaru.BTF: read error"},
  };
  const QString path = MakeDataSet(QStringLiteral("kakei.bts"));
  const QByteArray packed = nktest::ReadAllBytes(path);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nk::MasterLinks() = savedLinks_;
    nk::ResetLifecycleLinks();
    QString file = path;
    {
      nktest::ScopedMessageResponder quiet;
      ASSERT_TRUE(form_->NKDataLoad(file)) << quiet.Texts().join(" | ").toStdString();
    }
    DataFileName = file;
    ASSERT_TRUE(QFileInfo::exists(nk::LockFileName(path)));
    c.breakRead();

    nktest::ScopedMessageResponder answers;
    EXPECT_FALSE(nk::MainFormServices().ReadOpenedDataSet());
    const QString shown = answers.Texts().join("|");
    EXPECT_TRUE(shown.contains(QString::fromUtf8(kDamaged)) && shown.contains(c.detail)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(TempDBPath)) << "the message names the work folder";
    EXPECT_TRUE(DataFileName.isEmpty());
    EXPECT_FALSE(DataChanged);
    EXPECT_TRUE(form_->ActualTable->TableName().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(TempDBPath)) << "a work folder was left behind";
    EXPECT_FALSE(QFileInfo::exists(nk::LockFileName(path))) << "the in-use entry of the refused open stayed";
    EXPECT_EQ(nktest::ReadAllBytes(path), packed);
  }
  nk::MasterLinks() = savedLinks_;
  nk::ResetLifecycleLinks();

  // The same data set reads whole once nothing raises, and the refusal left nothing behind
  // that would stop it.
  QString file = path;
  nktest::ScopedMessageResponder quiet;
  ASSERT_TRUE(form_->NKDataLoad(file));
  DataFileName = file;
  EXPECT_TRUE(nk::MainFormServices().ReadOpenedDataSet()) << quiet.Texts().join(" | ").toStdString();
  EXPECT_EQ(DataFileName, path);
  EXPECT_TRUE(quiet.Texts().isEmpty()) << quiet.Texts().join(" | ").toStdString();
  form_->DBConfigClose(DataFileName);
}

}  // namespace
