// Saving and loading the largest class workbook as .xlsx: 997 students and
// 30 tests on the four score sheets (raw, converted and standard scores in
// columns C..AF; on the rank sheet a mark and a rank per test, C..BJ), the
// numbers with one decimal as the commands write them.
//
// Where the time goes: the zip-only and unzip-only cases deflate and inflate
// the same parts without the XML, the XML-parse case parses the unzipped
// parts as the reader does (a worksheet's cells cut out, the rest into a
// tree), the scan-only case reads the cells of every sheet with the
// scanner, building nothing. Saving is then the zip (ZipOnly/1, the level
// the writer uses, here one part after another on one thread) and the
// rest, walking the cells into XML; loading is UnzipOnly, XmlParseOnly,
// SheetDataScanOnly and the rest, building the workbook. The loaded-class
// case reports the memory the opened workbook holds. The class with its
// headings is loaded as well, for what the many columns holding one or two
// formatted cells cost the reader and the bulk load.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sheet.h"
#include "files/ContentDigest.h"
#include "files/WorkbookFileService.h"
#include "files/xlsx/Package.h"
#include "files/xlsx/SheetDataScanner.h"
#include "files/xlsx/Xlsx.h"
#include "files/xlsx/XmlReader.h"
#include "host/Application.h"
#include "host/Range.h"

namespace tallowin::files {
namespace {

constexpr int kFirstRow = 3;
constexpr int kLastRow = 999;
constexpr int kTests = 30;

double oneDecimal(double x) { return static_cast<double>(static_cast<long long>(x * 10 + (x < 0 ? -0.5 : 0.5))) / 10; }

// Fills the class through the engine (the commands' way of writing takes
// seconds of host calls, which is not what is measured here).
void fillClass(host::Workbook& book) {
  host::Worksheet& settings = book.addSheet("设置");
  settings.Range("B2").Value(kLastRow - kFirstRow + 1);
  const char* sheetNames[] = {"试卷分", "折算分", "标准分", "学科名次"};
  std::vector<engine::Sheet*> sheets;
  for (const char* name : sheetNames) sheets.push_back(&book.addSheet(name).engine());
  engine::CellFormat bordered;
  bordered.borders.fill(
      engine::Border{engine::LineStyle::Continuous, engine::BorderWeight::Thin, engine::kAutomaticColor});
  const engine::StyleId border = book.engine().styles().intern(bordered);
  for (engine::Sheet* sheet : sheets) {
    sheet->setValue({1, 1}, engine::Value("初一（3）班语文成绩表"));
    sheet->setValue({2, 1}, engine::Value("学号"));
    sheet->setValue({2, 2}, engine::Value("姓名"));
    for (int row = kFirstRow; row <= kLastRow; ++row) {
      sheet->setValue({row, 1}, engine::Value(static_cast<double>(row - 2)));
      sheet->setValue({row, 2}, engine::Value("学生" + std::to_string(row - 2)));
    }
  }
  for (int k = 1; k <= kTests; ++k) {
    const int col = k + 2;
    for (engine::Sheet* sheet : sheets) sheet->setValue({2, col}, engine::Value("第" + std::to_string(k) + "次"));
    for (int row = kFirstRow; row <= kLastRow; ++row) {
      const double raw = oneDecimal(40 + ((row * 37 + k * 101) % 1101) / 10.0);
      sheets[0]->setValue({row, col}, engine::Value(raw));
      sheets[1]->setValue({row, col}, engine::Value(oneDecimal(raw * 0.6667)));
      sheets[2]->setValue({row, col}, engine::Value(oneDecimal((raw - 95) / 31.7)));
      sheets[3]->setValue({row, 2 * k + 1}, engine::Value(raw));
      sheets[3]->setValue({row, 2 * k + 2}, engine::Value(static_cast<double>((row * 53 + k) % 997 + 1)));
      for (engine::Sheet* sheet : sheets) sheet->setStyle({row, col}, border);
    }
  }
}

// The prepared workbook's way with the score sheets: besides the marks, it
// formats the heading rows of all 256 columns of the old grid, so most
// columns hold a formatted cell or two in rows 1 and 2 while the sheet's
// dimension spans every student's row.
void formatHeadingRows(host::Workbook& book) {
  engine::CellFormat heading;
  heading.font.bold = true;
  const engine::StyleId style = book.engine().styles().intern(heading);
  for (std::size_t s = 1; s < book.engine().sheetCount(); ++s) {
    engine::Sheet& sheet = book.engine().sheet(s);
    for (int col = 1; col <= 256; ++col)
      for (int row = 1; row <= 2; ++row) sheet.setStyle({row, col}, style);
  }
}

// The class as a teacher has it: filled (with the heading rows formatted as
// the prepared workbook formats them, when asked), saved, and opened again,
// so its cells lie in memory as a workbook read from its file does.
struct LargestClass {
  host::Application app;
  host::RunningApplication running{app};
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
  explicit LargestClass(bool withFormattedHeadingRows = false) {
    host::Workbook& filled = app.Workbooks().Add("新班级.xlsx");
    fillClass(filled);
    if (withFormattedHeadingRows) formatHeadingRows(filled);
    readXlsx(writeXlsx(filled), book, "班级.xlsx");
    app.Workbooks().remove(filled);
  }
};

// Reads the fixture's file again and again, each copy let go untimed.
void loadRepeatedly(benchmark::State& state, LargestClass& fixture) {
  const std::string file = writeXlsx(fixture.book);
  for (auto _ : state) {
    host::Workbook& copy = fixture.app.Workbooks().Add("副本.xlsx");
    readXlsx(file, copy, "班级.xlsx");
    state.PauseTiming();
    fixture.app.Workbooks().remove(copy);
    state.ResumeTiming();
  }
}

void BM_LoadLargestClassWithHeadings(benchmark::State& state) {
  LargestClass fixture(true);
  loadRepeatedly(state, fixture);
}
BENCHMARK(BM_LoadLargestClassWithHeadings)->Unit(benchmark::kMillisecond);

void BM_SaveAndLoadLargestClass(benchmark::State& state) {
  LargestClass fixture;
  // The measured file, for bench/libreoffice_roundtrip.sh to time LibreOffice on.
  if (const char* path = std::getenv("TALLOWIN_WRITE_FIXTURE")) {
    std::ofstream(path, std::ios::binary) << writeXlsx(fixture.book);
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string file = writeXlsx(fixture.book);
    host::Workbook& copy = fixture.app.Workbooks().Add("副本.xlsx");
    readXlsx(file, copy, "班级.xlsx");
    bytes = file.size();
    state.PauseTiming();
    fixture.app.Workbooks().remove(copy);
    state.ResumeTiming();
  }
  state.counters["file_KiB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_SaveAndLoadLargestClass)->Unit(benchmark::kMillisecond);

// The teacher's round trip through the file service: the workbook file read
// from the disk and saved over it (a new file flushed and renamed, the
// previous version kept as the backup), all the checks of a save included.
void BM_OpenAndSaveLargestClassFile(benchmark::State& state) {
  LargestClass fixture;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tallowin_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "班级.xlsx").string();
  std::ofstream(path, std::ios::binary) << writeXlsx(fixture.book);
  for (auto _ : state) {
    WorkbookFileService service;
    host::Workbook& copy = fixture.app.Workbooks().Add("班级.xlsx");
    service.openWorkbook(path, copy);
    service.saveWorkbook(copy, path);
    state.PauseTiming();
    fixture.app.Workbooks().remove(copy);
    state.ResumeTiming();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenAndSaveLargestClassFile)->Unit(benchmark::kMillisecond);

// What the file service keeps of each file it reads or saves, to tell a
// file another program changed from one a backup tool only touched.
void BM_ContentDigestOfLargestClass(benchmark::State& state) {
  LargestClass fixture;
  const std::string file = writeXlsx(fixture.book);
  for (auto _ : state) benchmark::DoNotOptimize(digestOf(file));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_ContentDigestOfLargestClass)->Unit(benchmark::kMicrosecond);

void BM_SaveLargestClass(benchmark::State& state) {
  LargestClass fixture;
  for (auto _ : state) benchmark::DoNotOptimize(writeXlsx(fixture.book));
}
BENCHMARK(BM_SaveLargestClass)->Unit(benchmark::kMillisecond);

void BM_LoadLargestClass(benchmark::State& state) {
  LargestClass fixture;
  loadRepeatedly(state, fixture);
}
BENCHMARK(BM_LoadLargestClass)->Unit(benchmark::kMillisecond);

// The zip alone: the same parts deflated at the level given (0: stored), and inflated.
std::vector<std::pair<std::string, std::string>> partsOfLargestClass() {
  LargestClass fixture;
  const std::string file = writeXlsx(fixture.book);
  xlsx::PackageReader reader(file, "班级.xlsx", xlsx::XlsxLimits{});
  std::vector<std::pair<std::string, std::string>> parts;
  for (const std::string& name : reader.partNames()) parts.emplace_back(name, reader.read(name));
  return parts;
}

void BM_ZipOnly(benchmark::State& state) {
  const auto parts = partsOfLargestClass();
  std::size_t xml = 0;
  for (const auto& part : parts) xml += part.second.size();
  std::size_t bytes = 0;
  for (auto _ : state) {
    xlsx::PackageWriter writer("班级.xlsx", static_cast<int>(state.range(0)));
    for (const auto& [name, data] : parts) writer.add(name, data);
    bytes = writer.finish().size();
  }
  state.counters["xml_KiB"] = static_cast<double>(xml) / 1024;
  state.counters["zip_KiB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_ZipOnly)->Arg(0)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_UnzipOnly(benchmark::State& state) {
  const auto parts = partsOfLargestClass();
  xlsx::PackageWriter writer("班级.xlsx", 1);
  for (const auto& [name, data] : parts) writer.add(name, data);
  const std::string file = writer.finish();
  for (auto _ : state) {
    xlsx::PackageReader reader(file, "班级.xlsx", xlsx::XlsxLimits{});
    for (const std::string& name : reader.partNames()) benchmark::DoNotOptimize(reader.read(name));
  }
}
BENCHMARK(BM_UnzipOnly)->Unit(benchmark::kMillisecond);

// The XML alone: every part of the package, already unzipped, parsed into
// its tree as the reader parses it (the part's bytes copied in, as the
// reader hands them over).
bool isWorksheet(const std::string& name) { return name.starts_with("xl/worksheets/"); }

void BM_XmlParseOnly(benchmark::State& state) {
  const auto parts = partsOfLargestClass();
  for (auto _ : state)
    for (const auto& [name, data] : parts) {
      if (isWorksheet(name)) {
        benchmark::DoNotOptimize(xlsx::XmlPart::worksheet(data, "班级.xlsx", name)->root());
        continue;
      }
      const xlsx::XmlPart xml(data, "班级.xlsx", name);
      benchmark::DoNotOptimize(xml.root());
    }
}
BENCHMARK(BM_XmlParseOnly)->Unit(benchmark::kMillisecond);

// The cells of every sheet scanned, each one's texts taken and nothing built.
void BM_SheetDataScanOnly(benchmark::State& state) {
  std::vector<std::unique_ptr<xlsx::XmlPart>> sheets;
  for (const auto& [name, data] : partsOfLargestClass())
    if (isWorksheet(name)) sheets.push_back(xlsx::XmlPart::worksheet(data, "班级.xlsx", name));
  std::size_t cells = 0;
  for (auto _ : state) {
    cells = 0;
    for (const auto& sheet : sheets) {
      xlsx::SheetDataScanner scanner(sheet->sheetData());
      xlsx::RowXml row;
      xlsx::CellXml cell;
      while (scanner.nextRow(row))
        while (scanner.nextCell(cell)) {
          benchmark::DoNotOptimize(cell.value.data());
          ++cells;
        }
    }
  }
  state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_SheetDataScanOnly)->Unit(benchmark::kMillisecond);

// The heap in use, from the allocator's own count (one thread, one arena).
double heapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// What the opened class takes in memory: the heap grown by loading it.
void BM_LoadedClassMemory(benchmark::State& state) {
  LargestClass fixture;
  const std::string file = writeXlsx(fixture.book);
  double bytes = 0;
  for (auto _ : state) {
    const double before = heapBytes();
    host::Workbook& copy = fixture.app.Workbooks().Add("副本.xlsx");
    readXlsx(file, copy, "班级.xlsx");
    bytes = heapBytes() - before;
    state.PauseTiming();
    fixture.app.Workbooks().remove(copy);
    state.ResumeTiming();
  }
  state.counters["loaded_MiB"] = bytes / (1 << 20);
}
BENCHMARK(BM_LoadedClassMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tallowin::files
