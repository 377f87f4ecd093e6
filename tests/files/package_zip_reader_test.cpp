#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "files/package/ZipReader.h"
#include "sources_test_support.h"

namespace tallowin::files::package {
namespace {

using files::testing::makeZip;

constexpr ZipLimits kRoomy{1U << 20U, 1U << 20U, 1U << 20U, 100};

ZipReader opened(const std::string& bytes, const ZipLimits& limits = kRoomy) {
  std::variant<ZipReader, OpenFault> result = ZipReader::open(bytes, limits);
  if (std::holds_alternative<OpenFault>(result)) throw std::runtime_error("the zip did not open");
  return std::move(std::get<ZipReader>(result));
}

// Two entries whose names differ only in case, as a zip may hold: an
// OpenDocument name must find its own entry, an Office Open XML name the
// first of either.
TEST(ZipReader, FindsAPartExactlyOrWithoutRegardToCase) {
  const std::string bytes = makeZip({{"Content.xml", "capital"}, {"content.xml", "small"}});
  ZipReader zip = opened(bytes);
  struct Case {
    const char* name;
    NameMatch match;
    PartFault fault;
    const char* bytes;
  };
  const std::vector<Case> cases = {
      {"content.xml", NameMatch::Exact, PartFault::None, "small"},
      {"Content.xml", NameMatch::Exact, PartFault::None, "capital"},
      {"/content.xml", NameMatch::Exact, PartFault::None, "small"},
      {"CONTENT.XML", NameMatch::Exact, PartFault::Missing, ""},
      {"CONTENT.XML", NameMatch::IgnoreAsciiCase, PartFault::None, "capital"},
      {"content", NameMatch::IgnoreAsciiCase, PartFault::Missing, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(zip.has(c.name, c.match), c.fault == PartFault::None);
    const ZipPart part = zip.read(c.name, c.match);
    EXPECT_EQ(part.fault, c.fault);
    EXPECT_EQ(part.bytes, c.bytes);
  }
}

TEST(ZipReader, KeepsEachReadWithinItsBoundAndAllReadsWithinTheTotal) {
  const std::string bytes = makeZip({{"mimetype", "four", true}, {"a.xml", std::string(600, 'a')}});
  {
    ZipReader zip = opened(bytes);
    EXPECT_EQ(zip.read("mimetype", NameMatch::Exact, 3).fault, PartFault::TooLarge);
    EXPECT_EQ(zip.read("mimetype", NameMatch::Exact, 4).bytes, "four");
  }
  {
    ZipReader zip = opened(bytes, {1U << 20U, 599, 1U << 20U, 100});
    EXPECT_EQ(zip.read("a.xml", NameMatch::Exact).fault, PartFault::TooLarge);
  }
  {
    // What was refused counts for nothing; what was read counts again when
    // read again.
    ZipReader zip = opened(bytes, {1U << 20U, 1U << 20U, 1200, 100});
    EXPECT_EQ(zip.read("a.xml", NameMatch::Exact).fault, PartFault::None);
    EXPECT_EQ(zip.read("a.xml", NameMatch::Exact).fault, PartFault::None);
    EXPECT_EQ(zip.read("mimetype", NameMatch::Exact).fault, PartFault::TotalTooLarge);
  }
}

TEST(ZipReader, SaysWhyBytesAreNoZipItCanOpen) {
  const std::string good = makeZip({{"a.xml", "<a/>"}, {"b.xml", "<b/>"}});
  struct Case {
    const char* what;
    std::string bytes;
    ZipLimits limits;
    OpenFault fault;
  };
  const std::vector<Case> cases = {
      {"no zip at all", "姓名,成绩\n", kRoomy, OpenFault::NotZip},
      {"a zip cut short", good.substr(0, good.size() / 2), kRoomy, OpenFault::CutShort},
      {"a file beyond the bound", good, {good.size() - 1, 1U << 20U, 1U << 20U, 100}, OpenFault::TooLarge},
      {"more entries than allowed", good, {1U << 20U, 1U << 20U, 1U << 20U, 1}, OpenFault::TooManyParts},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::variant<ZipReader, OpenFault> result = ZipReader::open(c.bytes, c.limits);
    ASSERT_TRUE(std::holds_alternative<OpenFault>(result));
    EXPECT_EQ(std::get<OpenFault>(result), c.fault);
  }
}

}  // namespace
}  // namespace tallowin::files::package
