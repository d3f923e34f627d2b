#include "shell/DialogHeader.h"
#include "shell/Skeleton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <exception>

#include "controls/TStringListEs.h"
#include "platform/DateTime.h"
#include "platform/ErrorText.h"
#include "platform/Exception.h"
#include "platform/MessageDlg.h"
#include "shell/MainForm.h"
#include "store/Common.h"
#include "store/CommonIni.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"
#include "store/WorkFolderStamp.h"

namespace {

// Layout (pixels at 96 dpi).
constexpr int kClientWidth = 420;
constexpr int kClientHeight = 178;
constexpr int kHeaderHeight = 48;
constexpr int kButtonTop = 138;
constexpr int kButtonHeight = 26;

const QString kSettingsName = QStringLiteral("Nokaru.BTF");

// The account type (field 4) of the row with code in rows; empty when no row has that code.
QString STypeOf(const QStringList& rows, const QString& code) {
  for (const QString& row : rows) {
    if (row.mid(2, 8) == code) return GetTabField(row, 4);
  }
  return {};
}

// Puts the open data set back however the copy ends: the work folder, the tables' folder, the
// lists read again from the work folder (which undoes every edit made for the copy), DataChanged
// and the dialog's enabled state.
class OpenDataSetRestorer {
 public:
  explicit OpenDataSetRestorer(QWidget* dialog) : dialog_(dialog), workFolder_(TempDBPath), changed_(DataChanged) {
    dialog_->setEnabled(false);
  }
  ~OpenDataSetRestorer() {
    TempDBPath = workFolder_;
    try {
      DataForm->SetTableName(workFolder_);
      DataForm->InitRead();
      DataForm->BaseMTypeRead();
      DataForm->BaseBrandRead();
      DataForm->AccountRead();
      DataForm->CategoryRead();
      DataForm->BaseAccGraphRead();
    } catch (...) {
      // Reading the unchanged work folder again does not fail in practice; a destructor must not throw.
    }
    QApplication::processEvents();
    DataChanged = changed_;
    dialog_->setEnabled(true);
  }
  OpenDataSetRestorer(const OpenDataSetRestorer&) = delete;
  OpenDataSetRestorer& operator=(const OpenDataSetRestorer&) = delete;

  const QString& WorkFolder() const { return workFolder_; }

 private:
  QWidget* dialog_;
  QString workFolder_;
  bool changed_;
};

// A failed copy into the skeleton folder is said so, not left silent: the user would otherwise
// take the missing or partial file for a skeleton.
void ReportNotMade() { MessageDlg(QStringLiteral("スケルトンデータを作成できませんでした。"), mtError, mbOK); }

// Steps 4 to 8 of the copy, in the skeleton folder; false after a failure (reported).
bool BuildAndPack(const QString& workFolder, const QString& target) {
  const QString folder = nk::SkeletonFolder();
  // A copy left by an earlier run must not leak into this one.
  QDir(folder).removeRecursively();
  if (!QDir().mkpath(folder)) return ReportNotMade(), false;
  TempDBPath = folder;
  DataForm->SetTableName(folder);
  const QString settings = folder + kSettingsName;
  if (!QFile::copy(nk::ResolveFileCase(workFolder + kSettingsName), settings)) return ReportNotMade(), false;

  QStringList rows = AccountList->Lines();
  QStringList droppedInfoKeys;
  nk::MakeSkeletonAccounts(rows, nk::DateToText(nk::Today()), droppedInfoKeys);
  for (const QString& code : droppedInfoKeys) IniDeleteKey(settings, QStringLiteral("ACCINFO"), code);
  if (!WriteIniList(settings, QStringLiteral("ACCOUNT"), rows, 0)) return ReportNotMade(), false;

  for (nk::TRecordTableBase* table : std::initializer_list<nk::TRecordTableBase*>{
           DataForm->ActualTable, DataForm->BudgetTable, DataForm->NotesTable, DataForm->LoanTable,
           DataForm->TradeTable, DataForm->MRateTable, DataForm->BRateTable, DataForm->DiaryTable}) {
    table->CreateTable();
  }
  // A pack that failed or was stopped has been told by the save itself, once.
  if (!DataForm->NKDataSave(3, target)) return false;
  ShowInfoMessage(QStringLiteral("スケルトンデータを作成しました。"));
  return true;
}

}  // namespace

namespace nk {

void MakeSkeletonAccounts(QStringList& rows, const QString& today, QStringList& droppedInfoKeys) {
  qsizetype i = 0;
  while (i < rows.size()) {
    const QString row = rows.at(i);
    const QString code = row.mid(2, 8);
    const QChar c1 = code.size() > 0 ? code.at(0) : QChar();
    const QChar c2 = code.size() > 1 ? code.at(1) : QChar();
    const QChar c3 = code.size() > 2 ? code.at(2) : QChar();
    if ((c1 == u'1' || c1 == u'2') && (c2 == u'A' || c2 == u'I')) {
      if (c2 == u'I' || c3 == u'5') {  // brand clean-up row, brand-holding row
        rows.removeAt(i);
        continue;
      }
      const QString sType = GetTabField(row, 4);
      if (sType == u"22") {  // loan account
        droppedInfoKeys << code;
        rows.removeAt(i);
        continue;
      }
      if (sType == u"13") droppedInfoKeys << code;  // its starting holdings go with the trades
      rows[i] = SetTabField(SetTabField(row, 6, today), 7, QStringLiteral("0"));
    } else if (code.startsWith(QLatin1String("4A"))) {
      QStringList kept;
      for (const QString& member : GetTabField(row, 5).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString sType = STypeOf(rows, member);
        if (!sType.isEmpty() && sType != u"22") kept << member;
      }
      if (kept.isEmpty()) {
        rows.removeAt(i);
        continue;
      }
      rows[i] = SetTabField(row, 5, kept.join(QLatin1Char(';')));
    }
    ++i;
  }
}

QString SkeletonFileName(const QString& dataFile) {
  const qsizetype dot = dataFile.lastIndexOf(QLatin1Char('.'));
  const qsizetype slash = dataFile.lastIndexOf(QLatin1Char('/'));
  return (dot > slash ? dataFile.left(dot) : dataFile) + QStringLiteral("_Skeleton.bts");
}

QString SkeletonFolder() { return UserPath + QStringLiteral("Temp/Skeleton/"); }

}  // namespace nk

TSkeletonForm::TSkeletonForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SkeletonForm"));
  setWindowTitle(ProgramTitle);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFixedSize(kClientWidth, kClientHeight);

  HeaderPanel = nk::MakeDialogHeader(this, QStringLiteral("スケルトンコピー"), kClientWidth, kHeaderHeight, 56, true);

  Image4 = new QLabel(this);
  Image4->setObjectName(QStringLiteral("Image4"));
  Image4->setGeometry(12, 8, 32, 32);
  Image4->setPixmap(nk::DialogTitleMark());

  Label2 = new QLabel(QStringLiteral("アカウント、カテゴリーの情報のみを残し、入力データを削除したデータを作成します。"
                                     "アカウントの開始残高は０、開始日付は本日になります。"),
                      this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(24, kHeaderHeight + 16, kClientWidth - 48, 56);
  Label2->setWordWrap(true);
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  OkBtn = new QPushButton(QStringLiteral("スケルトンデータの作成"), this);
  OkBtn->setObjectName(QStringLiteral("OkBtn"));
  OkBtn->setGeometry(kClientWidth - 2 * 148 - 16, kButtonTop, 156, kButtonHeight);
  OkBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setGeometry(kClientWidth - 112 - 16, kButtonTop, 112, kButtonHeight);

  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(OkBtn); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TSkeletonForm::reject() { done(mrCancel); }

void TSkeletonForm::OkBtnClick(QObject*) {
  if (DataForm == nullptr) return done(mrOk);
  const QString target = DataForm->GetSaveFileName(nk::SkeletonFileName(DataFileName));
  if (target.isEmpty()) return done(mrOk);
  // The open data set's own file would be replaced by an empty skeleton.
  if (IsSameFile(target, DataFileName)) {
    MessageDlg(QStringLiteral("開いているデータのファイルにはスケルトンデータを保存できません。"), mtWarning, mbOK);
    return;
  }
  // The lists are written into the work folder first: never into another copy's tables.
  if (!nk::WorkFolderIsOurs(TempDBPath)) {
    MessageDlg(nk::ForeignWorkFolderText(DataFileName, TempDBPath) + QStringLiteral("\r\r") +
                   QStringLiteral("スケルトンデータを作成できませんでした。"),
               mtError, mbOK);
    return done(mrOk);
  }
  {
    OpenDataSetRestorer restore(this);
    try {
      if (DataForm->InitWrite(true) && DataForm->AccountWrite() && DataForm->CategoryWrite())
        BuildAndPack(restore.WorkFolder(), target);
    } catch (const std::exception& error) {
      MessageDlg(nk::ErrorBoxText(error), mtError, mbOK);
    }
  }
  done(mrOk);
}

int ExecuteSkeleton() {
  TSkeletonForm form(MainForm);
  const int result = form.exec();
  QApplication::processEvents();
  return result;
}
