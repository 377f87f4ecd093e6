#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/JsonText.h"
#include "host/PromptRecord.h"

namespace tallowin::host {
namespace {

TEST(JsonText, EscapesAsRfc8259Says) {
  struct Case {
    std::string text;
    std::string json;
  };
  for (const Case& c : std::vector<Case>{
           {"", R"("")"},
           {"abc", R"("abc")"},
           {"say \"hi\"", R"("say \"hi\"")"},
           {"C:\\data", R"("C:\\data")"},
           {"一\n二", R"("一\n二")"},
           {"a\r\nb\tc", R"("a\r\nb\tc")"},
           {"\b\f", R"("\b\f")"},
           {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
           {std::string(1, '\0'), R"("\u0000")"},
           {"/", R"("/")"},
           {"\x7f", "\"\x7f\""},
           {"语文 90 分", "\"语文 90 分\""},
           {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},  // U+1F600 passes through
           // Bytes that are not UTF-8 become U+FFFD, one each.
           {"a\xFF"
            "b",
            "\"a\xEF\xBF\xBD"
            "b\""},
           {"\xE4\xB8", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // a cut-off 中
           {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // an overlong '/'
           {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
       }) {
    EXPECT_EQ(jsonString(c.text), c.json) << c.text;
  }
}

TEST(PromptRecord, IsOneLineOfJson) {
  const PromptRecord box{BoxKind::MsgBox, "成绩有误：\n\"85\" 超过满分", "检查", 48, "", "ok", false};
  EXPECT_EQ(toJsonLine(box), R"({"kind":"msgbox","prompt":"成绩有误：\n\"85\" 超过满分","title":"检查","flags":48,)"
                             R"("default":"","answer":"ok","defaulted":false})");
  const PromptRecord input{BoxKind::InputBox, "姓名", "Tallowin", 0, "张\\三", "", true};
  EXPECT_EQ(toJsonLine(input), R"({"kind":"inputbox","prompt":"姓名","title":"Tallowin","flags":0,"default":"张\\三",)"
                               R"("answer":"","defaulted":true})");
}

TEST(PromptRecord, WritesOneLinePerBox) {
  const std::vector<PromptRecord> records{{BoxKind::MsgBox, "一", "Tallowin", 0, "", "ok", false},
                                          {BoxKind::MsgBox, "二", "Tallowin", 4, "", "yes", false}};
  std::ostringstream out;
  writeJsonLines(out, records);
  EXPECT_EQ(out.str(), toJsonLine(records[0]) + "\n" + toJsonLine(records[1]) + "\n");
}

}  // namespace
}  // namespace tallowin::host
