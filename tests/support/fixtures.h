#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tallowin::testing {

// A committed fixture: tests/fixtures/FOLDER/NAME. The folder comes from the
// build (TALLOWIN_TEST_FIXTURES), not from __FILE__, which a compiler cache
// may make relative to the build folder.
inline std::string fixturePath(std::string_view folder, std::string_view name) {
  return (std::filesystem::path(TALLOWIN_TEST_FIXTURES) / std::string(folder) / std::string(name)).string();
}

// The fixture's bytes; a fixture that cannot be read fails the test loudly
// instead of reading as an empty file.
inline std::string readFixture(std::string_view folder, std::string_view name) {
  const std::string path = fixturePath(folder, name);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read fixture " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tallowin::testing
