#pragma once

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/SafeSave.h"

namespace tallowin::files::testing {

// The system's file system with one call made to fail: the `failAt`-th call
// (from 1) returns an error and does nothing (a write writes half its bytes
// first, as a full disk does). With `noLinks` it has no hard links, as a
// FAT-formatted USB stick. With `failEvery` every call of that name fails.
class FailingFileSystem final : public FileSystem {
 public:
  int failAt = 0;
  std::string failEvery;
  bool noLinks = false;
  std::vector<std::string> calls;
  std::optional<std::string> failed;

  std::error_code status(const std::string& path, std::optional<FileStatus>& status) override {
    return step("status", EIO, [&] { return real_->status(path, status); });
  }
  std::error_code readFile(const std::string& path, std::size_t limit, std::string& bytes,
                           FileIdentity& identity) override {
    return step("readFile", EIO, [&] { return real_->readFile(path, limit, bytes, identity); });
  }
  std::error_code createNew(const std::string& path, unsigned permissions, int& file) override {
    return step("createNew", EACCES, [&] { return real_->createNew(path, permissions, file); });
  }
  std::error_code write(int file, std::string_view bytes) override {
    if (failsNow("write")) {
      (void)real_->write(file, bytes.substr(0, bytes.size() / 2));
      return {ENOSPC, std::generic_category()};
    }
    return real_->write(file, bytes);
  }
  std::error_code sync(int file) override {
    return step("sync", ENOSPC, [&] { return real_->sync(file); });
  }
  std::error_code identify(int file, FileIdentity& identity) override {
    return step("identify", EIO, [&] { return real_->identify(file, identity); });
  }
  std::error_code close(int file) override {
    if (failsNow("close")) {
      (void)real_->close(file);  // closed all the same, as on Linux
      return {EIO, std::generic_category()};
    }
    return real_->close(file);
  }
  std::error_code link(const std::string& existing, const std::string& newPath) override {
    if (noLinks) return {EPERM, std::generic_category()};  // not a step that can fail otherwise
    return step("link", EIO, [&] { return real_->link(existing, newPath); });
  }
  std::error_code rename(const std::string& from, const std::string& to) override {
    return step("rename", EIO, [&] { return real_->rename(from, to); });
  }
  std::error_code remove(const std::string& path) override {
    return step("remove", EIO, [&] { return real_->remove(path); });
  }
  std::error_code syncFolder(const std::string& folder) override {
    return step("syncFolder", EIO, [&] { return real_->syncFolder(folder); });
  }

 private:
  bool failsNow(const char* name) {
    calls.emplace_back(name);
    if (static_cast<int>(calls.size()) != failAt && failEvery != name) return false;
    failed = name;
    return true;
  }
  std::error_code step(const char* name, int error, const std::function<std::error_code()>& call) {
    if (failsNow(name)) return {error, std::generic_category()};
    return call();
  }

  std::shared_ptr<FileSystem> real_ = systemFileSystem();
};

}  // namespace tallowin::files::testing
