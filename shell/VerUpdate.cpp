// The update check (see VerUpdate.h for its files and its safety rules).
#include "shell/VerUpdate.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QSslConfiguration>
#include <QTimer>

#include <openssl/evp.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <memory>

#include "platform/Cp932.h"
#include "platform/UrlOpen.h"
#include "shell/MainForm.h"
#include "shell/MainFormMenus.h"
#include "shell/DialogHeader.h"
#include "store/Common.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

const QString kBuiltInVersion = QStringLiteral("Ver. 6.10.032");
// The server's address comes from the setup file; without one the check cannot run and says so.
const QString kNoServer = nk::NotInSetupMessage(QStringLiteral("アップデートサーバー（https）のアドレス"));
// Said instead of the Windows-only refusal: on this platform the check works, the server did not
// answer.
const QString kNoAnswer = QStringLiteral("アップデートサーバーから最新版の情報を受け取れませんでした。\r時間をおいて、もう一度確認してください。");
const QString kNoArchive = QStringLiteral("アップデートファイルをダウンロードできませんでした。\r時間をおいて、もう一度実行してください。");
const QString kNotVerified = QStringLiteral("ダウンロードしたファイルを確認できませんでした。");
// The download limit is 256 MiB (268,435,456 bytes) and holds for one file; the unpacked limit
// below is 1 GiB and holds for all entries of an archive together.
constexpr qint64 kMaxDownloadBytes = qint64(256) << 20;
constexpr qint64 kMaxUnpackedBytes = qint64(1) << 30;
// The slowest line a download is given time for, in bytes a second.
constexpr qint64 kSlowLineBytesPerSecond = 16 * 1024;

// The maker's signing key (Ed25519, raw public half).
const unsigned char kPublicKey[32] = {0xfa, 0xc8, 0x2a, 0x9b, 0x7d, 0x39, 0xba, 0x19, 0xf8, 0xad, 0x32,
                                      0xbb, 0xc7, 0x92, 0xf9, 0x9e, 0xb0, 0x68, 0x2d, 0x8b, 0xd3, 0x02,
                                      0xae, 0xde, 0xe1, 0x69, 0x90, 0xca, 0x78, 0x3f, 0xfa, 0x2c};

// Unit state of the last check.
QString CurrentVersion;
// ExecuteVerUpdate fills these before it builds the dialog, whose constructor already shows them.
// The digits of LatestVersion also form the updater's file name.
QString LatestVersion;
// 0 lets the check run at start, 1 turns it off; a check from the menu runs with either value.
int VerUpdateSetting = 0;

// UserPath is joined without a separator, so it has to end with one.
QString UpdateFolder() { return UserPath + QStringLiteral("Update/"); }
QString VersionFile() { return UpdateFolder() + QStringLiteral("nk6_update.txt"); }
QString ArchiveFile() { return UpdateFolder() + QStringLiteral("nk6_update.zip"); }

// A file that cannot be opened gives an empty string, as an empty file does. The length limit
// keeps a file without line ends from being read whole.
QString FirstLine(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray line = f.readLine(4096);
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  return nk::FromAnsi(line.constData(), line.size());
}

// The path begins with a slash, so it replaces any path in the configured address; only scheme,
// host and port are kept. An empty URL stays empty, which makes Fetch fail.
QUrl Endpoint(const char* name) {
  QUrl url = nk::UpdateServerUrl();
  if (url.isEmpty()) return {};
  return url.resolved(QUrl(QStringLiteral("/download/update/") + QLatin1String(name)));
}

// Goes through the replaceable Download function, so a test can stand in for the network; an unset
// function counts as a failed download.
bool Fetch(const char* name, const QString& file) {
  const QUrl url = Endpoint(name);
  nk::UpdateCalls& calls = nk::UpdateServices();
  return !url.isEmpty() && calls.Download && calls.Download(url, file);
}

// A name inside the archive that stays inside the folder it is unpacked into.
bool SafeEntryName(const QString& name) {
  if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
      name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
    return false;
  // Only a whole part equal to ".." is refused: "a/../b" fails, while "a..b" is an ordinary name
  // and passes.
  for (const QString& part : name.split(QLatin1Char('/')))
    if (part == QLatin1String("..")) return false;
  return true;
}

// The permissions of the unpacked program meant to run: the execute and read bits its Unix mode
// in the archive gives (an archive made elsewhere has none: read and execute for all), the
// owner's read and write always; no write for others, no set-id bits.
QFile::Permissions RunPermissions(zip_t* archive, zip_int64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  unsigned mode = 0755;
  // The upper 16 bits hold the Unix mode. An entry from another system, or one with no permission
  // bits, keeps 0755. Otherwise 0755 masks and 0600 is added: 0777 becomes 0755, and 0511 becomes
  // 0711.
  if (zip_file_get_external_attributes(archive, zip_uint64_t(index), 0, &opsys, &attributes) == 0 &&
      opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0777) != 0)
    mode = ((attributes >> 16) & 0755) | 0600;
  QFile::Permissions p;
  const std::pair<unsigned, QFile::Permission> bits[] = {
      {0400, QFile::ReadOwner}, {0200, QFile::WriteOwner}, {0100, QFile::ExeOwner},  {0040, QFile::ReadGroup},
      {0010, QFile::ExeGroup},  {0004, QFile::ReadOther},  {0001, QFile::ExeOther}};
  for (const auto& [bit, permission] : bits)
    if (mode & bit) p |= permission;
  // Qt counts the owner's bits twice (as the user's too).
  if (mode & 0400) p |= QFile::ReadUser;
  if (mode & 0200) p |= QFile::WriteUser;
  if (mode & 0100) p |= QFile::ExeUser;
  return p;
}

}  // namespace

namespace nk {

// Only ASCII digits are kept, so full-width digits drop out like letters and dots. Text without
// digits gives an empty string.
QString DigitsOnly(const QString& Text) {
  QString digits;
  for (const QChar c : Text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
  return digits;
}

bool IsNewerVersion(const QString& Latest, const QString& Current) {
  // Compared from the left, character by character: "610033" is newer than "610032". Equal digits
  // are not newer, and a Latest without digits never is.
  return DigitsOnly(Latest) > DigitsOnly(Current);
}

UpdateCalls& UpdateServices() {
  // Built once, at the first call. The Download function asks for UpdateServices() only when it
  // runs, not while the object is being built, so it sees the timeout and certificates set at that
  // moment.
  static UpdateCalls calls = [] {
    UpdateCalls c;
    c.Download = [](const QUrl& url, const QString& file) {
      const UpdateCalls& self = UpdateServices();
      return HttpsDownload(url, file, self.TimeoutSeconds, self.ExtraCaCertificates);
    };
    c.PublicKey = QByteArray(reinterpret_cast<const char*>(kPublicKey), sizeof kPublicKey);
    return c;
  }();
  return calls;
}

void ResetUpdateCalls() {
  // The defaults are written into the same object, so references obtained earlier stay valid.
  UpdateCalls& c = UpdateServices();
  c.Download = [](const QUrl& url, const QString& file) {
    const UpdateCalls& self = UpdateServices();
    return HttpsDownload(url, file, self.TimeoutSeconds, self.ExtraCaCertificates);
  };
  c.PublicKey = QByteArray(reinterpret_cast<const char*>(kPublicKey), sizeof kPublicKey);
  c.TimeoutSeconds = 20;
  c.ExtraCaCertificates.clear();
}

QUrl UpdateServerUrl() {
  // A missing entry reads as an empty string, which is no valid URL and so gives the same empty
  // result as a wrong scheme or a missing host. Callers need to test only isEmpty().
  const QUrl url(IniReadString(SetupIniFileName(), QStringLiteral("SETUP"), QStringLiteral("UpdateServer"), QString()).trimmed(),
                 QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) return {};
  return url;
}

int TransferSeconds(qint64 Bytes, int BaseSeconds) {
  // The clamp bounds a length claimed by the server, and the division rounds up. With a base of
  // 20, 1 byte gives 21 seconds and the full 256 MiB gives 16384 + 20 = 16404 seconds, which still
  // fits an int when turned into milliseconds.
  const qint64 bytes = std::clamp<qint64>(Bytes, 0, kMaxDownloadBytes);
  return BaseSeconds + int((bytes + kSlowLineBytesPerSecond - 1) / kSlowLineBytesPerSecond);
}

// Works synchronously for the caller: a local event loop runs until the reply has finished. Every
// ending, including an abort, comes out of that loop, and the checks after it alone decide on
// success.
bool HttpsDownload(const QUrl& Url, const QString& File, int TimeoutSeconds, const QList<QSslCertificate>& ExtraCa) {
  if (!Url.isValid() || Url.scheme() != QLatin1String("https")) return false;
  const QString partName = File + QStringLiteral(".part");
  QFile part(partName);
  if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;

  QNetworkAccessManager manager;
  QNetworkRequest request(Url);
  // Redirects only to https; no second chance over plain http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  // This limit is for a stalled line and starts afresh whenever data moves; the deadline timer
  // below bounds the transfer as a whole, so a server that trickles bytes cannot hold it open
  // without end.
  request.setTransferTimeout(TimeoutSeconds * 1000);
  if (!ExtraCa.isEmpty()) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(ExtraCa);
    request.setSslConfiguration(tls);
  }
  std::unique_ptr<QNetworkReply> reply(manager.get(request));
  bool writeFailed = false;
  QEventLoop loop;
  // The hard limit on the whole transfer, whatever the server does: TimeoutSeconds until the
  // answer begins, then the time its length takes on a slow line, counted from the request.
  QElapsedTimer started;
  started.start();
  QTimer deadline;
  deadline.setSingleShot(true);
  // Aborting makes the reply emit finished, which quits the loop, and leaves an error on the
  // reply, so the timeout takes the ordinary failure path.
  QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { reply->abort(); });
  deadline.start(TimeoutSeconds * 1000);
  bool lengthKnown = false;
  const auto allowFor = [&](qint64 bytes) {
    // Restarts the timer with what is left of the allowance. For 1 MiB and a base of 20 the
    // allowance is 64 + 20 = 84 seconds; if 3 have passed, 81 remain. An allowance already used up
    // becomes 0, so the timer fires at once.
    deadline.start(int(std::max<qint64>(0, qint64(TransferSeconds(bytes, TimeoutSeconds)) * 1000 - started.elapsed())));
  };
  QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid()) return;
    lengthKnown = true;
    allowFor(length.toLongLong());
  });
  QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
    const QByteArray chunk = reply->readAll();
    // The size is checked before the write, so a chunk that would pass the limit is not stored. A
    // short write, as on a full disk, ends the transfer in the same way.
    if (part.size() + chunk.size() > kMaxDownloadBytes || part.write(chunk) != chunk.size()) {
      writeFailed = true;
      reply->abort();
      return;
    }
    // Without a length, the time grows with the bytes that came.
    if (!lengthKnown) allowFor(part.size());
  });
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A reply that has already finished would not emit the signal again, and the loop would not end.
  // User input is held back meanwhile, so the button that started the download cannot start a
  // second one inside it.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);

  // Picks up bytes that are still in the reply when the loop ends, before the size is compared.
  const QByteArray rest = reply->readAll();
  if (!rest.isEmpty() && part.write(rest) != rest.size()) writeFailed = true;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
  // Only status 200 is taken, so an error page or a partial answer is not kept as the file.
  // flush() comes last because buffered data may fail to reach the disk only then.
  bool ok = !writeFailed && reply->error() == QNetworkReply::NoError && status == 200 && part.flush();
  // A length given by the server must match the bytes stored exactly; without one this test is
  // left out.
  if (ok && length.isValid() && length.toLongLong() != part.size()) ok = false;
  part.close();
  if (!ok) {
    QFile::remove(partName);
    return false;
  }
  // QFile::rename does not replace an existing file, so the old one has to go first. By now the
  // new file is complete, and failures before this point have left the old one alone.
  QFile::remove(File);
  if (!QFile::rename(partName, File)) {
    QFile::remove(partName);
    return false;
  }
  return true;
}

bool VerifyEd25519(const QByteArray& Data, const QByteArray& Signature, const QByteArray& PublicKey) {
  // The lengths are checked first because the calls below are given fixed sizes of 32 and 64 bytes
  // and would read past shorter arrays.
  if (Signature.size() != 64 || PublicKey.size() != 32) return false;
  EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                              reinterpret_cast<const unsigned char*>(PublicKey.constData()), 32);
  if (key == nullptr) return false;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // Ed25519 does its own hashing, so no digest is named and the data is passed in one call.
  // OpenSSL may report failure as 0 or as a negative number, hence the comparison with 1.
  bool ok = ctx != nullptr && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
            EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(Signature.constData()), 64,
                             reinterpret_cast<const unsigned char*>(Data.constData()), size_t(Data.size())) == 1;
  // Both free functions accept null, so a context that could not be created needs no separate
  // path.
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(key);
  return ok;
}

bool UnpackArchive(const QString& ZipFile, const QString& Folder, const QString& RunEntry) {
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(ZipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) return false;
  // Each failure after opening goes through here: the archive is closed without being written, and
  // the folder is removed with whatever was already unpacked, so no partial result stays behind.
  const auto fail = [&] {
    zip_discard(archive);
    QDir(Folder).removeRecursively();
    return false;
  };
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  // First every name and kind is checked; nothing is written from an archive with one bad entry.
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    if (raw == nullptr || !SafeEntryName(QString::fromUtf8(raw))) return fail();
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, zip_uint64_t(i), 0, &opsys, &attributes) != 0) return fail();
    // The file type sits in the upper half of the attributes. A symbolic link (type 0120000) or a
    // device is refused; an entry without type bits passes, since some archives record none.
    const unsigned mode = attributes >> 16;
    if (opsys == ZIP_OPSYS_UNIX && (mode & S_IFMT) != 0 && (mode & S_IFMT) != S_IFREG && (mode & S_IFMT) != S_IFDIR)
      return fail();
  }
  // Emptied first, not merely overwritten: files of an older archive must not mix with this one.
  QDir(Folder).removeRecursively();
  if (!QDir().mkpath(Folder)) return fail();
  // canonicalPath() is empty for a folder that does not exist, so it has to follow mkpath. The
  // closing slash makes the prefix test below exact: without it a neighbour such as "nk6_update2"
  // would also match "nk6_update".
  const QString root = QDir(Folder).canonicalPath() + QLatin1Char('/');
  // The program meant to run is known by where it lands, not by how its entry is spelled: a second
  // entry written over it ("a/./b") takes its own permissions, never the updater's.
  const QString runTarget = RunEntry.isEmpty() ? QString() : QDir::cleanPath(root + RunEntry);
  qint64 total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const QString name = QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
    const QString target = QDir::cleanPath(root + name);
    // A second barrier after SafeEntryName, on the path as resolved. An entry "./" resolves to the
    // folder itself, without the slash, and so makes the whole archive fail.
    if (!target.startsWith(root)) return fail();
    if (name.endsWith(QLatin1Char('/'))) {
      if (!QDir().mkpath(target)) return fail();
      continue;
    }
    // An archive need not list its folders, or may list them after their files, so the parent is
    // made here.
    if (!QDir().mkpath(QFileInfo(target).path())) return fail();
    zip_file_t* entry = zip_fopen_index(archive, zip_uint64_t(i), 0);
    if (entry == nullptr) return fail();
    QFile out(target);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    char buffer[65536];
    zip_int64_t got = 0;
    while (ok && (got = zip_fread(entry, buffer, sizeof buffer)) > 0) {
      // Counts the bytes really unpacked, over all entries, and not the sizes the archive states;
      // unpacking stops as soon as the sum passes the limit.
      total += got;
      ok = total <= kMaxUnpackedBytes && out.write(buffer, got) == got;
    }
    // Zero means the entry was read to its end; a negative count is a read error, and the file
    // written so far is then not accepted.
    ok = ok && got == 0;
    zip_fclose(entry);
    out.close();
    // Set after closing, and only for the path of the updater. If the permissions cannot be set,
    // unpacking fails as a whole.
    if (ok && !runTarget.isEmpty() && target == runTarget) ok = out.setPermissions(RunPermissions(archive, i));
    if (!ok) return fail();
  }
  zip_discard(archive);
  return true;
}

}  // namespace nk

// --- The dialog ---------------------------------------------------------------------------

namespace {
constexpr int kFormWidth = 415;
constexpr int kFormHeight = 250;
}  // namespace

// Runs FormShow at its end, so the versions and the setting must be in place before the dialog is
// constructed. The update button does not close the dialog by itself; VerUpdateBtnClick does so on
// success.
TVerUpdateForm::TVerUpdateForm(QWidget* parent, int updateType) : QDialog(parent), UpdateType(updateType) {
  setObjectName(QStringLiteral("VerUpdateForm"));
  setWindowTitle(ProgramTitle);
  setFixedSize(kFormWidth, kFormHeight);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  auto* header = new QLabel(QStringLiteral("アップデート"), this);
  header->setObjectName(QStringLiteral("HeaderPanel"));
  header->setGeometry(0, 0, kFormWidth, 44);
  header->setStyleSheet(QStringLiteral("background:white; font-weight:bold; padding-left:56px;"));
  auto* mark = new QLabel(this);
  mark->setObjectName(QStringLiteral("TitleMark"));
  mark->setGeometry(10, 6, 32, 32);
  mark->setPixmap(nk::DialogTitleMark());
  VerUpdateLabel1 = new QLabel(this);
  VerUpdateLabel1->setGeometry(24, 60, kFormWidth - 48, 20);
  CurVersionLabel = new QLabel(this);
  CurVersionLabel->setGeometry(48, 92, kFormWidth - 72, 18);
  NewVersionLabel = new QLabel(this);
  NewVersionLabel->setGeometry(48, 114, kFormWidth - 72, 18);
  VerUpdateLabel2 = new QLabel(this);
  VerUpdateLabel2->setGeometry(24, 146, kFormWidth - 48, 18);
  VerUpdateCheckBox = new QCheckBox(this);
  VerUpdateCheckBox->setObjectName(QStringLiteral("VerUpdateCheckBox"));
  // A row of its own above the buttons: the longer of its two captions needs more room than the
  // space beside them.
  VerUpdateCheckBox->setGeometry(12, kFormHeight - 66, kFormWidth - 24, 22);
  VerUpdateBtn = new QPushButton(QStringLiteral("アップデートする"), this);
  VerUpdateBtn->setObjectName(QStringLiteral("VerUpdateBtn"));
  VerUpdateBtn->setGeometry(kFormWidth - 204, kFormHeight - 38, 104, 27);
  VerUpdateBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setGeometry(kFormWidth - 94, kFormHeight - 38, 84, 27);
  connect(VerUpdateBtn, &QPushButton::clicked, this, [this] { VerUpdateBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
  FormShow();
}

void TVerUpdateForm::FormShow() {
  CurVersionLabel->setText(QStringLiteral("現在のバージョン： ") + CurrentVersion);
  NewVersionLabel->setText(QStringLiteral("最新のバージョン： ") + LatestVersion);
  const QString newer = QStringLiteral("最新のプログラムがあります。アップデートしますか？");
  // At start the dialog opens only after ExecuteVerUpdate has found a newer version, so no
  // comparison is needed here. From the menu it opens in either case, and the button depends on
  // the comparison.
  if (UpdateType == 0) {
    VerUpdateLabel1->setText(newer);
    VerUpdateBtn->setEnabled(true);
    VerUpdateBtn->setFocus();
    VerUpdateLabel2->setText(QStringLiteral("「ヘルプ」→「アップデートの確認」でも実行できます。"));
    VerUpdateCheckBox->setText(QStringLiteral("次回からこの画面を表示しない"));
    VerUpdateCheckBox->setChecked(false);
    return;
  }
  if (nk::IsNewerVersion(LatestVersion, CurrentVersion)) {
    VerUpdateLabel1->setText(newer);
    VerUpdateBtn->setEnabled(true);
    VerUpdateBtn->setFocus();
  } else {
    VerUpdateLabel1->setText(QStringLiteral("現在のノカル６のバージョンは最新です。"));
    VerUpdateBtn->setEnabled(false);
    CancelBtn->setFocus();
  }
  VerUpdateLabel2->clear();
  VerUpdateCheckBox->setText(QStringLiteral("起動時にバージョンチェックする"));
  // Here a tick means "check at start", which is the value 0. In the start mode a tick means "do
  // not show again", the value 1; done() turns both back.
  VerUpdateCheckBox->setChecked(VerUpdateSetting == 0);
}

void TVerUpdateForm::VerUpdateBtnClick() {
  const QString archive = ArchiveFile();
  const QString signature = archive + QStringLiteral(".sig");
  // A failed download leaves the dialog open: the user is told, and may try again or cancel.
  if (!Fetch("nk6_update.zip", archive) || !Fetch("nk6_update.zip.sig", signature)) {
    ShowInfoMessage(kNoArchive, ProgramTitle);
    return;
  }
  QFile a(archive), s(signature);
  const bool read = a.open(QIODevice::ReadOnly) && s.open(QIODevice::ReadOnly);
  const QByteArray bytes = read ? a.readAll() : QByteArray();
  const QByteArray sig = read ? s.readAll() : QByteArray();
  a.close();
  s.close();
  const QString folder = UpdateFolder() + QStringLiteral("nk6_update");
  // The archive carries a folder of its own, so the name appears twice in the full path. For "Ver.
  // 6.10.033" the entry is "nk6_update/NKUpdate610033.exe". Taking digits only keeps separators in
  // the downloaded version text out of the path.
  const QString entry = QStringLiteral("nk6_update/NKUpdate") + nk::DigitsOnly(LatestVersion) + QStringLiteral(".exe");
  const QString updater = folder + QLatin1Char('/') + entry;
  // Nothing downloaded runs unless its signature holds, and an archive without the updater (or
  // one that cannot be run) is refused here rather than left for a start that would fail.
  if (!read || !nk::VerifyEd25519(bytes, sig, nk::UpdateServices().PublicKey) ||
      !nk::UnpackArchive(archive, folder, entry) || !QFileInfo(updater).isFile() || !QFileInfo(updater).isExecutable()) {
    QFile::remove(archive);
    QFile::remove(signature);
    QDir(folder).removeRecursively();
    ShowInfoMessage(kNotVerified, ProgramTitle);
    return;
  }
  // Set only after all the checks have passed. ExecuteVerUpdate copies it out once done(1) has
  // ended the dialog.
  UpdateFileName = updater;
  done(1);
}

// The update button, Cancel, Esc and closing the window all end here, so the check box is saved
// even when the user cancels. Any result but 1 becomes 2.
void TVerUpdateForm::done(int r) {
  const bool checked = VerUpdateCheckBox->isChecked();
  // At start a ticked box gives 1 and an empty one 0; from the menu it is the reverse. The file is
  // written only when the value has changed.
  const int value = UpdateType == 0 ? (checked ? 1 : 0) : (checked ? 0 : 1);
  if (value != VerUpdateSetting)
    IniWriteInteger(nk::UserIniFileName(), QStringLiteral("FORM"), QStringLiteral("VerUpdate"), value);
  VerUpdateSetting = value;
  QDialog::done(r == 1 ? 1 : 2);
}

// A path is stored in UpdateFileName only if the dialog was shown; a cancelled dialog makes it
// empty, and the earlier returns leave it as it was.
int ExecuteVerUpdate(int Mode, QString& UpdateFileName) {
  CurrentVersion = kBuiltInVersion;
  const QString local = UpdateFolder() + QStringLiteral("nk6_version.txt");
  // The local file wins whenever it exists, even when its first line is empty; any downloaded
  // version with digits then counts as newer.
  if (QFileInfo::exists(local)) CurrentVersion = FirstLine(local);
  VerUpdateSetting = IniReadInteger(nk::UserIniFileName(), QStringLiteral("FORM"), QStringLiteral("VerUpdate"), 0);

  if (Mode == 0) {
    if (VerUpdateSetting == 1) return 2;
    const QFileInfo last(VersionFile());
    // One successful check a day is enough. A file dated in the future, as after a clock change,
    // also counts as checked.
    if (last.exists() && last.lastModified().date() >= QDate::currentDate()) return 2;
  }
  // The folder must exist before Fetch, because HttpsDownload opens its ".part" file there and
  // fails without it.
  QDir().mkpath(UpdateFolder());
  if (nk::UpdateServerUrl().isEmpty()) {
    if (Mode == 1) ShowInfoMessage(kNoServer, ProgramTitle);
    return 2;
  }
  // At start a failure stays silent. HttpsDownload does not touch the old version file when the
  // transfer fails, so its date stays old and the next start tries again.
  if (!Fetch("nk6_update.txt", VersionFile())) {
    if (Mode == 1) ShowInfoMessage(kNoAnswer, ProgramTitle);
    return 2;
  }
  // Download can be replaced, and a replacement may report success without having written a file.
  if (!QFileInfo::exists(VersionFile())) {
    ShowInfoMessage(kNoAnswer, ProgramTitle);
    return 2;
  }
  LatestVersion = FirstLine(VersionFile());
  // With nothing newer, the version file stays in place, and its date stops further checks at
  // start for the rest of the day.
  if (Mode == 0 && !nk::IsNewerVersion(LatestVersion, CurrentVersion)) return 2;

  QFile::remove(VersionFile());  // the next start checks again
  QWidget* owner = MainForm != nullptr ? static_cast<QWidget*>(MainForm) : QApplication::activeWindow();
  auto* form = new TVerUpdateForm(owner, Mode);
  if (owner != nullptr) form->move(owner->geometry().center() - form->rect().center());
  const int result = form->exec();
  // Read before the form is deleted, since the form owns the string.
  UpdateFileName = form->UpdateFileName;
  delete form;
  QApplication::processEvents();
  return result == 1 ? 1 : 2;
}
