#include "reports/frame/TypeDef.h"

#include <QCoreApplication>

#include "controls/CompoEsCalc.h"
#include "controls/ShutGrid.h"
#include "platform/HintPause.h"
#include "data/ReportRequest.h"
#include "print/Printer.h"
#include "store/FuncsScreen.h"

bool SettingsChanged = false;
Integer DrillColumnKind = 3;
bool DrillIsMLine = false;

Integer ReportCharWidth = 0;

namespace nk::repo {

namespace {

bool& Started() {
  static bool started = false;
  return started;
}

TStringListEs* NewKeyedList(int keyPos, int keyLen) {
  auto* list = new TStringListEs;
  list->KeyPos = keyPos;
  list->KeyLen = keyLen;
  return list;
}

// The master lists are read afresh by every request; here they only come into being. A list
// that already exists (the library's code linked into a test that made them) is kept.
void MakeLists() {
  if (AccountList == nullptr) AccountList = NewKeyedList(3, 8);
  if (CategoryList == nullptr) CategoryList = NewKeyedList(3, 8);
  if (MTypeList == nullptr) MTypeList = NewKeyedList(1, 2);
  if (BrandList == nullptr) BrandList = NewKeyedList(1, 5);
  WorkList.clear();
  if (CalcPopup == nullptr) CalcPopup = new TCalcEs(QCoreApplication::instance());
}

}  // namespace

bool ReportLibraryStarted() { return Started(); }

bool StartReportLibrary() {
  if (Started()) return false;
  Started() = true;
  LoginUserName = LoginUserNameFrom(SystemUserName());
  ProgramPath = RunningProgramFolder();
  ResourcePath = ProgramPath + QStringLiteral("Resource/");
  MakeLists();
  ReadBaseMType();
  RootPath = ResolveRootPath();
  SetUserPaths();
  SetMessageCaption(ProgramTitle);
  nk::ShowHintsAtOnce();
  GraphColors = DefaultGraphColors();
  // The check lists of the settings dialogs keep fixed colours: the library never applies the
  // data set's colour scheme, and its copy of the frame's colours is its own.
  SetShutGridColor(kReportMoveCellColor, kReportGridColor, kReportLevelMarkColor, kReportSelectRowColor);
  int height = 0;
  GetDigitSize(9, ReportCharWidth, height);
  CreatePrinterEx();
  return true;
}

void FinishReportLibrary() {
  WorkList.clear();
  for (TStringListEs** list : {&BrandList, &MTypeList, &CategoryList, &AccountList}) {
    delete *list;
    *list = nullptr;
  }
  for (QString* text : {&LoginUserName, &ProgramPath, &ResourcePath, &RootPath, &UserPath, &TempDBPath,
                        &BaseMTypeKey, &BaseMTypeSymbol}) {
    text->clear();
  }
  BaseMTypeDecimals = 0;
  MRateCache.clear();
  BRateCache.clear();
  FreePrinterEx();
  Started() = false;
}

}  // namespace nk::repo
