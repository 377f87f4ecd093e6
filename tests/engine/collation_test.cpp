// The text order of sorting: pinyin for Chinese, Latin first, case rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Collation.h"

namespace tallowin::engine {
namespace {

const TextCollator& caseless() { return TextCollator::shared(CaseRule::Caseless); }
const TextCollator& caseSensitive() { return TextCollator::shared(CaseRule::CaseSensitive); }

TEST(Collation, SharedCollatorsAreBuiltOnceFromIcu) {
  EXPECT_EQ(&caseless(), &TextCollator::shared(CaseRule::Caseless));
  EXPECT_NE(&caseless(), &caseSensitive());
  EXPECT_TRUE(caseless().usesIcu());
  EXPECT_TRUE(caseSensitive().usesIcu());
  EXPECT_EQ(caseSensitive().rule(), CaseRule::CaseSensitive);
}

TEST(Collation, PairsInTheSpreadsheetsOrder) {
  struct Case {
    const char* a;
    const char* b;
    int caselessOrder;
    int caseSensitiveOrder;
  };
  const std::vector<Case> cases{
      {"apple", "Apple", 0, -1},                                                  // lowercase first when case counts
      {"Apple", "banana", -1, -1}, {"APPLE", "apple", 0, 1}, {"9", "a", -1, -1},  // digits before letters
      {"10", "9", -1, -1},                                    // a text compares character by character
      {"!", "1", -1, -1},                                     // punctuation before digits
      {"", "a", -1, -1},           {"Zoe", "阿明", -1, -1},   // Latin before Chinese
      {"z", "一", -1, -1},         {"阿明", "陈红", -1, -1},  // a < chen
      {"李四", "王五", -1, -1},                               // li < wang
      {"张三", "赵六", -1, -1},                               // zhang < zhao
      {"张三", "张三丰", -1, -1},                             // a prefix first
      {"王五", "王五", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(caseless().compare(c.a, c.b), c.caselessOrder);
    EXPECT_EQ(caseless().compare(c.b, c.a), -c.caselessOrder);
    EXPECT_EQ(caseSensitive().compare(c.a, c.b), c.caseSensitiveOrder);
    EXPECT_EQ(caseSensitive().compare(c.b, c.a), -c.caseSensitiveOrder);
  }
  // Accents count even when case does not (which of the two comes first is
  // the Chinese tailoring's pinyin-tone order).
  EXPECT_NE(caseless().compare("resume", "résumé"), 0);
}

TEST(Collation, SortKeysGiveTheOrderOfCompare) {
  const std::vector<std::string> texts{"赵六", "Apple",  "apple", "阿明", "",    "10",   "9",    "张三",
                                       "陈红", "banana", "!",     "李四", "Zoe", "王五", "APPLE"};
  const TextCollator fallback = TextCollator::byteOrder(CaseRule::Caseless);
  for (const TextCollator* collator : {&caseless(), &caseSensitive(), &fallback}) {
    const TextCollator& c = *collator;
    for (const std::string& a : texts)
      for (const std::string& b : texts) {
        const int byKey = c.sortKey(a).compare(c.sortKey(b));
        EXPECT_EQ((byKey > 0) - (byKey < 0), c.compare(a, b)) << a << " vs " << b;
      }
  }
}

TEST(Collation, ChineseNamesSortInPinyinOrder) {
  std::vector<std::string> names{"张三", "李四", "王五", "赵六", "阿明", "陈红", "Zoe"};
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return caseless().compare(a, b) < 0; });
  EXPECT_EQ(names, (std::vector<std::string>{"Zoe", "阿明", "陈红", "李四", "王五", "张三", "赵六"}));
}

TEST(Collation, SurnamesSortByTheCommonReading) {
  // ICU knows each character by its common reading, not by the reading it
  // has as a surname: 曾 is ceng (as a surname zeng), 单 dan (shan), 仇 chou
  // (qiu), 解 jie (xie). Accepted; a teacher sees them where ICU puts them.
  struct Case {
    const char* surname;
    const char* before;  // sorts before this by the common reading, after it by the surname reading
  };
  const std::vector<Case> cases{{"曾", "陈"}, {"单", "李"}, {"仇", "丹"}, {"解", "秋"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.surname);
    EXPECT_EQ(caseless().compare(c.surname, c.before), -1);
  }
}

TEST(Collation, ByteOrderFallback) {
  const TextCollator caselessBytes = TextCollator::byteOrder(CaseRule::Caseless);
  const TextCollator bytes = TextCollator::byteOrder(CaseRule::CaseSensitive);
  EXPECT_FALSE(bytes.usesIcu());
  EXPECT_EQ(caselessBytes.compare("apple", "APPLE"), 0);
  EXPECT_EQ(caselessBytes.compare("Zoe", "阿明"), -1);  // still Latin before Chinese
  EXPECT_EQ(bytes.compare("Apple", "apple"), -1);       // code points: uppercase first
  EXPECT_EQ(bytes.compare("b", "a"), 1);
}

TEST(Collation, MalformedUtf8DoesNotFail) {
  const std::string broken =
      "\xff\xfe"
      "abc\xe5";
  for (const TextCollator* c : {&caseless(), &caseSensitive()}) {
    EXPECT_EQ(c->compare(broken, broken), 0);
    EXPECT_FALSE(c->sortKey(broken).empty());
  }
}

}  // namespace
}  // namespace tallowin::engine
