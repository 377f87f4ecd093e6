#include "host/PromptRecord.h"

#include <ostream>

#include <fmt/format.h>

#include "host/JsonText.h"

namespace tallowin::host {

std::string toJsonLine(const PromptRecord& record) {
  return fmt::format(R"({{"kind":{},"prompt":{},"title":{},"flags":{},"default":{},"answer":{},"defaulted":{}}})",
                     jsonString(record.kind == BoxKind::MsgBox ? "msgbox" : "inputbox"), jsonString(record.prompt),
                     jsonString(record.title), record.flags, jsonString(record.defaultText), jsonString(record.answer),
                     record.defaulted ? "true" : "false");
}

void writeJsonLines(std::ostream& out, const std::vector<PromptRecord>& records) {
  for (const PromptRecord& record : records) out << toJsonLine(record) << '\n';
}

}  // namespace tallowin::host
