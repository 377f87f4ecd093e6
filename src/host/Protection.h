#pragma once

#include <optional>
#include <string>

#include "host/PasswordHash.h"

namespace tallowin::host {

// The named arguments of Worksheet.Protect. An argument left out takes the
// spreadsheet's default: DrawingObjects, Contents and Scenarios True, every
// Allow… option False.
struct ProtectOptions {
  std::optional<std::string> Password;
  std::optional<bool> DrawingObjects;
  std::optional<bool> Contents;
  std::optional<bool> Scenarios;
  std::optional<bool> UserInterfaceOnly;
  std::optional<bool> AllowFormattingCells;
  std::optional<bool> AllowFormattingColumns;
  std::optional<bool> AllowFormattingRows;
  std::optional<bool> AllowInsertingColumns;
  std::optional<bool> AllowInsertingRows;
  std::optional<bool> AllowInsertingHyperlinks;
  std::optional<bool> AllowDeletingColumns;
  std::optional<bool> AllowDeletingRows;
  std::optional<bool> AllowSorting;
  std::optional<bool> AllowFiltering;
  std::optional<bool> AllowUsingPivotTables;

  // True when any Allow… option is given (the 2000 host takes none).
  bool hasAllowOptions() const;
};

// A sheet's protection as it stands: what is protected and what is still
// allowed, and the password as a salted hash.
struct SheetProtection {
  bool contents = false;
  bool drawingObjects = false;
  bool scenarios = false;
  bool userInterfaceOnly = false;
  bool allowFormattingCells = false;
  bool allowFormattingColumns = false;
  bool allowFormattingRows = false;
  bool allowInsertingColumns = false;
  bool allowInsertingRows = false;
  bool allowInsertingHyperlinks = false;
  bool allowDeletingColumns = false;
  bool allowDeletingRows = false;
  bool allowSorting = false;
  bool allowFiltering = false;
  bool allowUsingPivotTables = false;
  PasswordHash password;  // empty: protected without a password

  bool isProtected() const { return contents || drawingObjects || scenarios; }
  static SheetProtection from(const ProtectOptions& options);
  bool operator==(const SheetProtection&) const = default;
};

}  // namespace tallowin::host
