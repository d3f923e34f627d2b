// Start-up initialization and finalization of the program-wide state, and the per-user folders.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "controls/TStringListEs.h"
#include "platform/HintPause.h"
#include "platform/Registry.h"
#include "store/Common.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/SetupSwitch.h"
#include "store/TypeDef.h"

namespace {

// Builds the program-wide state in one pass and takes it down again. InitializeTypeDef derives the
// names and program folders first, and goes on to lists, images, pop-ups, base currency and user
// folders only for a normal launch. The order matters: ResourcePath must be set before pictures
// and settings are read, and RootPath and LoginUserName before the user paths are joined. The
// arguments, the pop-up hook and the built flag are function-local statics, made at first use, so
// a hook can be registered before the initialization runs.
QStringList& Arguments() {
  static QStringList arguments;
  return arguments;
}

// FinalizeTypeDef leaves the hook registered, so a second initialization calls the same creator
// again.
nk::StartupHook& PopupCreator() {
  static nk::StartupHook hook = nullptr;
  return hook;
}

// Whether the lists, images and folders of a full start exist (FinalizeTypeDef frees them).
bool& Built() {
  static bool built = false;
  return built;
}

constexpr int kNameLimit = 128;

// An empty path becomes "/", the file system root, so callers must deal with empty text before
// they come here.
QString WithFinalSlash(QString path) {
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path;
}

// A picture drawn with the colour of its bottom-left pixel left out, as the program's transparent
// bitmaps are. A missing or unreadable file gives an empty image, which draws as nothing: the
// program still runs from an incomplete installation.
QImage LoadTransparentBmp(const QString& name) {
  QImage image(nk::ResolveFileCase(ResourcePath + name));
  // Must come before the key pixel is read: an empty image has height 0, which would give row -1.
  if (image.isNull()) return image;
  // Four bytes per pixel in QRgb layout, which the cast of the scan lines below relies on.
  image = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = image.pixel(0, image.height() - 1);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Exact comparison: a shade off by one stays opaque, while a pixel of the key colour inside
      // the picture is cleared too. The key is a copy, so clearing the corner pixel itself does
      // not disturb the rest of its row.
      if (line[x] == key) line[x] = qRgba(0, 0, 0, 0);
    }
  }
  return image;
}

}  // namespace

QImage DrawnActCheckMark(int n) {
  static const QColor kColours[] = {QColor(0xD0, 0x20, 0x20), QColor(0x20, 0x50, 0xD0), QColor(0x10, 0x90, 0x30),
                                    QColor(0xE0, 0x80, 0x00), QColor(0x90, 0x30, 0xB0)};
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // Keeps n - 1 inside the five colours below; any other number yields a fully transparent 16 x 16
  // picture, not a null one.
  if (n < 1 || n > 5) return image;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
  p.setBrush(Qt::white);
  // The half-pixel offset centres the one-pixel outline on whole pixels (1.5 covers 1 to 2), so
  // antialiasing does not blur it.
  p.drawRect(QRectF(1.5, 1.5, 12, 12));
  p.setPen(QPen(kColours[n - 1], 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(7, 11.5), QPointF(14, 2.5)}));
  return image;
}

namespace {

// The order of each name table is the slot order of its array; inserting a name in the middle
// would shift the meaning of the later slots.
void LoadImages() {
  static const char* const kActCheck[] = {"Mark_ActCheck1.Bmp", "Mark_ActCheck2.Bmp", "Mark_ActCheck3.Bmp",
                                          "Mark_ActCheck4.Bmp", "Mark_ActCheck5.Bmp", "Mark_NCheck.Bmp"};
  static const char* const kDiary[] = {"Btn_DiaryEmpty.Bmp", "Btn_DiaryFull.Bmp"};
  static const char* const kTotal[] = {"Arrow_TotalOpen.Bmp", "Arrow_TotalClose.Bmp"};
  static const char* const kDate[] = {"Btn_NextDate.Bmp", "Btn_NextDateS.Bmp", "Btn_PrevDate.Bmp", "Btn_PrevDateS.Bmp"};
  static const char* const kPopup[] = {"Btn_Popup.Bmp", "Btn_PopupCal.Bmp", "Btn_PopupCalc.Bmp"};
  for (size_t i = 0; i < ActCheckBmp.size(); ++i) {
    ActCheckBmp[i] = LoadTransparentBmp(QLatin1String(kActCheck[i]));
    // Slot 0 holds mark 1, hence i + 1. The sixth slot, the line without check, has no drawn
    // substitute and stays empty when its file is missing.
    if (ActCheckBmp[i].isNull() && i < 5) ActCheckBmp[i] = DrawnActCheckMark(static_cast<int>(i) + 1);
  }
  for (size_t i = 0; i < DiaryMarkBmp.size(); ++i) DiaryMarkBmp[i] = LoadTransparentBmp(QLatin1String(kDiary[i]));
  for (size_t i = 0; i < TotalArrowBmp.size(); ++i) TotalArrowBmp[i] = LoadTransparentBmp(QLatin1String(kTotal[i]));
  for (size_t i = 0; i < DateButtonBmp.size(); ++i) DateButtonBmp[i] = LoadTransparentBmp(QLatin1String(kDate[i]));
  for (size_t i = 0; i < PopupButtonBmp.size(); ++i) PopupButtonBmp[i] = LoadTransparentBmp(QLatin1String(kPopup[i]));
}

template <typename Array>
void ClearImages(Array& images) {
  for (QImage& image : images) image = QImage();
}

TStringListEs* NewKeyedList(int keyPos, int keyLen) {
  auto* list = new TStringListEs;
  list->KeyPos = keyPos;
  list->KeyLen = keyLen;
  return list;
}

// Overwrites the four pointers without deleting what they held, so existing lists must have been
// freed first; InitializeTypeDef sees to that through the built flag.
void MakeLists() {
  AccountList = NewKeyedList(3, 8);
  CategoryList = NewKeyedList(3, 8);
  MTypeList = NewKeyedList(1, 2);
  BrandList = NewKeyedList(1, 5);
  AccGraphList.clear();
  HandheldFileList.clear();
  PopupItems.clear();
  WorkList.clear();
}

void FreeLists() {
  // Walks the addresses of the globals, not their values, so that each global itself becomes null
  // after its list is deleted.
  for (TStringListEs** list : {&AccountList, &CategoryList, &MTypeList, &BrandList}) {
    delete *list;
    *list = nullptr;
  }
  AccGraphList.clear();
  HandheldFileList.clear();
  PopupItems.clear();
  WorkList.clear();
}

constexpr TColor PaletteRGB(int r, int g, int b) { return 0x02000000 | RGBColor(r, g, b); }

// "/ROOTPATH" is matched as a prefix because text may follow it directly; "/UNINSTALL" must be the
// whole argument. Both are case-sensitive.
bool IsSetupSwitch(const QString& argument) {
  return argument.startsWith(QLatin1String("/ROOTPATH")) || argument == QLatin1String("/UNINSTALL");
}

}  // namespace

// ---------------------------------------------------------------------------------------------

bool MakeUserFolders() {
  // RootPath and LoginUserName must be final by now; the registry entry and every folder below are
  // built from the result.
  nk::SetUserPaths();
  RegWriteString(HKEY_CURRENT_USER, nk::ProgramRegistryKey() + QStringLiteral("\\UserPath"), UserPath.chopped(1));

  bool made = true;
  for (const QString& folder : {UserPath, TempDBPath, UserPath + QStringLiteral("Backup/"), UserPath + QStringLiteral("Output/"),
                                UserPath + QStringLiteral("Data/"), UserPath + QStringLiteral("Data/Backup/")}) {
    // mkpath stands left of && so that it still runs after an earlier failure; the other way
    // round, the first failure would skip the remaining folders. It also creates missing parents,
    // so TempDBPath brings "Temp/" with it.
    made = QDir().mkpath(folder) && made;
  }
  // The rebuild log starts empty at every start of the program.
  QFile::remove(UserPath + QStringLiteral("Temp/Log.txt"));
  QFile::remove(UserPath + QStringLiteral("Output/DBCheck.txt"));
  return made;
}

namespace nk {

QString SystemUserName() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives return value 0 with found still null, so both are tested. The
  // name points into buffer and must be copied into the QString before buffer goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return QString();
  return QString::fromLocal8Bit(found->pw_name);
}

QString RunningProgramFolder() {
  const QString overridden = qEnvironmentVariable("NK_ROOT_PATH");
  // A relative override is taken from the current directory and stored as an absolute path, so a
  // later change of directory does not affect it.
  if (!overridden.isEmpty()) return WithFinalSlash(QDir::cleanPath(QDir(overridden).absolutePath()));
  if (QCoreApplication::instance() != nullptr) return WithFinalSlash(QCoreApplication::applicationDirPath());
  // Without an application object the path comes from the process link; the section drops the file
  // name, so "/opt/nk/app" gives "/opt/nk".
  return WithFinalSlash(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2));
}

void SetUserPaths() {
  const QString overridden = qEnvironmentVariable("NK_USER_PATH");
  // With RootPath "/home/a/ORVIK/" and user "a" the result is "/home/a/ORVIK/", the title, then
  // "/a/". The override replaces all of it, so neither title nor user name is appended.
  UserPath = overridden.isEmpty() ? RootPath + ProgramTitle + QLatin1Char('/') + LoginUserName + QLatin1Char('/')
                                  : WithFinalSlash(QDir::cleanPath(QDir(overridden).absolutePath()));
  TempDBPath = UserPath + QStringLiteral("Temp/TempDB/");
}

QImage LoadResourceBmp(const QString& name) { return LoadTransparentBmp(name); }

bool HasSetupSwitch(const QStringList& arguments) {
  // A switch counts only after "/ORVIK": program, "/ORVIK", "/UNINSTALL" gives true, while
  // program, "/UNINSTALL" gives false.
  if (arguments.size() < 2 || arguments.at(1) != QLatin1String("/ORVIK")) return false;
  for (qsizetype i = 2; i < arguments.size(); ++i)
    if (IsSetupSwitch(arguments.at(i))) return true;
  return false;
}

QString ProgramRegistryKey() { return QStringLiteral("\\SOFTWARE\\ORVIK\\") + ProgramTitle; }

const QStringList& ProgramArguments() { return Arguments(); }
void SetProgramArguments(const QStringList& arguments) { Arguments() = arguments; }

void SetStartupPopupCreator(StartupHook create) { PopupCreator() = create; }

QString LoginUserNameFrom(const QString& systemName) {
  const QString name = nk::LeftWhole(systemName, kNameLimit);
  return name.isEmpty() ? QStringLiteral("Default") : name;
}

// An empty host name stays empty; only the user name has a default.
QString ComputerNameFrom(const QString& hostName) { return nk::LeftWhole(hostName, kNameLimit); }

QString FallbackRootPath() { return WithFinalSlash(QDir::homePath()) + QStringLiteral("ORVIK/"); }

QString ResolveRootPath() {
  QString root = RegReadString(HKEY_CURRENT_USER, ProgramRegistryKey() + QStringLiteral("\\RootPath"));
  if (root.isEmpty()) root = IniReadString(ResolveFileCase(ResourcePath + QStringLiteral("SYSTEM.BTF")), QStringLiteral("SYSTEM"), QStringLiteral("RootPath"), QString());
  if (root.isEmpty()) root = FallbackRootPath();
  root = WithFinalSlash(root);
  // A root that exists as a plain file also ends in the fallback, since mkpath fails on it. The
  // registry value is not rewritten here, so the configured root is tried again at the next start.
  if (!QFileInfo(root).isDir() && !QDir().mkpath(root)) {
    root = FallbackRootPath();
    QDir().mkpath(root);
  }
  return root;
}

std::array<TColor, 8> DefaultGraphColors() {
  return {PaletteRGB(227, 120, 120), PaletteRGB(130, 172, 130), PaletteRGB(232, 232, 147), PaletteRGB(138, 138, 192),
          PaletteRGB(220, 219, 219), PaletteRGB(170, 170, 170), PaletteRGB(228, 182, 182), PaletteRGB(255, 192, 192)};
}

void ReadBaseMType() {
  const QString resource = ResolveFileCase(ResourcePath + QStringLiteral("RESOURCE.BTF"));
  BaseMTypeKey = IniReadString(resource, QStringLiteral("SYSTEM"), QStringLiteral("BASEMTYPE"), QStringLiteral("JPY"));
  QString first;
  CutField(BaseMTypeKey, QStringLiteral(","), first);
  QString row = IniReadString(resource, QStringLiteral("MTYPES"), first, QString());
  QString field;
  CutField(row, QStringLiteral(","), field);  // the currency's key
  // Each cut takes the next field off the front of row, so the calls must follow the field order:
  // a row "JPY,¥,0" gives the symbol "¥" and 0 decimals.
  CutField(row, QStringLiteral(","), field);
  BaseMTypeSymbol = field;
  CutField(row, QStringLiteral(","), field);
  BaseMTypeDecimals = ParseInt(field);
}

TypeDefStart InitializeTypeDef(const QStringList& arguments) {
  // Releases the lists of an earlier run, which MakeLists would otherwise leak. It must precede
  // the assignments below, because it clears the same names and folders.
  if (Built()) FinalizeTypeDef();
  SetProgramArguments(arguments);
  SetupSwitchMode = false;

  // Numbers and dates are formatted by the program's own helpers, never through the locale, so
  // there are no process-wide formats to set here; hints show without a delay.
  nk::ShowHintsAtOnce();
  LoginUserName = LoginUserNameFrom(SystemUserName());
  ComputerName = ComputerNameFrom(QSysInfo::machineHostName());
  ProgramPath = RunningProgramFolder();
  ResourcePath = ProgramPath + QStringLiteral("Resource/");

  // The launcher always passes "/ORVIK" first; without it nothing is built.
  if (arguments.size() < 2 || arguments.at(1) != QLatin1String("/ORVIK")) return TypeDefStart::NotLaunched;
  if (HasSetupSwitch(arguments)) {
    SetupSwitchMode = true;
    return TypeDefStart::SetupSwitch;
  }

  MakeLists();
  LoadImages();
  // Runs after the images are loaded but before the base currency, RootPath and the user folders
  // are set, so a creator must not depend on those.
  if (PopupCreator() != nullptr) PopupCreator()();
  Built() = true;

  ReadBaseMType();
  RootPath = ResolveRootPath();
  MakeUserFolders();
  SetMessageCaption(ProgramTitle);
  SessionDate = Today();
  DataFileTime = 0;
  ClearUndoInfo();
  ClearLineClip();
  GraphColors = DefaultGraphColors();
  GetDigitSize(10, CharWidth10, CharHeight10);
  return TypeDefStart::Ready;
}

void FinalizeTypeDef() {
  FreeLists();
  ClearImages(ActCheckBmp);
  ClearImages(DiaryMarkBmp);
  ClearImages(TotalArrowBmp);
  ClearImages(DateButtonBmp);
  ClearImages(PopupButtonBmp);
  // The pop-ups belong to the application and go with it.
  CalcPopup = nullptr;
  CalendarPopup = nullptr;
  MonthPopup = nullptr;

  // ProgramTitle is left out on purpose of reuse: InitializeTypeDef does not set it again, yet the
  // registry key and UserPath are built from it.
  for (QString* text : {&LoginUserName, &ComputerName, &ProgramPath, &ResourcePath, &RootPath, &UserPath, &TempDBPath,
                        &DataFileName, &BaseMTypeKey, &BaseMTypeSymbol}) {
    text->clear();
  }
  for (QString& entry : RecentDataFiles) entry.clear();
  ClearUndoInfo();
  ClearLineClip();

  MRateCache.clear();
  BRateCache.clear();
  for (std::vector<Currency>* matrix : {&AccViewValues, &CatViewValues, &BudViewValues, &AccGraphValues, &AccStartValues}) {
    matrix->clear();
  }
  AccIndexList.clear();
  CatIndexList.clear();
  InvFieldInfo = {};
  // With the flag down, the next InitializeTypeDef builds from scratch without finalizing first.
  Built() = false;
}

}  // namespace nk
