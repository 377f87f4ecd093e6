// The wildcard match of the add-in's language (Like), on code points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/Layout.h"
#include "frame/Like.h"
#include "support/host_errors.h"

namespace tallowin::frame {
namespace {

struct LikeCase {
  std::string text;
  std::string pattern;
  bool matches;
};

TEST(Like, MatchesAsTheLanguageDefinesIt) {
  const std::vector<LikeCase> cases = {
      // The language reference's own examples.
      {"F", "F", true},
      {"F", "f", false},  // case-sensitive
      {"F", "FFF", false},
      {"aBBBa", "a*a", true},
      {"F", "[A-Z]", true},
      {"F", "[!A-Z]", false},
      {"a2a", "a#a", true},
      {"aM5b", "a[L-P]#[!c-e]", true},
      {"BAT123khg", "B?T*", true},
      {"CAT123khg", "B?T*", false},
      {",", "[A-EG-J2-5]", false},
      {",", "[A-E,G-J,2-5]", true},  // the commas are members of the set
      {"G", "[a-zA-Z0-9]", true},
      // Empty texts and patterns.
      {"", "", true},
      {"", "*", true},
      {"", "?", false},
      {"a", "", false},
      // Stars.
      {"abc", "a**c", true},
      {"ac", "a*c", true},
      {"abcbc", "a*bc", true},
      {"abcb", "a*bc", false},
      {"mississippi", "m*iss*ppi", true},
      {"mississippi", "m*iss*pi*x", false},
      // Chinese: one character is one code point, whatever its bytes.
      {"试卷分", "*试卷*", true},
      {"试卷分", "试卷?", true},
      {"试卷分", "试卷??", false},
      {"试卷分", "??", false},
      {"成长图", "成[长短]图", true},
      {"成短图", "成[!长]图", true},
      {"成长图", "成[!长]图", false},
      {"中", "[一-龥]", true},  // the range U+4E00 to U+9FA5
      {"a", "[一-龥]", false},
      {"é", "?", true},   // two bytes
      {"𠀀", "?", true},  // beyond the basic plane, four bytes
      {std::string(layout::kRequiredSheetList), "*试卷*", true},
      {std::string(layout::kRequiredSheetList), "*草稿*", false},
      {std::string(layout::kRequiredSheetList), "*, 报表*", true},
      // Digits: 0 to 9 only.
      {"7", "#", true},
      {"a", "#", false},
      {"１", "#", false},  // a full-width digit is no digit here
      {"12", "#", false},
      {"5", "[!0-9]", false},
      // Characters that stand for themselves.
      {"*", "[*]", true},
      {"a", "[*]", false},
      {"?", "[?]", true},
      {"3", "[?]", false},
      {"#", "[#]", true},
      {"3", "[#]", false},
      {"[", "[[]", true},
      {"a]", "a]", true},  // "]" outside a set
      {"!", "!", true},    // "!" outside a set
      {"-", "[-a]", true},
      {"-", "[a-]", true},
      {"b", "[a-]", false},
      {"-", "[!-a]", false},
      {"b", "[a-a]", false},
      // [] matches no character; [!] is the character "!".
      {"abc", "a[]bc", true},
      {"", "[]", true},
      {"x", "[]", false},
      {"!", "[!]", true},
      {"a", "[!]", false},
  };
  for (const LikeCase& c : cases)
    EXPECT_EQ(like(c.text, c.pattern), c.matches) << "\"" << c.text << "\" Like \"" << c.pattern << "\"";
}

TEST(Like, RefusesAMalformedPatternWhateverTheText) {
  for (const std::string pattern : {"[", "a[b", "[!", "*[abc", "[z-a]", "[甲-丙]", "x*[9-0]"}) {
    EXPECT_EQ(host::errorNumber([&] { like("", pattern); }), kInvalidPattern) << pattern;
    EXPECT_EQ(host::errorNumber([&] { like("abc", pattern); }), kInvalidPattern) << pattern;
  }
}

TEST(Like, RefusesTextThatIsNotUtf8) {
  for (const std::string bad : {"\xff", "a\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"}) {
    EXPECT_EQ(host::errorNumber([&] { like(bad, "*"); }), host::kInvalidCall) << "text";
    EXPECT_EQ(host::errorNumber([&] { like("a", bad); }), host::kInvalidCall) << "pattern";
  }
}

TEST(Like, TakesTextsUpToTheLengthOfACellsText) {
  const std::string longest(kMaxLikeLength, 'a');
  EXPECT_TRUE(like(longest, "a*a"));
  EXPECT_EQ(host::errorNumber([&] { like(longest + "a", "*"); }), host::kInvalidCall);
  EXPECT_EQ(host::errorNumber([&] { like("a", longest + "a"); }), host::kInvalidCall);
}

// Patterns that make a matcher trying every way of splitting the text among
// the stars run for ever; this one must simply say no.
TEST(Like, EndsOnPatternsThatDefeatBacktracking) {
  const std::string text(5000, 'a');
  std::string manyStars;
  for (int i = 0; i < 300; ++i) manyStars += "*a";
  EXPECT_FALSE(like(text, manyStars + "*b"));
  EXPECT_TRUE(like(text, manyStars + "*"));

  std::string sets;
  for (int i = 0; i < 300; ++i) sets += "[a-c]*";
  EXPECT_FALSE(like(text + "b", sets + "d"));
  EXPECT_TRUE(like(text + "d", sets + "d"));
}

}  // namespace
}  // namespace tallowin::frame
