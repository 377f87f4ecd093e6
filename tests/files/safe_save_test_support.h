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
// With `killAfter` the process is as good as killed after that many calls:
// every later call does nothing and fails, undos included, so the folder
// stays as the kill left it.
class FailingFileSystem final : public FileSystem {
 public:
  int failAt = 0;
  int killAfter = 0;
  std::string failEvery;
  bool noLinks = false;
  std::vector<std::string> calls;
  std::optional<std::string> failed;
  // Runs before each call, with its name: another program at work meanwhile.
  std::function<void(const std::string& call)> before;

  std::error_code status(const std::string& path, std::optional<FileStatus>& status) override {
    return step("status", EIO, [&] { return real_->status(path, status); });
  }
  std::error_code resolveLinks(const std::string& path, std::string& target) override {
    return step("resolveLinks", EIO, [&] { return real_->resolveLinks(path, target); });
  }
  std::error_code writable(const std::string& path) override {
    return step("writable", EIO, [&] { return real_->writable(path); });
  }
  std::error_code listFolder(const std::string& folder, std::vector<std::string>& names) override {
    return step("listFolder", EIO, [&] { return real_->listFolder(folder, names); });
  }
  std::error_code readFile(const std::string& path, std::size_t limit, std::string& bytes,
                           FileIdentity& identity) override {
    return step("readFile", EIO, [&] { return real_->readFile(path, limit, bytes, identity); });
  }
  std::error_code createNew(const std::string& path, unsigned permissions, int& file) override {
    return step("createNew", EACCES, [&] { return real_->createNew(path, permissions, file); });
  }
  std::error_code write(int file, std::string_view bytes) override {
    if (dead("write")) return {EIO, std::generic_category()};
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
    if (dead("close")) {
      (void)real_->close(file);  // the kernel closes a killed process's files
      return {EIO, std::generic_category()};
    }
    if (failsNow("close")) {
      (void)real_->close(file);  // closed all the same, as on Linux
      return {EIO, std::generic_category()};
    }
    return real_->close(file);
  }
  std::error_code link(const std::string& existing, const std::string& newPath) override {
    if (noLinks) {  // not a step that can fail otherwise
      if (dead("link")) return {EIO, std::generic_category()};
      return {EPERM, std::generic_category()};
    }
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
    if (before) before(name);
    calls.emplace_back(name);
    if (static_cast<int>(calls.size()) != failAt && failEvery != name) return false;
    failed = name;
    return true;
  }
  // Past `killAfter`: the call is counted and does nothing.
  bool dead(const char* name) {
    if (killAfter == 0 || static_cast<int>(calls.size()) < killAfter) return false;
    calls.emplace_back(name);
    return true;
  }
  std::error_code step(const char* name, int error, const std::function<std::error_code()>& call) {
    if (dead(name)) return {EIO, std::generic_category()};
    if (failsNow(name)) return {error, std::generic_category()};
    return call();
  }

  std::shared_ptr<FileSystem> real_ = systemFileSystem();
};

}  // namespace tallowin::files::testing
