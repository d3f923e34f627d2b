#pragma once
// The online update check: the program's version against the newest one published on the
// download server, and on request the update archive prepared for the updater.
//
// Files under UserPath + "Update/":
//   nk6_version.txt   optional; its first line replaces the built-in version "Ver. 6.10.032"
//   nk6_update.txt    the downloaded version file; its last-write date is the day of the last check
//   nk6_update.zip    the downloaded archive, with nk6_update.zip.sig its detached signature
//   nk6_update/       the folder the archive is unpacked into
//
// Safety: the server is an installation setting (ProgramPath + "NKSetup.ini" [SETUP]
// UpdateServer, https only; empty: no check). Every download is written to a ".part" file and
// renamed only when complete, under a hard timeout. The archive is unpacked only when its
// Ed25519 signature verifies with the built-in public key, into a fresh folder, refusing
// absolute paths, "..", links and names that leave the folder.
#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace nk {

// The digits "0" to "9" of Text in their order ("Ver. 6.10.032" -> "610032").
QString DigitsOnly(const QString& Text);
// Latest counts as newer when its digits are greater than Current's, compared as text.
bool IsNewerVersion(const QString& Latest, const QString& Current);

struct UpdateCalls {
  // Fetches Url into File; false on any failure (File then untouched).
  std::function<bool(const QUrl& url, const QString& file)> Download;
  // The raw 32-byte Ed25519 key the archive's signature must verify with.
  QByteArray PublicKey;
  // Seconds a download may take in all.
  int TimeoutSeconds = 20;
  // Certificates trusted besides the system's (tests: their loopback server's).
  QList<QSslCertificate> ExtraCaCertificates;
};
UpdateCalls& UpdateServices();
void ResetUpdateCalls();

// The download server from the installation settings, or an empty URL when none or not https.
QUrl UpdateServerUrl();
// Seconds a transfer of Bytes may take in all: Base seconds for the answer to begin, and the time
// of the bytes on a slow line (16 KiB a second), so that a large archive is not cut off by the
// limit of a small file.
int TransferSeconds(qint64 Bytes, int BaseSeconds);
// Url (https only) into File through File + ".part"; false on any error. The server has
// TimeoutSeconds to begin its answer and to send each next part; the whole transfer may take
// TransferSeconds of its length (of the bytes received, when the server gives no length).
bool HttpsDownload(const QUrl& Url, const QString& File, int TimeoutSeconds,
                   const QList<QSslCertificate>& ExtraCa = {});
// True when Signature (64 bytes) is a valid Ed25519 signature of Data under PublicKey.
bool VerifyEd25519(const QByteArray& Data, const QByteArray& Signature, const QByteArray& PublicKey);
// Unpacks the zip archive ZipFile into the new folder Folder (removed first when present);
// false, with nothing left in Folder, when an entry is absolute, holds "..", is a link or the
// archive is damaged. Files are written with the default permissions, never executable, except
// the entry named RunEntry (the program meant to run): it keeps the execute permissions the
// archive gives it (an archive made without Unix modes: read and execute for all), never more
// than rwxr-xr-x.
bool UnpackArchive(const QString& ZipFile, const QString& Folder, const QString& RunEntry = {});

}  // namespace nk

class TVerUpdateForm : public QDialog {
  Q_OBJECT

 public:
  TVerUpdateForm(QWidget* parent, int updateType);

  void FormShow();
  void VerUpdateBtnClick();

  QLabel* VerUpdateLabel1 = nullptr;
  QLabel* VerUpdateLabel2 = nullptr;
  QLabel* CurVersionLabel = nullptr;
  QLabel* NewVersionLabel = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* VerUpdateBtn = nullptr;
  QCheckBox* VerUpdateCheckBox = nullptr;
  int UpdateType = 0;
  QString UpdateFileName;

 protected:
  void done(int r) override;
};

// Mode 0 at start, 1 from the Help menu. 1 when an updater was prepared (its path then in
// UpdateFileName), otherwise 2.
int ExecuteVerUpdate(int Mode, QString& UpdateFileName);
