#pragma once
// Replacing a file so that it is either wholly the old or wholly the new contents.
//
// The new contents go into a temporary file in the same folder (the target's name + ".part"),
// are flushed to the disk, and then renamed over the target; the folder is flushed too, so the
// rename itself survives a power cut. Until Commit() the target is untouched, and a writer that
// is destroyed without Commit() removes its temporary file.
//
// What the replaced file was stays as it was:
//   - a symbolic link at the target's place stays a link: the file it names (following a chain
//     of links) is the one replaced, through a temporary file in that file's folder (a writer of
//     the program's own work folder replaces the link instead: a link planted there must not
//     carry its writes elsewhere);
//   - the new file keeps the old one's permission bits, and its owner and group where this user
//     may set them (permissions given to a group are dropped when the group cannot be kept); a
//     new file follows the user's umask, narrowed by a model file when one is given;
//   - a file this user may not write is refused, not replaced, though the folder would let the
//     rename through: another owner's file that is read-only for this user, or the user's own
//     file whose owner write permission is off (a file the user made read-only on purpose).
#include <QString>

#include <cstddef>

namespace nk {

class AtomicFileWriter {
 public:
  // Durable flushes the file (and by default its folder) to the disk before and after the
  // rename. Scratch is for a work copy that is made again from a durable file whenever it is
  // needed: the rename still makes it whole or absent, but nothing waits for the disk.
  enum class Durability { Durable, Scratch };
  // Follow writes the file a link at the target's place names; Replace puts the new file in the
  // link's place.
  enum class Links { Follow, Replace };
  explicit AtomicFileWriter(QString target, Durability durability = Durability::Durable, Links links = Links::Follow);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // A new target gets no permission that model lacks (the owner's read and write excepted): the
  // backups of a data set are no more open to others than the data set is. Set before Open().
  void SetModeModel(const QString& model) { model_ = model; }

  // Removes a temporary file left behind by an earlier, interrupted writer and creates a new
  // one. False (with ErrorString) when the folder is missing or not writable, or when the target
  // may not be replaced (ReadOnlyTarget()).
  bool Open();
  // Appends bytes; False on a write error.
  bool Write(const void* data, std::size_t size);
  // Flushes, closes and renames the temporary file over the target. A caller that replaces
  // several files in one folder may leave the folder's flush to one SyncFolder at its end.
  enum class FolderSync { Now, ByCaller };
  bool Commit(FolderSync folderSync = FolderSync::Now);
  // Closes and removes the temporary file; the target is left as it was.
  void Discard();

  const QString& Target() const { return target_; }
  // The file that is replaced: the target, or the file its symbolic link names.
  QString WrittenFile() const;
  QString TempPath() const { return WrittenFile() + QStringLiteral(".part"); }
  const QString& ErrorString() const { return error_; }
  // True when the last Open() refused a target this user may not write.
  bool ReadOnlyTarget() const { return readOnly_; }

 private:
  bool Fail(const QString& what);

  QString target_;
  QString file_;   // the target with its links followed, fixed by Open()
  QString model_;
  QString error_;
  bool readOnly_ = false;
  int fd_ = -1;
  long long written_ = 0;  // bytes written to the temporary file
  long long kicked_ = 0;   // bytes whose write-back has been started
  Durability durability_;
  Links links_;
  static constexpr long long kWriteBehind = 1 << 20;
};

// Removes the temporary file an AtomicFileWriter of target left behind when it was cut short
// (a crash, a power cut between its Open and its Commit). It never holds the only copy: the
// target is replaced only by renaming a whole temporary file over it. False when one is there
// and cannot be removed.
bool RemoveStaleTemp(const QString& target);

// The path a symbolic link at path names, link after link (relative links are read from the
// link's folder); path itself when it is no link. Empty for a chain that never ends.
QString FollowLinks(const QString& path);

// False when file exists and this user may not write it (see above): a save must not replace it.
bool MayReplaceFile(const QString& file);

// Copies source over target through an AtomicFileWriter (modeModel: see SetModeModel). False
// when source cannot be read or target cannot be written; target then keeps its previous
// contents.
bool CopyFileAtomically(const QString& source, const QString& target, QString* error = nullptr,
                        const QString& modeModel = QString());

// Flushes a folder's entry list to the disk (after a rename or unlink in it).
bool SyncFolder(const QString& folder);

}  // namespace nk
