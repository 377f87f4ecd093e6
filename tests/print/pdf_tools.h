#pragma once

// Reading printed PDFs back with poppler's tools (pdftotext, pdfinfo), run
// as subprocesses with an argument vector, and a private folder per test.
#include <filesystem>
#include <string>
#include <vector>

namespace tallowin::print::testing {

// The standard output of a program; an empty text when it cannot be run.
std::string runTool(const std::vector<std::string>& argv);

// The text of one page (from 1), as pdftotext lays it out.
std::string pageText(const std::filesystem::path& pdf, int page);
int pageCount(const std::filesystem::path& pdf);
// "595.276 x 841.89" for an A4 portrait page.
std::string pageSize(const std::filesystem::path& pdf, int page);

// An empty folder of its own for the running test, in a folder of the test
// process that goes when the process ends.
std::filesystem::path freshFolder();

// The files of a folder, by name.
std::vector<std::string> filesIn(const std::filesystem::path& folder);

}  // namespace tallowin::print::testing
