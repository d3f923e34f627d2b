/*
 * Asks for the conditions of a diary search and runs it from a modal dialog that is kept between
 * calls. ExecuteDiarySearch puts the caller's list, dates and conditions into the form, runs it
 * and copies dates and conditions back. While it is open, SearchBtnClick builds SearchInfo from
 * the fields and lets the data module write its hits straight into the caller's list. The dialog
 * closes with 1 only when something was found; after an error or an empty result it stays open
 * with the list put back.
 */
#include "viewers/DiarySearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

#include "controls/CompoEsCal.h"
#include "controls/EditEs.h"
#include "platform/EnterKey.h"
#include "platform/ErrorText.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "viewers/DiaryGlyphs.h"

namespace {

// Becomes null by itself when the owner window deletes the form, so the next search makes a new
// one instead of using a dead pointer.
QPointer<TDiarySearchForm> g_searchForm;  // the kept instance

constexpr int kWidth = 440;

}  // namespace

TDiarySearchForm::TDiarySearchForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DiarySearchForm"));
  setWindowTitle(ProgramTitle);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  setAttribute(Qt::WA_InputMethodEnabled, false);

  Panel1 = new QLabel(QStringLiteral("検索条件の設定"), this);
  Panel1->setGeometry(0, 0, kWidth, 28);
  Panel1->setIndent(10);
  Panel1->setStyleSheet(QStringLiteral("background: #ffffff; font-weight: bold; border-bottom: 1px solid #a0a0a0;"));
  auto* dateLabel = new QLabel(QStringLiteral("検索日付（期間） :"), this);
  dateLabel->setGeometry(16, 40, 200, 18);
  // Fills the two members through references, while the handlers copy the pointer and so stay
  // valid after this helper has returned.
  const auto dateField = [this](int x, TEditEs*& edit, QToolButton*& btn, const QString& after) {
    edit = new TEditEs(this);
    edit->SetEditType(etDate);
    edit->SetDisplayFormat(QStringLiteral("yyyy/mm/dd"));
    edit->setMaxLength(10);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setGeometry(x, 62, 88, 22);
    btn = new QToolButton(this);
    btn->setAutoRaise(true);
    btn->setIcon(QIcon(nk::DiaryGlyph(QStringLiteral("Btn_EditCal.Bmp"))));
    btn->setGeometry(x + 90, 62, 22, 22);
    // Without a focus of its own the button leaves the keyboard focus where it was when it is
    // clicked.
    btn->setFocusPolicy(Qt::NoFocus);
    auto* label = new QLabel(after, this);
    label->setGeometry(x + 116, 64, 40, 18);
    edit->OnDblClickEs = [this, edit](QObject*) { OpenCalendar(edit); };
    // The calendar opens from the button and a double click only: Down stays the edit's own key.
    connect(btn, &QToolButton::clicked, this, [this, edit] { OpenCalendar(edit); });
  };
  dateField(32, DateEdit1, DateBtn1, QStringLiteral("から"));
  dateField(220, DateEdit2, DateBtn2, QStringLiteral("まで"));
  DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
  DateEdit2->setObjectName(QStringLiteral("DateEdit2"));
  auto* wordsLabel = new QLabel(QStringLiteral("検索文字列 :"), this);
  wordsLabel->setGeometry(16, 96, 200, 18);
  for (int i = 0; i < 5; ++i) {
    TEditEs* edit = new TEditEs(this);
    edit->setObjectName(QStringLiteral("NotesEdit%1").arg(i + 1));
    edit->setMaxLength(60);
    edit->setAttribute(Qt::WA_InputMethodEnabled, true);
    edit->setGeometry(32, 118 + i * 28, 300, 22);
    auto* label = new QLabel(QStringLiteral("を含む"), this);
    label->setGeometry(338, 120 + i * 28, 60, 18);
    NotesEdit[static_cast<size_t>(i)] = edit;
  }
  CheckBox1 = new QCheckBox(QStringLiteral("絞り込み検索"), this);
  CheckBox1->setGeometry(32, 262, 200, 20);
  const int buttonsTop = 296;
  HelpBtn = new QPushButton(QStringLiteral("ヘルプ"), this);
  HelpBtn->setGeometry(16, buttonsTop, 84, 26);
  HelpBtn->setEnabled(false);
  SearchBtn = new QPushButton(QStringLiteral("検索"), this);
  SearchBtn->setGeometry(kWidth - 16 - 2 * 84 - 6, buttonsTop, 84, 26);
  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  CancelBtn->setGeometry(kWidth - 16 - 84, buttonsTop, 84, 26);
  for (QPushButton* b : {HelpBtn, SearchBtn, CancelBtn}) nk::PressOnEnter(b);
  setFixedSize(kWidth, buttonsTop + 36);
  connect(SearchBtn, &QPushButton::clicked, this, [this] { SearchBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
}

// Sets the refining box afresh for each run, while the words survive from the previous one unless
// this is the first search. A spontaneous show, such as a restore from the minimized state, must
// not wipe what the user has entered.
void TDiarySearchForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  CheckBox1->setEnabled(true);
  CheckBox1->setChecked(false);
  if (IsFirst) {
    for (TEditEs* e : NotesEdit) e->clear();
    CheckBox1->setEnabled(false);
  }
  DateEdit1->setFocus();
}

void TDiarySearchForm::OpenCalendar(TEditEs* edit) {
  if (!CalendarPopup) return;
  CalendarPopup->Execute(this, edit, [edit](QObject*, TDateTime day) {
    edit->SetAsDateTime(day);
    edit->setFocus();
    edit->selectAll();
  });
}

void TDiarySearchForm::SearchBtnClick() {
  if (!DataForm || !DiaryList) return;
  // Blocks a second click while the read runs; each way out below has to enable the form again.
  setEnabled(false);
  SearchInfo = TSearchInfo{};
  // An empty date field reads as 0 and keeps these wide limits: with only the first date set to
  // 2020/05/01, the search covers that day to 2100/01/01.
  SearchInfo.Date1 = nk::EncodeDate(1980, 1, 1);
  SearchInfo.Date2 = nk::EncodeDate(2100, 1, 1);
  SearchInfo.Value1 = Currency::FromInt(-99999999999999);
  SearchInfo.Value2 = Currency::FromInt(99999999999999);
  SearchInfo.ActCheck = -1;
  if (DateEdit1->AsDateTime() != 0) SearchInfo.Date1 = DateEdit1->AsDateTime();
  if (DateEdit2->AsDateTime() != 0) SearchInfo.Date2 = DateEdit2->AsDateTime();
  QString* words[5] = {&SearchInfo.Notes1, &SearchInfo.Notes2, &SearchInfo.Notes3, &SearchInfo.Notes4, &SearchInfo.Notes5};
  for (size_t i = 0; i < 5; ++i) *words[i] = TrimSpaces(NotesEdit[i]->text());
  // DiarySearchRead works on the caller's own list, so a copy is needed to restore it after an
  // exception or a search without hits.
  const QStringList kept = *DiaryList;
  int found = 0;
  try {
    found = DataForm->DiarySearchRead(*DiaryList, SearchInfo, CheckBox1->isChecked());
  } catch (const std::exception& error) {
    *DiaryList = kept;
    setEnabled(true);
    MessageDlg(nk::ErrorBoxText(error), mtError, mbOK);
    return;
  }
  setEnabled(true);
  if (found == 0) {
    MessageDlg(QStringLiteral("該当する日記は存在しませんでした。"), mtInformation, mbOK);
    *DiaryList = kept;
    // Only the first word field is looked at: if it holds text the focus goes there, otherwise to
    // the first date.
    if (!NotesEdit[0]->text().isEmpty()) NotesEdit[0]->setFocus();
    else DateEdit1->setFocus();
    return;
  }
  done(1);
}

int ExecuteDiarySearch(QWidget* Owner, bool IsFirst, QStringList& DiaryList, TDateTime& Date1, TDateTime& Date2,
                       TSearchInfo& SearchInfo) {
  // Owner matters only when the form is made; a kept form stays with its first owner.
  if (!g_searchForm) g_searchForm = new TDiarySearchForm(Owner);
  TDiarySearchForm* form = g_searchForm;
  form->IsFirst = IsFirst;
  form->DiaryList = &DiaryList;
  form->SearchInfo = SearchInfo;
  form->DateEdit1->SetAsDateTime(Date1);
  form->DateEdit2->SetAsDateTime(Date2);
  const int result = form->exec();
  // The date fields are handed back after a cancel too, so the caller's next search starts from
  // what was last entered.
  Date1 = form->DateEdit1->AsDateTime();
  Date2 = form->DateEdit2->AsDateTime();
  SearchInfo = form->SearchInfo;
  // The pointer refers to the caller's list and must not stay behind in the kept form;
  // SearchBtnClick does nothing while it is null.
  form->DiaryList = nullptr;
  return result;
}

void ReleaseDiarySearch() { delete g_searchForm.data(); }
