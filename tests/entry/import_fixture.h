#pragma once

// The class workbook for the score import, the source workbooks it
// imports from (built in memory and opened through Workbooks.Open as the
// files layer would), a scripted file chooser and scripted prompts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "entry/clsImportData.h"
#include "entry/frmImportData.h"
#include "frame/Layout.h"
#include "frame/LayoutCells.h"
#include "frame/SheetProtection.h"
#include "host/FileDialog.h"
#include "host/Forms.h"
#include "host/Host.h"
#include "host/ScriptedPrompts.h"
#include "support/class_workbook.h"

namespace tallowin::entry::importtest {

using host::Variant;

// One cell of a source sheet: "B3" and its value.
struct SourceCell {
  std::string address;
  Variant value;
};
struct SourceSheet {
  std::string name;
  std::vector<SourceCell> cells;
};
struct SourceFile {
  std::vector<SourceSheet> sheets;
  std::vector<std::string> notes;  // what the read could not keep
};

// Source files by file name (the chooser answers full paths), opened read only as the files layer opens them.
class MemorySources : public host::WorkbookFiles {
 public:
  std::map<std::string, SourceFile> files;
  int opened = 0;
  int written = 0;

  void read(const std::string& path, host::Workbook& into) override { (void)readReadOnly(path, into); }
  std::vector<std::string> readReadOnly(const std::string& path, host::Workbook& into) override {
    const std::string name = std::filesystem::path(path).filename().string();
    const auto found = files.find(name);
    if (found == files.end()) throw host::Error(host::kRefused, "无法读取文件“" + name + "”：找不到这个文件");
    ++opened;
    for (const SourceSheet& sheet : found->second.sheets) {
      host::Worksheet& ws = into.addSheet(sheet.name);
      for (const SourceCell& cell : sheet.cells) ws.Range(cell.address).StoreValue(cell.value);
    }
    return found->second.notes;
  }
  void write(host::Workbook&, const std::string&) override { ++written; }
};

inline Variant num(double n) { return Variant(n); }
inline Variant text(std::string_view t) { return Variant(t); }

// A source sheet with titles in row `titleRow` from column `firstCol` and one
// student a row below it: name, then marks.
inline SourceSheet table(std::string name, int titleRow, std::string_view firstCol,
                         const std::vector<std::string>& titles, const std::vector<std::vector<Variant>>& rows) {
  SourceSheet sheet{std::move(name), {}};
  const int col0 = static_cast<int>(firstCol.front() - 'A') + 1;
  const auto at = [&](int row, int col) {
    return std::string(1, static_cast<char>('A' + col - 1)) + std::to_string(row);
  };
  for (std::size_t c = 0; c < titles.size(); ++c)
    sheet.cells.push_back({at(titleRow, col0 + static_cast<int>(c)), Variant(titles[c])});
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].isEmpty())
        sheet.cells.push_back({at(titleRow + 1 + static_cast<int>(r), col0 + static_cast<int>(c)), rows[r][c]});
  return sheet;
}

class ImportFixture : public ::testing::Test {
 protected:
  std::shared_ptr<host::ScriptedFileDialog> chooser = std::make_shared<host::ScriptedFileDialog>();
  std::shared_ptr<MemorySources> sources = std::make_shared<MemorySources>();
  std::shared_ptr<host::RecordingForms> forms = std::make_shared<host::RecordingForms>();
  tallowin::testing::ClassWorkbook w{host::Settings(),
                                     host::Services{.fileDialog = chooser, .files = sources, .forms = forms}};
  std::shared_ptr<host::ScriptedPrompts>& prompts = w.prompts;
  host::Application& app = w.app;
  host::Workbook& book = w.book;

  // Two tests, the second current.
  void SetUp() override {
    w.addTest({.name = "期中考试"});
    w.addTest({.name = "期末考试"});
    settings().Select();
  }

  host::Worksheet& settings() { return w.settings(); }
  host::Worksheet& raw() { return w.raw(); }

  // The class list on the Raw Score sheet, which Settings B2 counts; the
  // current test's marks (column D) as given.
  void classList(const std::vector<std::string>& names, const std::vector<Variant>& marks = {}) {
    w.writeClassList(names, {layout::kRawScore});
    w.setMarks(2, marks);
  }
  // The current test's column D, rows 3 down.
  std::vector<Variant> marks(std::size_t count) {
    std::vector<Variant> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(raw().Cells(3 + static_cast<int>(i), 4).Value());
    return out;
  }

  void addSource(const std::string& path, SourceFile file) { sources->files[path] = std::move(file); }

  // The menu entry, then "浏览..." answered with `path` (nothing: cancelled).
  frmImportData& openDialog() {
    clsImportData().ImportData();
    auto* form = dynamic_cast<frmImportData*>(app.forms().find(frmImportData::kName));
    EXPECT_NE(form, nullptr);
    return *form;
  }
  frmImportData& chooseFile(std::optional<std::string> path) {
    frmImportData& form = openDialog();
    chooser->add(std::move(path));
    form.btnOpenFile_Click();
    return form;
  }
  static void select(frmImportData::ListBox& list, std::string_view item) {
    for (std::size_t i = 0; i < list.List.size(); ++i)
      if (list.List[i] == item) {
        list.ListIndex = i;
        return;
      }
    ADD_FAILURE() << "no list item " << item;
  }
  static void typeTitleRow(frmImportData& form, std::string_view typed) {
    form.txtTitleRow.Text = std::string(typed);
    form.txtTitleRow_Change();
  }

  std::vector<std::string> boxes() const {
    std::vector<std::string> out;
    for (const host::PromptRecord& record : prompts->transcript()) out.push_back(record.prompt);
    return out;
  }
};

}  // namespace tallowin::entry::importtest
