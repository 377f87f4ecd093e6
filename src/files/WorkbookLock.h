#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "files/LockEntry.h"

namespace tallowin::files {

// What a lock needs to know of the computer it runs on: who we are, and
// whether the holder of a lock found still runs. The system's, or a test's.
class LockSystem {
 public:
  virtual ~LockSystem() = default;
  virtual std::string hostName() = 0;
  virtual std::string userName() = 0;
  virtual long processId() = 0;
  // Whether a process of that id runs on this computer.
  virtual bool processRuns(long processId) = 0;
  // Whether LibreOffice runs on this computer for that user.
  virtual bool officeRunsFor(const std::string& user) = 0;
  virtual void sleep(std::chrono::milliseconds time) = 0;
};

LockSystem& systemLockSystem();

struct LockWait {
  // How long to wait for another program to let the workbook go, looking
  // again every `poll`.
  std::chrono::milliseconds patience{3000};
  std::chrono::milliseconds poll{100};
  // Told once, when the wait begins, who holds the workbook.
  std::function<void(const LockEntry& holder)> waiting;
};

// The lock file beside a workbook: ".~lock.班级.xlsx#" in its folder.
std::string lockPathFor(const std::string& workbookPath);

// A command's claim on a workbook it opened to change, from opening to the
// end of its save, as a lock file beside it in LibreOffice's convention
// (LockEntry), so that LibreOffice sees the workbook in use while we have
// it and we see LibreOffice's.
//
// The file is made whole before it has its name (an unnamed file linked in
// place, or where the file system cannot, created exclusively), and the
// command holds an flock on it for as long as it lives, so that a lock of
// ours whose flock is free was left by a command that died. A lock found
// is stale, and taken over, when it is of this computer and its holder is
// gone: for ours, its flock is free (or, where flock does not work, its
// process is gone); for LibreOffice's, no LibreOffice runs for its user,
// as LibreOffice itself judges. A lock of another computer is never stale.
// Text that is not a lock entry is taken over when it stays so for the
// whole wait.
class WorkbookLock {
 public:
  // Takes the lock of the workbook at `workbookPath` (links resolved),
  // waiting while another program holds it; throws FileError, naming the
  // holder, when it still does after the wait, or when the lock file
  // cannot be made.
  static WorkbookLock take(const std::string& workbookPath, const LockWait& wait = {},
                           LockSystem& system = systemLockSystem());

  WorkbookLock(WorkbookLock&& other) noexcept;
  WorkbookLock& operator=(WorkbookLock&& other) noexcept;
  WorkbookLock(const WorkbookLock&) = delete;
  WorkbookLock& operator=(const WorkbookLock&) = delete;
  // Removes the lock file, when it is still ours.
  ~WorkbookLock();

  const std::string& path() const { return path_; }

 private:
  WorkbookLock(std::string path, int file) : path_(std::move(path)), file_(file) {}
  void release() noexcept;

  std::string path_;
  int file_ = -1;
};

}  // namespace tallowin::files
