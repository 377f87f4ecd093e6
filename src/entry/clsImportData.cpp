#include "entry/clsImportData.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "entry/frmImportData.h"
#include "frame/Convert.h"
#include "frame/LayoutCells.h"

namespace tallowin::entry {
namespace {

bool isEmptyName(const host::Variant& name) { return name == host::Variant(""); }

// The name with every blank dropped and full-width forms made plain (NFKC:
// "Ａ" -> "A", the ideographic blank -> a blank).
std::string looseForm(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
  if (U_FAILURE(status)) return text;
  const icu::UnicodeString normal = nfkc->normalize(icu::UnicodeString::fromUTF8(text), status);
  if (U_FAILURE(status)) return text;
  icu::UnicodeString kept;
  for (int32_t i = 0; i < normal.length(); i = normal.moveIndex32(i, 1)) {
    const UChar32 c = normal.char32At(i);
    if (!u_isUWhiteSpace(c)) kept.append(c);
  }
  std::string out;
  kept.toUTF8String(out);
  return out;
}

// A closing message stays readable for a whole class: past the first few
// names a list says how many there are.
constexpr std::size_t kNamesListed = 10;

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size() && i < kNamesListed; ++i) out += (i == 0 ? "" : "、") + names[i];
  if (names.size() > kNamesListed) out += "等 " + std::to_string(names.size()) + " 人";
  return out;
}

// The source rows whose name equals `name`, top first.
std::vector<std::size_t> rowsNamed(const SourceColumns& source, const host::Variant& name) {
  std::vector<std::size_t> rows;
  for (std::size_t j = 0; j < source.names.size(); ++j)
    if (source.names[j] == name) rows.push_back(j);
  return rows;
}

host::Variant markAt(const SourceColumns& source, std::size_t j) {
  return j < source.marks.size() ? source.marks[j] : host::Variant();
}

}  // namespace

void clsImportData::ImportData() {
  host::Application& app = host::attach();
  layout::sheet(app.ActiveWorkbook(), layout::kRawScore).Select();
  app.ScreenUpdating(false);
  app.forms().Show<frmImportData>();
}

ImportPlan planImport(host::Workbook& classBook, const SourceColumns& source) {
  ImportPlan plan;
  plan.test = layout::currentTest(classBook);
  if (plan.test < 1)
    throw host::Error(host::kSubscriptOutOfRange,
                      "设置表 D2 中的当前考试号是 " + std::to_string(plan.test) + "，不是一次考试的序号");
  plan.column = layout::scoreCol(plan.test);
  plan.testName =
      convert::valueText(layout::settings(classBook).Cells(layout::testRow(plan.test), layout::kTestNameCol).Value());
  const int last = layout::lastStudentRow(classBook);
  host::Worksheet& raw = layout::sheet(classBook, layout::kRawScore);
  for (int r = layout::kFirstStudentRow; r <= last; ++r) {
    StudentImport student;
    student.row = r;
    student.name = raw.Cells(r, layout::kNameCol).Value();
    student.current = raw.Cells(r, plan.column).Value();
    plan.students.push_back(std::move(student));
  }

  std::vector<std::string> looseSource;  // made when a name is first missed
  for (StudentImport& student : plan.students) {
    if (isEmptyName(student.name)) {
      student.flag = ImportFlag::NoName;
      continue;
    }
    const std::vector<std::size_t> rows = rowsNamed(source, student.name);
    if (!rows.empty()) student.source = markAt(source, rows.front());
    const auto sameName = [&](const StudentImport& other) { return other.name == student.name; };
    if (std::count_if(plan.students.begin(), plan.students.end(), sameName) > 1) {
      student.flag = ImportFlag::TwiceInClass;
    } else if (rows.size() == 1) {
      student.flag = ImportFlag::Found;
    } else if (rows.size() > 1) {
      const bool sameMark =
          std::all_of(rows.begin(), rows.end(), [&](std::size_t j) { return markAt(source, j) == *student.source; });
      student.flag = sameMark ? ImportFlag::SameMarkTwice : ImportFlag::TwiceInSource;
    } else {
      student.flag = ImportFlag::Missing;
      if (!student.name.isText()) continue;
      if (looseSource.empty())
        for (const host::Variant& name : source.names)
          looseSource.push_back(name.isText() ? looseForm(name.asText()) : "");
      const std::string loose = looseForm(student.name.asText());
      if (!loose.empty() && std::find(looseSource.begin(), looseSource.end(), loose) != looseSource.end())
        student.flag = ImportFlag::LooseOnly;
    }
  }
  return plan;
}

void applyImport(host::Workbook& classBook, const ImportPlan& plan) {
  host::Worksheet& raw = layout::sheet(classBook, layout::kRawScore);
  for (const StudentImport& student : plan.students)
    if (student.imported()) raw.Cells(student.row, plan.column).StoreValue(*student.source);
}

ImportCounts countImport(const ImportPlan& plan) {
  ImportCounts counts;
  for (const StudentImport& student : plan.students) {
    if (student.imported()) ++counts.imported;
    if (student.imported() && student.source->isError()) ++counts.errorValues;
    if (student.flag == ImportFlag::Missing) ++counts.missing;
    if (student.flag == ImportFlag::LooseOnly) ++counts.looseOnly;
    if (student.flag == ImportFlag::TwiceInSource || student.flag == ImportFlag::TwiceInClass) ++counts.ambiguous;
  }
  return counts;
}

std::string closingMessage(const ImportPlan& plan) {
  std::string message(kImportDone);
  std::vector<std::string> twiceInSource, twiceInClass, errorValues, looseOnly, missing;
  bool anyImported = false;
  for (const StudentImport& student : plan.students) {
    anyImported = anyImported || student.imported();
    const std::string name = convert::valueText(student.name);
    if (student.imported() && student.source->isError()) errorValues.push_back(name);
    if (student.flag == ImportFlag::TwiceInSource) twiceInSource.push_back(name);
    if (student.flag == ImportFlag::LooseOnly) looseOnly.push_back(name);
    if (student.flag == ImportFlag::Missing) missing.push_back(name);
    if (student.flag == ImportFlag::TwiceInClass &&
        std::find(twiceInClass.begin(), twiceInClass.end(), name) == twiceInClass.end())
      twiceInClass.push_back(name);
  }
  if (!twiceInSource.empty())
    message +=
        "\n\n源工作表中有几行姓名相同而成绩不同，下列学生的成绩没有导入，请核对后手工输入：" + joined(twiceInSource);
  if (!twiceInClass.empty())
    message += "\n\n“试卷分”中有同名的学生，无法按姓名区分，下列姓名的成绩没有导入：" + joined(twiceInClass);
  if (!errorValues.empty())
    message +=
        "\n\n源工作表中下列学生的成绩是错误值，导入的是错误值而不是成绩，请核对后手工输入：" + joined(errorValues);
  if (!looseOnly.empty())
    message +=
        "\n\n源工作表中下列学生的姓名多了空格或用了全角字符，与“试卷分”中的姓名不完全一致，成绩没有导入，"
        "请核对后手工输入：" +
        joined(looseOnly);
  // When nobody was found the last sentence says so; a list of the whole class would add nothing.
  if (!missing.empty() && anyImported)
    message += "\n\n源工作表中找不到下列学生，他们的成绩没有导入，仍是原来的内容，请核对后手工输入：" + joined(missing);
  if (!anyImported) message += "\n\n没有导入任何成绩：源工作表所选的姓名列中找不到“试卷分”中的学生姓名。";
  return message;
}

std::string flagText(ImportFlag flag) {
  switch (flag) {
    case ImportFlag::Found: return "";
    case ImportFlag::SameMarkTwice: return "源中重名（成绩相同）";
    case ImportFlag::Missing: return "源中无此人";
    case ImportFlag::LooseOnly: return "仅在去掉空格或全角字符后相同";
    case ImportFlag::TwiceInSource: return "源中重名（成绩不同，不导入）";
    case ImportFlag::TwiceInClass: return "本班重名（不导入）";
    case ImportFlag::NoName: return "姓名为空";
  }
  return "";
}

bool sameNameLoosely(const host::Variant& a, const host::Variant& b) {
  if (!a.isText() || !b.isText()) return false;
  const std::string loose = looseForm(a.asText());
  return !loose.empty() && loose == looseForm(b.asText());
}

}  // namespace tallowin::entry
