#pragma once
// The packed data-set file (".bts") and its backups (".btk"): packer, unpacker, the data-set
// file lists, pruning of old backups and removal of a folder tree.
//
// File format: one zlib stream (RFC 1950, deflate at the default level) over the whole file,
// no header outside it. Inside the stream, all integers little-endian int32:
//
//   offset  size  field
//   0       4     Total   sum over the entries of 8 + name length + contents length (progress)
//   4       4     Count   number of entries
//   8       ...   Count entries, one after another:
//                   +0  4          NameLength  1..255
//                   +4  4          FileSize    0..2^31-1
//                   +8  NameLength Name        upper-case file name, ANSI, no folder, no NUL
//                   +.. FileSize   Contents    the file's bytes unchanged
//
// A valid file holds exactly Count entries and its zlib stream ends (with a correct checksum)
// right after the last entry, at the end of the file. The reader refuses anything else: a
// truncated or damaged stream, a name that is empty, longer than 255 bytes, or one that could
// lead out of the target folder (a separator, "..", ":" or NUL), a negative size, bytes after
// the stream, and a stream that inflates to more than Total's int32 range (or more than deflate
// can make of the file's size) could count.
//
// The packer compresses each entry once, straight from its file, and writes the pieces into the
// packed file and its backup where both are written (store/ZlibBuffer.h); the unpacker inflates
// the file piece by piece, each entry straight into its file, so that it holds
// no more than a few small buffers (fresh memory for a whole file costs more than its inflate).
// Both write only whole files: the packed file through a temporary file in its own folder that
// is renamed over the target, each unpacked entry likewise inside the target folder.
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The files of a data set, upper case as they are stored: mode 1 (below 2) the save set,
// mode 2 and up the backup set (the save set without "VIEWER.BTF").
void GetDataSetFileList(int Mode, QStringList& List);

// Called after each unpacked entry with its upper-case name.
using TUnpackFileEvent = std::function<void(const QString& Name)>;

// Packs the listed files of SourceFolder into TargetFile. With an OwnerForm the progress window
// is shown with DisplayName's file name (TargetFile's when empty). False, with a message, when
// it refuses (TargetFile in SourceFolder, files missing) or fails; false without one when the
// user closed the progress window, which sets *Cancelled: the caller says what became of its
// save. TargetFile then keeps its previous contents.
bool PackDataFiles(const QString& TargetFile, const QString& SourceFolder, const QStringList& FileNames,
                   const QString& DisplayName, QWidget* OwnerForm, bool* Cancelled = nullptr);

// Extracts from SourceFile into TargetFolder the entries whose names are in FileNames (every
// entry when FileNames is empty), calling OnFile after each. With an OwnerForm the progress
// window is shown, with SplashImage above it while OwnerForm is not yet on screen. Reading stops
// after the last wanted entry when fewer entries are wanted than the file holds. False, with a
// message, when the file is damaged, cannot be read or the folders are the same, and when the
// user cancels; the entries this call extracted are then removed again. A file that cannot be
// read at all (missing, a dangling link, a folder, no permission) gets a message of its own that
// says why (nk::UnreadableReason), not the one for damage. TargetFolder is a work
// folder: its files are written whole or not at all, but not flushed to the disk, as the packed
// file stays the durable copy.
bool UnpackDataFiles(const QString& SourceFile, const QString& TargetFolder, const QStringList& FileNames,
                     const TUnpackFileEvent& OnFile, const QString& SplashImage, QWidget* OwnerForm);

// Deletes all but the newest KeepCount backups of DataFile in Folder: the files named
// <DataFile's base name><Marker><date digits>.<Ext> (letters compared without regard to case),
// where the date has 6 digits ("yyyymm") for the monthly marker and 8 ("yyyymmdd") otherwise.
// Names a backup it cannot delete in a message; always True.
bool DeleteOldBackups(const QString& DataFile, const QString& Folder, int KeepCount, const QString& Ext,
                      const QString& Marker);

// Deletes Folder with everything below it (symbolic links are removed, never followed); True,
// also when it did not exist. An empty path or the root folder is never deleted.
bool DeleteFolder(const QString& Folder, QWidget* OwnerForm);

namespace nk {

// Packs FileNames of SourceFolder into TargetFile as PackDataFiles does and, in the same pass,
// BackupNames into BackupFile (without window), where BackupNames are the first entries of
// FileNames: each entry both files hold is compressed once (layout in store/ZlibBuffer.h).
// Both files are ordinary packed files. The result is PackDataFiles's for TargetFile;
// BackupPacked tells whether BackupFile was written (a failure of it alone is reported by the
// packer's message and leaves it as it was). A cancel writes neither file and sets *Cancelled.
// Other lists are packed one after the other.
bool PackDataFilesWithBackup(const QString& TargetFile, const QString& BackupFile, const QString& SourceFolder,
                             const QStringList& FileNames, const QStringList& BackupNames, const QString& DisplayName,
                             QWidget* OwnerForm, bool& BackupPacked, bool* Cancelled = nullptr);

// Markers of the automatic and monthly backups' names.
inline constexpr const char* kAutoBackupMarker = "_BACKUP_";
inline constexpr const char* kMonthBackupMarker = "_MONTH_BACKUP_";

// The name under which the program opens a stored entry in the work folder ("ACTUAL.BTF" ->
// "Actual.BTF", "NOKARU.BTF" -> "Nokaru.BTF"); a name outside the data-set files is kept as
// given. One table serves the packer (which finds the file) and the unpacker (which writes it).
QString DataSetDiskName(const QString& storedName);

// Why file cannot be opened for reading, as a sentence for the user ("ファイルがありません",
// "リンク先のファイルがありません", "ファイルではなくフォルダです", "ファイルを読む許可が
// ありません", ...); empty when it is a file this user may read.
QString UnreadableReason(const QString& file);

// True when an entry name may be written into a folder: 1..255 bytes, no '/', '\\', ':' or
// NUL, not "." and no "..".
bool IsSafeEntryName(const QByteArray& name);

}  // namespace nk
