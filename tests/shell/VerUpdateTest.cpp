// The update check: the version compare, the check at start and from the menu against a stand-in
// server, the archive's signature and unpacking, and real downloads from a loopback TLS server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>
#include <QTimer>

#include <openssl/evp.h>
#include <sys/stat.h>
#include <zip.h>

#include "common/TestSupport.h"
#include "shell/MainForm.h"
#include "shell/MainFormMenus.h"
#include "shell/VerUpdate.h"
#include "store/Common.h"
#include "store/TypeDef.h"
#include "common/UserInput.h"

namespace {

TEST(VerUpdateVersions, DigitsCompareAsText) {
  EXPECT_EQ(nk::DigitsOnly(QStringLiteral("Ver. 6.10.032")), QStringLiteral("610032"));
  const struct {
    const char* latest;
    const char* current;
    bool newer;
  } cases[] = {
      {"Ver. 6.10.100", "Ver. 6.10.032", true},  {"Ver. 6.9.99", "Ver. 6.10.032", true},
      {"Ver. 6.10.032", "Ver. 6.10.032", false}, {"Ver. 6.10.031", "Ver. 6.10.032", false},
      {"Ver. 6.10.100", "9", false},             {"Ver. 6.9.99", "9", false},
      {"", "Ver. 6.10.032", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nk::IsNewerVersion(QString::fromUtf8(c.latest), QString::fromUtf8(c.current)), c.newer) << c.latest << " " << c.current;
}

// An Ed25519 key pair of the test; Sign gives the detached signature of bytes.
struct TestKey {
  TestKey() {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(ctx);
    EVP_PKEY_keygen(ctx, &key);
    EVP_PKEY_CTX_free(ctx);
    size_t len = 32;
    publicKey.resize(32);
    EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(publicKey.data()), &len);
  }
  ~TestKey() { EVP_PKEY_free(key); }
  QByteArray Sign(const QByteArray& data) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key);
    QByteArray sig(64, 0);
    size_t len = 64;
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len,
                   reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
    EVP_MD_CTX_free(ctx);
    return sig;
  }
  EVP_PKEY* key = nullptr;
  QByteArray publicKey;
};

struct ZipEntry {
  QString name;
  QByteArray bytes;
  bool link = false;
  unsigned mode = 0;  // a Unix file mode (permission bits) to store; 0: libzip's own (rw-rw-rw-)
};
// A mode that stores the entry as made on MS-DOS, without Unix permissions.
constexpr unsigned kNoUnixMode = ~0u;

// A zip archive made with libzip, names as given (bad ones too).
QByteArray MakeZip(const QList<ZipEntry>& entries) {
  const QString path = nktest::MakeScratchSubdir(QStringLiteral("zip")) + QStringLiteral("/a.zip");
  int error = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const ZipEntry& e : entries) {
    auto* copy = static_cast<char*>(malloc(size_t(e.bytes.size()) + 1));
    memcpy(copy, e.bytes.constData(), size_t(e.bytes.size()));
    zip_source_t* src = zip_source_buffer(z, copy, zip_uint64_t(e.bytes.size()), 1);
    const zip_int64_t i = zip_file_add(z, e.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
    if (e.link) zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    else if (e.mode == kNoUnixMode) zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_DOS, 0);
    else if (e.mode != 0) zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (S_IFREG | e.mode) << 16);
  }
  zip_close(z);
  return nktest::ReadAllBytes(path);
}

class VerUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    savedUser_ = UserPath;
    savedProgram_ = ProgramPath;
    UserPath = nktest::MakeScratchSubdir(QStringLiteral("verupdate-user")) + QLatin1Char('/');
    ProgramPath = nktest::MakeScratchSubdir(QStringLiteral("verupdate-prog")) + QLatin1Char('/');
    IniWriteString(nk::SetupIniFileName(), QStringLiteral("SETUP"), QStringLiteral("UpdateServer"),
                   QStringLiteral("https://updates.example/"));
    nk::ResetUpdateCalls();
    nk::UpdateServices().PublicKey = key.publicKey;
    nk::UpdateServices().Download = [this](const QUrl& url, const QString& file) {
      requests << url.path();
      if (!server.contains(url.path())) return false;
      return nktest::WriteAllBytes(file, server.value(url.path()));
    };
  }
  void TearDown() override {
    nk::ResetUpdateCalls();
    UserPath = savedUser_;
    ProgramPath = savedProgram_;
  }
  void Publish(const QByteArray& version, const QByteArray& archive, const QByteArray& signature) {
    server[QStringLiteral("/download/update/nk6_update.txt")] = version + "\r\n";
    server[QStringLiteral("/download/update/nk6_update.zip")] = archive;
    server[QStringLiteral("/download/update/nk6_update.zip.sig")] = signature;
  }
  QByteArray GoodArchive() {
    return MakeZip({{QStringLiteral("nk6_update/NKUpdate610100.exe"), "#!/bin/sh\n", false, 0755},
                    {QStringLiteral("nk6_update/readme.txt"), "hello"}});
  }
  int VerUpdateSetting() {
    return IniReadInteger(nk::UserIniFileName(), QStringLiteral("FORM"), QStringLiteral("VerUpdate"), -1);
  }
  // Runs the check with `act` performed on its dialog once it is shown; false when none showed.
  int Run(int mode, QString& file, const std::function<void(TVerUpdateForm*)>& act = {}) {
    dialogShown = false;
    // The timer ends with this call: a check that shows no dialog must not leave it to fire in
    // the next one, with this call's act gone.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (auto* form = qobject_cast<TVerUpdateForm*>(QApplication::activeModalWidget())) {
        dialogShown = true;
        QTest::qWaitForWindowExposed(form, nktest::kWindowWaitMs);
        if (act) act(form);
        if (form->isVisible()) form->reject();
      }
    });
    timer.start(20);
    return ExecuteVerUpdate(mode, file);
  }

  TestKey key;
  QMap<QString, QByteArray> server;
  QStringList requests;
  bool dialogShown = false;
  QString savedUser_, savedProgram_;
};

TEST_F(VerUpdate, StartCheckSkipsWhenSwitchedOffOrCheckedToday) {
  Publish("Ver. 6.10.032", {}, {});
  IniWriteInteger(nk::UserIniFileName(), QStringLiteral("FORM"), QStringLiteral("VerUpdate"), 1);
  QString file;
  EXPECT_EQ(Run(0, file), 2);
  EXPECT_TRUE(requests.isEmpty());

  IniWriteInteger(nk::UserIniFileName(), QStringLiteral("FORM"), QStringLiteral("VerUpdate"), 0);
  EXPECT_EQ(Run(0, file), 2);  // not newer: the version file stays as the mark of today's check
  EXPECT_EQ(requests.size(), 1);
  EXPECT_FALSE(dialogShown);
  EXPECT_EQ(Run(0, file), 2);
  EXPECT_EQ(requests.size(), 1);  // the second start the same day downloads nothing
}

TEST_F(VerUpdate, LocalVersionNineMakesNothingNewerAndNoServerMeansNoCheck) {
  Publish("Ver. 6.99.999", {}, {});
  QDir().mkpath(UserPath + QStringLiteral("Update"));
  nktest::WriteAllBytes(UserPath + QStringLiteral("Update/nk6_version.txt"), "9\r\n");
  QString file;
  EXPECT_EQ(Run(0, file), 2);
  EXPECT_FALSE(dialogShown);

  IniWriteString(nk::SetupIniFileName(), QStringLiteral("SETUP"), QStringLiteral("UpdateServer"), QStringLiteral("http://updates.example/"));
  requests.clear();
  nktest::ScopedMessageResponder responder;
  EXPECT_EQ(Run(1, file), 2);
  EXPECT_TRUE(requests.isEmpty());  // plain http is refused
  EXPECT_EQ(responder.Texts(), QStringList{QStringLiteral(
                                   "設定ファイル「NKSetup.ini」にアップデートサーバー（https）のアドレスがないため、\r"
                                   "この機能は利用できません。")});

  // A server that does not answer is told as such when the user asked for the check.
  IniWriteString(nk::SetupIniFileName(), QStringLiteral("SETUP"), QStringLiteral("UpdateServer"), QStringLiteral("https://updates.example/"));
  server.clear();
  nktest::ScopedMessageResponder silent;
  EXPECT_EQ(Run(1, file), 2);
  EXPECT_EQ(silent.Texts(), QStringList{QStringLiteral("アップデートサーバーから最新版の情報を受け取れませんでした。\r"
                                                       "時間をおいて、もう一度確認してください。")});
}

TEST_F(VerUpdate, GoodArchivePreparesTheUpdater) {
  const QByteArray archive = GoodArchive();
  Publish("Ver. 6.10.100", archive, key.Sign(archive));
  QString file;
  EXPECT_EQ(Run(0, file, [](TVerUpdateForm* f) { QTest::mouseClick(f->VerUpdateBtn, Qt::LeftButton); }), 1);
  EXPECT_EQ(file, UserPath + QStringLiteral("Update/nk6_update/nk6_update/NKUpdate610100.exe"));
  EXPECT_TRUE(QFileInfo(file).isFile());
  EXPECT_TRUE(QFileInfo(file).isExecutable());
  EXPECT_FALSE(QFileInfo::exists(UserPath + QStringLiteral("Update/nk6_update.txt")));
}

// The updater keeps the execute permission its archive gives it; no other entry is made
// executable, and no updater gets more than rwxr-xr-x.
TEST_F(VerUpdate, OnlyTheUpdaterIsUnpackedExecutable) {
  const QString updater = QStringLiteral("nk6_update/NKUpdate610100.exe");
  const QString other = QStringLiteral("nk6_update/tool.sh");
  const struct {
    const char* what;
    unsigned mode;      // of both entries in the archive
    unsigned expected;  // the updater's permission bits after unpacking
  } cases[] = {
      {"unix rwxr-xr-x", 0755, 0755},
      {"owner only", 0700, 0700},
      {"set-id and world-writable", 04777, 0755},
      {"made without Unix modes", kNoUnixMode, 0755},
      {"not executable", 0644, 0644},
      {"libzip's default", 0, 0666 & 0755},
  };
  const QString zip = nktest::MakeScratchSubdir(QStringLiteral("modes")) + QStringLiteral("/u.zip");
  const QString folder = UserPath + QStringLiteral("modes");
  for (const auto& c : cases) {
    ASSERT_TRUE(nktest::WriteAllBytes(zip, MakeZip({{updater, "#!/bin/sh\n", false, c.mode}, {other, "#!/bin/sh\n", false, c.mode}})));
    ASSERT_TRUE(nk::UnpackArchive(zip, folder, updater)) << c.what;
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(folder + '/' + updater).constData(), &st), 0) << c.what;
    EXPECT_EQ(st.st_mode & 07777, c.expected) << c.what;
    EXPECT_FALSE(QFileInfo(folder + '/' + other).isExecutable()) << c.what;
  }
}

// A second entry that lands on the updater's place under another spelling writes its own text
// with its own mode: the updater's execute permission does not pass to it.
TEST_F(VerUpdate, EntryOverTheUpdaterDoesNotInheritItsPermission) {
  const QString updater = QStringLiteral("nk6_update/NKUpdate610100.exe");
  const QString zip = nktest::MakeScratchSubdir(QStringLiteral("twice")) + QStringLiteral("/u.zip");
  const QString folder = UserPath + QStringLiteral("twice");
  ASSERT_TRUE(nktest::WriteAllBytes(zip, MakeZip({{updater, "#!/bin/sh\n", false, 0755},
                                                  {QStringLiteral("nk6_update/./NKUpdate610100.exe"), "other", false, 0644}})));
  ASSERT_TRUE(nk::UnpackArchive(zip, folder, updater));
  EXPECT_EQ(nktest::ReadAllBytes(folder + '/' + updater), QByteArray("other"));
  EXPECT_FALSE(QFileInfo(folder + '/' + updater).isExecutable());
}

// An archive whose updater cannot run prepares nothing and says so; a download that fails is told.
TEST_F(VerUpdate, UpdaterThatCannotRunOrArchiveNotFetchedIsTold) {
  const QByteArray archive = MakeZip({{QStringLiteral("nk6_update/NKUpdate610100.exe"), "#!/bin/sh\n", false, 0644}});
  Publish("Ver. 6.10.100", archive, key.Sign(archive));
  {
    nktest::ScopedMessageResponder responder;
    QString file;
    EXPECT_EQ(Run(1, file, [](TVerUpdateForm* f) { QTest::mouseClick(f->VerUpdateBtn, Qt::LeftButton); }), 2);
    EXPECT_TRUE(file.isEmpty());
    EXPECT_EQ(responder.Texts(), QStringList{QStringLiteral("ダウンロードしたファイルを確認できませんでした。")});
  }
  server.remove(QStringLiteral("/download/update/nk6_update.zip"));
  nktest::ScopedMessageResponder responder;
  QString file;
  EXPECT_EQ(Run(1, file, [](TVerUpdateForm* f) { QTest::mouseClick(f->VerUpdateBtn, Qt::LeftButton); }), 2);
  EXPECT_TRUE(file.isEmpty());
  EXPECT_EQ(responder.Texts(), QStringList{QStringLiteral("アップデートファイルをダウンロードできませんでした。\r"
                                                          "時間をおいて、もう一度実行してください。")});
}

// A download may take the base time plus the time of its bytes on a slow line (16 KiB a second):
// the archive is not cut off by the limit of the small version file.
TEST(HttpsDownload, TimeGrowsWithTheSize) {
  const struct {
    qint64 bytes;
    int seconds;
  } cases[] = {{0, 20}, {100, 21}, {16 * 1024, 21}, {16 * 1024 + 1, 22}, {qint64(30) << 20, 20 + 1920},
               {qint64(1) << 40, 20 + 16384}, {-5, 20}};
  for (const auto& c : cases) EXPECT_EQ(nk::TransferSeconds(c.bytes, 20), c.seconds) << c.bytes;
}

TEST_F(VerUpdate, UntrustedArchivesPrepareNothing) {
  const QByteArray good = GoodArchive();
  TestKey other;
  const struct {
    const char* what;
    QByteArray archive;
    QByteArray signature;
  } cases[] = {
      {"signature of another key", good, other.Sign(good)},
      {"no signature", good, QByteArray()},
      {"dot-dot entry", MakeZip({{QStringLiteral("nk6_update/../../evil.txt"), "x"}}), {}},
      {"absolute path", MakeZip({{QStringLiteral("/tmp/evil.txt"), "x"}}), {}},
      {"link", MakeZip({{QStringLiteral("nk6_update/NKUpdate610100.exe"), "/bin/sh", true}}), {}},
      {"truncated", good.left(good.size() / 2), {}},
  };
  for (const auto& c : cases) {
    const QByteArray sig = c.signature.isNull() && QByteArray(c.what) != "no signature" ? key.Sign(c.archive) : c.signature;
    Publish("Ver. 6.10.100", c.archive, sig);
    nktest::ScopedMessageResponder responder;
    QString file;
    EXPECT_EQ(Run(1, file, [](TVerUpdateForm* f) { QTest::mouseClick(f->VerUpdateBtn, Qt::LeftButton); }), 2) << c.what;
    EXPECT_TRUE(dialogShown) << c.what;
    EXPECT_TRUE(file.isEmpty()) << c.what;
    EXPECT_FALSE(QFileInfo::exists(UserPath + QStringLiteral("Update/nk6_update"))) << c.what;
    EXPECT_FALSE(QFileInfo::exists(UserPath + QStringLiteral("evil.txt"))) << c.what;
    EXPECT_EQ(responder.Texts().size(), 1) << c.what;
  }
}

TEST_F(VerUpdate, CheckBoxWritesTheSettingInBothModes) {
  Publish("Ver. 6.10.100", {}, {});
  QString file;
  // Start: ticking "次回からこの画面を表示しない" and cancelling switches the check off.
  Run(0, file, [](TVerUpdateForm* f) {
    EXPECT_EQ(f->VerUpdateCheckBox->text(), QStringLiteral("次回からこの画面を表示しない"));
    if (qEnvironmentVariableIsSet("NK_SHOT")) f->grab().save(QStringLiteral("/tmp/i33-update0.png"));
    QTest::mouseClick(f->VerUpdateCheckBox, Qt::LeftButton, {}, QPoint(8, f->VerUpdateCheckBox->height() / 2));
    QTest::mouseClick(f->CancelBtn, Qt::LeftButton);
  });
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(VerUpdateSetting(), 1);
  // Menu: the box is unticked then (VerUpdate 1); ticking it switches the check on again.
  Run(1, file, [](TVerUpdateForm* f) {
    EXPECT_EQ(f->VerUpdateCheckBox->text(), QStringLiteral("起動時にバージョンチェックする"));
    EXPECT_FALSE(f->VerUpdateCheckBox->isChecked());
    if (qEnvironmentVariableIsSet("NK_SHOT")) f->grab().save(QStringLiteral("/tmp/i33-update1.png"));
    QTest::mouseClick(f->VerUpdateCheckBox, Qt::LeftButton, {}, QPoint(8, f->VerUpdateCheckBox->height() / 2));
    QTest::mouseClick(f->CancelBtn, Qt::LeftButton);
  });
  EXPECT_EQ(VerUpdateSetting(), 0);
  Publish("Ver. 6.10.032", {}, {});
  Run(1, file, [](TVerUpdateForm* f) {
    EXPECT_EQ(f->VerUpdateLabel1->text(), QStringLiteral("現在のノカル６のバージョンは最新です。"));
    EXPECT_FALSE(f->VerUpdateBtn->isEnabled());
    QTest::mouseClick(f->VerUpdateCheckBox, Qt::LeftButton, {}, QPoint(8, f->VerUpdateCheckBox->height() / 2));
    QTest::mouseClick(f->CancelBtn, Qt::LeftButton);
  });
  EXPECT_EQ(VerUpdateSetting(), 1);
}

// --- Real downloads from a loopback TLS server --------------------------------------------

class LoopbackServer : public QObject {
 public:
  // Each path answers with a status, a body and, for "truncated", a length larger than the body;
  // "/slow" never answers.
  bool Start() {
    const QString dir = nktest::MakeScratchSubdir(QStringLiteral("tls"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-keyout"), dir + QStringLiteral("/k.pem"), QStringLiteral("-out"), dir + QStringLiteral("/c.pem")});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return false;
    certificate = QSslCertificate(nktest::ReadAllBytes(dir + QStringLiteral("/c.pem")));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(QSslKey(nktest::ReadAllBytes(dir + QStringLiteral("/k.pem")), QSsl::Ec));
    server.setSslConfiguration(tls);
    connect(&server, &QTcpServer::pendingConnectionAvailable, this, [this] {
      while (auto* socket = qobject_cast<QSslSocket*>(server.nextPendingConnection()))
        connect(socket, &QSslSocket::readyRead, socket, [socket] { Answer(socket); });
    });
    return server.listen(QHostAddress::LocalHost);
  }
  static void Answer(QSslSocket* socket) {
    const QByteArray request = socket->readAll();
    const QByteArray path = request.split(' ').value(1);
    QByteArray reply;
    if (path == "/ok") reply = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
    else if (path == "/missing") reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    else if (path == "/error") reply = "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    else if (path == "/truncated") reply = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nhel";
    else return;  // "/slow": no answer at all
    socket->write(reply);
    socket->flush();
    socket->disconnectFromHost();
  }
  QUrl Url(const char* path) const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(server.serverPort()).arg(QLatin1String(path)));
  }
  QSslServer server;
  QSslCertificate certificate;
};

TEST(HttpsDownload, LoopbackAnswers) {
  if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
  LoopbackServer server;
  ASSERT_TRUE(server.Start());
  const QString dir = nktest::MakeScratchSubdir(QStringLiteral("https"));
  const QList<QSslCertificate> ca = {server.certificate};
  const struct {
    const char* path;
    bool ok;
  } cases[] = {{"/ok", true}, {"/missing", false}, {"/error", false}, {"/truncated", false}, {"/slow", false}};
  for (const auto& c : cases) {
    const QString file = dir + QStringLiteral("/f") + QString::fromLatin1(c.path).mid(1);
    EXPECT_EQ(nk::HttpsDownload(server.Url(c.path), file, 2, ca), c.ok) << c.path;
    EXPECT_EQ(QFileInfo::exists(file), c.ok) << c.path;
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".part"))) << c.path;
  }
  EXPECT_EQ(nktest::ReadAllBytes(dir + QStringLiteral("/fok")), QByteArray("hello"));
  // Without trusting the server's certificate nothing is fetched; plain http is never tried.
  EXPECT_FALSE(nk::HttpsDownload(server.Url("/ok"), dir + QStringLiteral("/untrusted"), 2));
  QUrl http = server.Url("/ok");
  http.setScheme(QStringLiteral("http"));
  EXPECT_FALSE(nk::HttpsDownload(http, dir + QStringLiteral("/plain"), 2, ca));
}

}  // namespace
