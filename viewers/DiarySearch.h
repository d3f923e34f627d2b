#pragma once
// TDiarySearchForm: the conditions of a diary search (period and up to five words, optionally
// refining the listed days). One instance is kept between the searches of a diary list, so its
// fields show the last conditions, until the list releases it.
#include <QDialog>
#include <QStringList>

#include <array>

#include "platform/DateTime.h"
#include "store/TypeDef.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class TEditEs;

class TDiarySearchForm : public QDialog {
  Q_OBJECT

 public:
  explicit TDiarySearchForm(QWidget* parent = nullptr);

  bool IsFirst = false;               // the first search of a list: words emptied, no refining
  QStringList* DiaryList = nullptr;   // the caller's rows; on success the found rows
  TSearchInfo SearchInfo;

  QLabel* Panel1 = nullptr;
  TEditEs* DateEdit1 = nullptr;
  TEditEs* DateEdit2 = nullptr;
  QToolButton* DateBtn1 = nullptr;
  QToolButton* DateBtn2 = nullptr;
  std::array<TEditEs*, 5> NotesEdit{};
  QCheckBox* CheckBox1 = nullptr;
  QPushButton* SearchBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  void SearchBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  // Esc answers as the cancel (close) button does.
  void reject() override { done(2); }

 private:
  void OpenCalendar(TEditEs* edit);
};

// Runs the kept search form (made on first use) with the list rows, the dates and conditions;
// hands back the two date fields (0 for an empty one) and the conditions; returns the modal
// result (1 = found, DiaryList then holds the rows; otherwise DiaryList is unchanged).
int ExecuteDiarySearch(QWidget* Owner, bool IsFirst, QStringList& DiaryList, TDateTime& Date1, TDateTime& Date2,
                       TSearchInfo& SearchInfo);
// Releases the kept search form.
void ReleaseDiarySearch();
