#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Host.h"

namespace tallowin::entry {

// The score import, run from the menu entry "导入成绩...": selects the Raw
// Score sheet, switches screen updating off and shows the dialog
// frmImportData through the host's forms without waiting for it. A second
// call while the dialog is open shows the same dialog again.
class clsImportData {
 public:
  void ImportData();
};

// ---- the import model: what the dialog does with the columns it read ----

// The boxes that end an import: a failure, and the start of the closing message.
inline constexpr std::string_view kImportFailed = "操作有误！";
inline constexpr std::string_view kImportDone = "成绩导入完成。";

// The name and mark columns of the source sheet, rows t + 1 to t + L.
struct SourceColumns {
  std::vector<host::Variant> names;
  std::vector<host::Variant> marks;
};

// How a student of the class was looked up in the source's name column.
enum class ImportFlag {
  Found,          // exactly one row holds the name: its mark is imported
  SameMarkTwice,  // several rows hold the name, all with the same mark: imported
  Missing,        // no row holds the name: the mark stays
  LooseOnly,      // only a row that differs by blanks or full-width letters: the mark stays
  TwiceInSource,  // several rows hold the name with different marks: the mark stays
  TwiceInClass,   // another student of the class has the same name: the mark stays
  NoName,         // the student row's name cell is empty: nothing to look for
};

struct StudentImport {
  int row = 0;
  host::Variant name;
  host::Variant current;                // the mark in the test's column now
  std::optional<host::Variant> source;  // the first matching row's mark, when a row matched
  ImportFlag flag = ImportFlag::Missing;
  // The mark written by the import: the source's value as it is.
  bool imported() const { return flag == ImportFlag::Found || flag == ImportFlag::SameMarkTwice; }
};

struct ImportPlan {
  int test = 0;          // k of the current test
  int column = 0;        // its column on the Raw Score sheet
  std::string testName;  // Settings column B of its row
  std::vector<StudentImport> students;
};

// Looks each student of the class workbook's Raw Score sheet (rows 3 to
// Settings B2 + 2) up in the source by exact value: text with text, case and
// blanks as they are, a number never equal to a text. A name that the
// source holds with different marks, or that two students of the class
// share, is not imported: either way one of the marks would be a guess.
// Raises the host's error 9 when Settings D2 is no test number.
ImportPlan planImport(host::Workbook& classBook, const SourceColumns& source);

// Writes the imported marks into the Raw Score sheet as the values they
// are (a text "=1+1" stays a text), in student order; an empty source cell
// empties the mark. The first failing write ends it, the marks before it
// stay written.
void applyImport(host::Workbook& classBook, const ImportPlan& plan);

// How many students of a plan fall under each heading of the preview's and
// the closing message's summary.
struct ImportCounts {
  std::size_t imported = 0;     // Found or SameMarkTwice: their mark is written
  std::size_t missing = 0;      // Missing
  std::size_t looseOnly = 0;    // LooseOnly
  std::size_t ambiguous = 0;    // TwiceInSource or TwiceInClass
  std::size_t errorValues = 0;  // imported, and the mark written is an error value
};
ImportCounts countImport(const ImportPlan& plan);

// How a click of "开始导入" ended, for a front end that must act on it (the
// command line saves the workbook only when marks were written). The boxes
// say the same to the teacher in words; their wording is no part of it.
struct ImportOutcome {
  enum class Result {
    Imported,   // the question answered Yes and the marks written; `counts` says whose
    Cancelled,  // the question answered No: nothing written
    Failed,     // "操作有误！": `reason` says what went wrong; marks written before it stay
  };
  Result result = Result::Failed;
  ImportCounts counts;
  std::string reason;
  bool marksWritten() const { return result == Result::Imported && counts.imported > 0; }
};

// "成绩导入完成。", followed by the names that were left out as ambiguous,
// the names whose mark became an error value of the source, and the
// students who kept their old mark because the source has them only
// loosely (blanks, full-width forms) or not at all. A long list names the
// first few and how many there are.
std::string closingMessage(const ImportPlan& plan);

// The flag as the preview shows it ("源中无此人", …); empty for Found.
std::string flagText(ImportFlag flag);

// True when two names differ only by blanks (also the full-width blank) or
// by full-width forms of letters, digits and signs: "李四 " and "李四",
// "ＡＢ" and "AB".
bool sameNameLoosely(const host::Variant& a, const host::Variant& b);

}  // namespace tallowin::entry
