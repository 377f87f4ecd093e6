#pragma once

// Helpers of the files tests: a private folder per test, files written and
// read whole, zip packages built with libzip, and the committed fixtures.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/fixtures.h"

namespace tallowin::files::testing {

// A new, empty folder for the running test, removed with its content at the end.
class TempFolder {
 public:
  TempFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf =
        "tallowin_" + std::string(test->test_suite_name()) + "_" + test->name() + "_" + std::to_string(::getpid());
    std::replace(leaf.begin(), leaf.end(), '/', '_');  // parameterized tests are named "Suite/Name/0"
    path_ = std::filesystem::path(::testing::TempDir()) / leaf;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string file(std::string_view name) const { return (path_ / std::string(name)).string(); }
  const std::filesystem::path& path() const { return path_; }

  // The names in the folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) found.push_back(entry.path().filename());
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  std::filesystem::path path_;
};

inline void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A committed fixture of tests/fixtures/sources/.
inline std::string fixturePath(std::string_view name) { return tallowin::testing::fixturePath("sources", name); }

struct ZipPart {
  std::string name;
  std::string data;
  bool stored = false;  // not compressed, as an OpenDocument "mimetype" part must be
};

// A zip package of the parts, in order, built in memory with libzip.
inline std::string makeZip(const std::vector<ZipPart>& parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("zip_open_from_source");
  zip_source_keep(buffer);
  for (const ZipPart& part : parts) {
    zip_source_t* data = zip_source_buffer(archive, part.data.data(), part.data.size(), 0);
    const zip_int64_t index = zip_file_add(archive, part.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error("zip_file_add");
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), part.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close");
  zip_source_open(buffer);
  zip_source_seek(buffer, 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(buffer);
  zip_source_seek(buffer, 0, SEEK_SET);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size));
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

inline constexpr std::string_view kOdsMimetype = "application/vnd.oasis.opendocument.spreadsheet";

// The opening of an OpenDocument content.xml with the usual prefixes.
inline constexpr std::string_view kOdsContentStart =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
    R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
    R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
    R"( xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0">)"
    R"(<office:body><office:spreadsheet>)";
inline constexpr std::string_view kOdsContentEnd = "</office:spreadsheet></office:body></office:document-content>";

// content.xml holding the given tables ("<table:table …>…</table:table>").
inline std::string odsContent(std::string_view tables) {
  return std::string(kOdsContentStart) + std::string(tables) + std::string(kOdsContentEnd);
}

// An .ods package: the mimetype part first and stored, then content.xml.
inline std::string makeOds(std::string_view content, std::string_view mimetype = kOdsMimetype) {
  return makeZip({{"mimetype", std::string(mimetype), true},
                  {"content.xml", std::string(content)},
                  {"META-INF/manifest.xml", "<manifest:manifest/>"}});
}

}  // namespace tallowin::files::testing
