// The command line's pieces: values as printed, arguments, cell names, and
// the prompts of a run with their transcript.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/Arguments.h"
#include "cli/CellArgument.h"
#include "cli/CliPrompts.h"
#include "cli/ValueText.h"

namespace tallowin::cli {
namespace {

using host::Variant;

TEST(ValueText, TableAndJsonForms) {
  struct Case {
    Variant value;
    const char* table;
    const char* json;
  };
  const std::vector<Case> cases{
      {Variant(0.6667), "0.6667", "0.6667"},
      {Variant(100.0), "100", "100"},
      {Variant(-1.3), "-1.3", "-1.3"},
      {Variant(2.0 / 3.0), "0.666666667", "0.6666666666666666"},
      {Variant(100000.0), "100000", "100000"},
      {Variant(1e21), "1E+21", "1e+21"},
      {Variant(123456789012.0), "1.23457E+11", "123456789012"},
      {Variant(0.1 + 0.2), "0.3", "0.30000000000000004"},
      {Variant(-1.5e-10), "-1.5E-10", "-1.5e-10"},
      {Variant("张三"), "张三", "\"张三\""},
      {Variant("say \"hi\""), "say \"hi\"", "\"say \\\"hi\\\"\""},
      {Variant(), "", "null"},
      {Variant(true), "TRUE", "true"},
      {Variant(host::ErrorCode::NA), "#N/A", "{\"error\":\"#N/A\"}"},
      {Variant(-0.0), "0", "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tableText(c.value), c.table);
    EXPECT_EQ(jsonValue(c.value), c.json);
  }
  EXPECT_EQ(tableRows({{Variant(1.0), Variant("a")}, {Variant(), Variant(2.5)}}), "1\ta\n\t2.5\n");
  EXPECT_EQ(jsonRows({{Variant(1.0), Variant()}}), "[[1,null]]");
}

TEST(Arguments, FlagsValuesAndPositionals) {
  const OptionSpec spec{{"--json", "--no-save"}, {"--answer", "--transcript"}};
  const Arguments a = parseArguments(
      {"班级.xlsx", "--answer", "yes", "btnClearData_Click", "--answer=", "--json", "--", "--not-an-option"}, spec);
  EXPECT_EQ(a.positional, (std::vector<std::string>{"班级.xlsx", "btnClearData_Click", "--not-an-option"}));
  EXPECT_EQ(a.all("--answer"), (std::vector<std::string>{"yes", ""}));
  EXPECT_TRUE(a.has("--json"));
  EXPECT_FALSE(a.has("--no-save"));
  EXPECT_THROW(parseArguments({"--nope"}, spec), UsageError);
  EXPECT_THROW(parseArguments({"--answer"}, spec), UsageError);
  EXPECT_THROW(parseArguments({"--json=1"}, spec), UsageError);
  EXPECT_TRUE(parseArguments({"--help"}, spec).has("--help"));
}

// An option that names a file names one: an empty value is a slip on the
// command line, found before anything is read or written.
TEST(Arguments, AFileOptionMustNameAFile) {
  const OptionSpec spec{{}, {"--out"}};
  EXPECT_EQ(parseArguments({"--out", "报表.pdf"}, spec).lastFile("--out"), "报表.pdf");
  EXPECT_EQ(parseArguments({}, spec).lastFile("--out"), std::nullopt);
  for (const std::vector<std::string>& given : {std::vector<std::string>{"--out", ""}, {"--out="}}) {
    try {
      parseArguments(given, spec).lastFile("--out");
      ADD_FAILURE() << given[0];
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find("--out 的文件名是空的"), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(requireFileName("", "工作簿"), UsageError);
  EXPECT_NO_THROW(requireFileName("班级.xlsx", "工作簿"));
}

TEST(CellArgument, SheetAndAddress) {
  EXPECT_EQ(parseCellArgument("试卷分!C3").sheet, "试卷分");
  EXPECT_EQ(parseCellArgument("试卷分!A1:D9").address, "A1:D9");
  EXPECT_EQ(parseCellArgument("'My marks'!B2").sheet, "My marks");
  for (const char* bad : {"C3", "!C3", "试卷分!", ""}) EXPECT_THROW(parseCellArgument(bad), UsageError) << bad;
}

// An address the sheet's grid cannot hold is a slip on the command line
// (exit status 2), found before the workbook is read.
TEST(CellArgument, AnAddressOutsideTheGridIsAUsageError) {
  for (const char* good : {"设置!XFD1048576", "设置!A1:XFD3", "设置!A:A", "设置!3:5", "设置!$B$3"})
    EXPECT_NO_THROW(parseCellArgument(good)) << good;
  for (const char* bad :
       {"设置!XFE1", "设置!A1048577", "设置!A0", "设置!A1:XFE3", "设置!ZZZZ1", "设置!foo", "设置!A1:"}) {
    try {
      parseCellArgument(bad);
      ADD_FAILURE() << bad;
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find("列从 A 到 XFD，行从 1 到 1048576"), std::string::npos) << error.what();
    }
  }
}

TEST(CliPrompts, OkBoxesAnswerThemselvesOthersTakeAnswers) {
  std::ostringstream out;
  std::istringstream in;
  CliPrompts prompts({"cancel", "2.5", ""}, out, in, false);
  EXPECT_EQ(prompts.MsgBox("所有数据都被清除了。", 0, std::nullopt), host::vbOK);
  EXPECT_EQ(prompts.MsgBox("你要清空所有表中的数据，确定吗？", 305, std::string("确认清空所有数据")), host::vbCancel);
  EXPECT_EQ(prompts.InputBox("要删除哪次考试：", "输入考试次数", ""), "2.5");
  EXPECT_EQ(prompts.InputBox("请输入要删除的学生姓名：", "指定要删除的学生", "张三"), "");
  ASSERT_EQ(prompts.transcript().size(), 4u);
  EXPECT_EQ(
      prompts.transcript()[0].json(),
      "{\"kind\":\"msgbox\",\"prompt\":\"所有数据都被清除了。\",\"title\":\"Tallowin\",\"flags\":0,\"answer\":1}");
  EXPECT_EQ(prompts.transcript()[1].json(),
            "{\"kind\":\"msgbox\",\"prompt\":\"你要清空所有表中的数据，确定吗？\",\"title\":\"确认清空所有数据\","
            "\"flags\":305,\"answer\":2}");
  EXPECT_EQ(prompts.transcript()[3].json(),
            "{\"kind\":\"inputbox\",\"prompt\":\"请输入要删除的学生姓名：\",\"title\":\"指定要删除的学生\","
            "\"default\":\"张三\",\"answer\":\"\"}");
  EXPECT_NE(out.str().find("【确认清空所有数据】"), std::string::npos);
}

TEST(CliPrompts, AnAnswerTheBoxCannotGiveIsAnError) {
  std::ostringstream out;
  std::istringstream in;
  CliPrompts prompts({"cancel"}, out, in, false);
  EXPECT_THROW(prompts.MsgBox("你确实要删除【期中】考试吗？", 4, std::nullopt), BadAnswer);
}

TEST(CliPrompts, WithNoAnswerLeftARunStopsUnlessSomeoneIsThere) {
  std::ostringstream out;
  std::istringstream none;
  CliPrompts unattended({}, out, none, false);
  EXPECT_THROW(unattended.MsgBox("确定吗？", 4, std::nullopt), UnansweredPrompt);
  EXPECT_TRUE(unattended.transcript().empty());
  std::istringstream typed("y\n");
  CliPrompts attended({}, out, typed, true);
  EXPECT_EQ(attended.MsgBox("确定吗？", 4, std::nullopt), host::vbYes);
}

}  // namespace
}  // namespace tallowin::cli
