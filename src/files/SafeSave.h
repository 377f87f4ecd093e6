#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/ContentDigest.h"
#include "files/FileSystem.h"

namespace tallowin::files {

// Where the previous version of a saved file is kept: beside it, its name
// with ".bak" added ("班级.xlsx" -> "班级.xlsx.bak"), replaced by each save.
// Adding to the name keeps the backup next to its workbook in a listing and
// keeps another program from opening it as a workbook by mistake.
std::string backupPathFor(const std::string& path);

struct SafeSaveOptions {
  // The identity the file had when it was read; nullopt for a file that was
  // not read (a new file, or one saved under a new name).
  std::optional<FileIdentity> expected;
  // What the file held when it was read, to tell a file whose time alone
  // changed from one another program really changed.
  std::optional<ContentDigest> expectedContent;
  // Save over the file even when it changed since it was read.
  bool overwriteChanged = false;
  // Keep the previous version as the backup; an output the command writes
  // (a transcript) has none.
  bool keepBackup = true;
  // Remove the hidden files a save killed half-way left beside the file
  // (only safe for a caller that holds the workbook's lock, so that no
  // other save of it is under way).
  bool removeLeftovers = false;
};

struct SafeSaveResult {
  FileIdentity written;    // the saved file's identity, to check the next save against
  std::string backupPath;  // where the previous version is now; empty when there was none
};

// Saves `bytes` as the file at `path` so that at every moment the file is
// either the old version or the new one, never half of either, and a file
// that had a backup always has one:
//
//  1. the bytes go into a new file of a unique name in the same folder
//     (created exclusively), which is flushed to the disk and closed;
//  2. the old file gets a second name (a hard link, or a flushed copy where
//     the file system has no links), and so does the old backup, for undo;
//  3. the old file's second name is renamed over the backup, which is thus
//     replaced in one step, never missing;
//  4. the file on disk is checked once more against what was read, then
//     the new file is renamed over the old one (the commit), the folder is
//     flushed, and the old backup's second name is removed.
//
// A path that is a symbolic link is saved where the link points, with the
// backup beside that file; the link stays.
//
// A failure at any step before the last undoes the steps done, removes the
// files it created, leaves the old file and the old backup as they were
// and throws FileError saying what failed (disk full, no permission, …).
// Only the removal of the old backup's second name, after the commit,
// cannot be undone; when it fails the save stands and that hidden file is
// left, for the next save with `removeLeftovers` to remove.
//
// Refused with FileError before anything is written: a path that is not a
// regular file (a pipe, a device, a folder), a file marked read-only or one
// in a folder that cannot be written. And refused, before or right before
// the commit, a file another program changed since it was read: its
// identity differs from `expected` and its content from `expectedContent`
// (a file whose time alone changed is saved over), unless
// `overwriteChanged`.
SafeSaveResult safeSave(FileSystem& fileSystem, const std::string& path, std::string_view bytes,
                        const SafeSaveOptions& options = {});

// Whether a file's name is one safeSave gives its hidden files beside
// `fileName`: ".班级.xlsx.<8 letters or digits>.tmp" (and .old, .bak).
bool isLeftoverOf(const std::string& name, const std::string& fileName);

}  // namespace tallowin::files
