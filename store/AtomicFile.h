#pragma once
// Replacing a file so that it is either wholly the old or wholly the new contents.
//
// The new contents go into a temporary file in the same folder (the target's name + ".part"),
// are flushed to the disk, and then renamed over the target; the folder is flushed too, so the
// rename itself survives a power cut. Until Commit() the target is untouched, and a writer that
// is destroyed without Commit() removes its temporary file. The rename replaces a symbolic link
// at the target's place instead of writing through it.
#include <QString>

#include <cstddef>

namespace nk {

class AtomicFileWriter {
 public:
  // Durable flushes the file (and by default its folder) to the disk before and after the
  // rename. Scratch is for a work copy that is made again from a durable file whenever it is
  // needed: the rename still makes it whole or absent, but nothing waits for the disk.
  enum class Durability { Durable, Scratch };
  explicit AtomicFileWriter(QString target, Durability durability = Durability::Durable);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Removes a temporary file left behind by an earlier, interrupted writer and creates a new
  // one. False (with ErrorString) when the folder is missing or not writable.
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
  QString TempPath() const { return target_ + QStringLiteral(".part"); }
  const QString& ErrorString() const { return error_; }

 private:
  bool Fail(const QString& what);

  QString target_;
  QString error_;
  int fd_ = -1;
  long long written_ = 0;  // bytes written to the temporary file
  long long kicked_ = 0;   // bytes whose write-back has been started
  Durability durability_;
  static constexpr long long kWriteBehind = 1 << 20;
};

// Removes the temporary file an AtomicFileWriter of target left behind when it was cut short
// (a crash, a power cut between its Open and its Commit). It never holds the only copy: the
// target is replaced only by renaming a whole temporary file over it. False when one is there
// and cannot be removed.
bool RemoveStaleTemp(const QString& target);

// Copies source over target through an AtomicFileWriter. False when source cannot be read or
// target cannot be written; target then keeps its previous contents.
bool CopyFileAtomically(const QString& source, const QString& target, QString* error = nullptr);

// Flushes a folder's entry list to the disk (after a rename or unlink in it).
bool SyncFolder(const QString& folder);

}  // namespace nk
