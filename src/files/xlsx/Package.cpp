#include "files/xlsx/Package.h"

#include <array>
#include <cstring>
#include <utility>
#include <variant>

#include "files/xlsx/Fail.h"

namespace tallowin::files::xlsx {
namespace {

std::string mebibytes(std::size_t bytes) { return std::to_string(bytes >> 20U) + " MiB"; }

// The OLE2 compound file signature: an .xls file, or an .xlsx saved with a
// password to open (the spreadsheet encrypts such a package into OLE2).
bool isCompoundFile(std::string_view bytes) {
  constexpr std::array<unsigned char, 8> kSignature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  if (bytes.size() < kSignature.size()) return false;
  return std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) == 0;
}

// What a zip that cannot be written means for the teacher.
std::string writeProblem(const package::ZipWritten& written) {
  switch (written.fault) {
    case package::WriteFault::NoCompressor: return "内存不足，无法压缩";
    case package::WriteFault::CannotCreate: return "无法建立压缩包";
    case package::WriteFault::CannotPack: return "内存不足，无法压缩部件 " + written.part;
    case package::WriteFault::CannotAdd: return "无法加入部件 " + written.part;
    case package::WriteFault::CannotClose: return "压缩失败";
    case package::WriteFault::None: break;
  }
  return "无法取出压缩包";
}

}  // namespace

// ---- PackageWriter ----

PackageWriter::PackageWriter(std::string bookName, int level) : bookName_(std::move(bookName)), zip_(level) {}

void PackageWriter::add(std::string name, std::string data) { zip_.add(std::move(name), std::move(data)); }

void PackageWriter::insert(std::size_t position, std::string name, std::string data) {
  zip_.insert(position, std::move(name), std::move(data));
}

std::string PackageWriter::finish() {
  package::ZipWritten written = zip_.finish();
  if (written.fault != package::WriteFault::None) failWrite(bookName_, writeProblem(written));
  return std::move(written.bytes);
}

// ---- PackageReader ----

namespace {

package::ZipLimits zipLimitsOf(const XlsxLimits& limits) {
  return {limits.maxFileBytes, limits.maxPartBytes, limits.maxTotalBytes, limits.maxParts};
}

// What a zip that cannot be opened means for the teacher.
std::string openProblem(package::OpenFault fault, const XlsxLimits& limits) {
  switch (fault) {
    case package::OpenFault::TooLarge: return "文件超过 " + mebibytes(limits.maxFileBytes);
    case package::OpenFault::NotZip: return "文件不是 .xlsx 工作簿（不是 zip 压缩包）";
    case package::OpenFault::CutShort: return "文件不完整或已损坏：找不到压缩包末尾的目录，可能没有保存完整";
    case package::OpenFault::Inconsistent: return "文件已损坏：压缩包的目录前后不一致";
    case package::OpenFault::Unreadable: break;
    case package::OpenFault::EntriesUnknown: return "文件已损坏：无法读出压缩包的目录";
    case package::OpenFault::TooManyParts: return "压缩包中的部件超过 " + std::to_string(limits.maxParts) + " 个";
  }
  return "文件已损坏或不完整：无法读出压缩包的目录";
}

// What a part that cannot be read means for the teacher.
std::string partProblem(package::PartFault fault, const std::string& part, const package::ZipLimits& limits) {
  switch (fault) {
    case package::PartFault::Missing: return "缺少部件 " + part;
    case package::PartFault::Unreadable: return "部件 " + part + " 已损坏";
    case package::PartFault::Unsupported: return "部件 " + part + " 无法解开（已加密、压缩方式不明或已损坏）";
    case package::PartFault::TooLarge:
      return "部件 " + part + " 解压后超过 " + mebibytes(limits.maxPartBytes) + "，不像是正常的工作簿";
    case package::PartFault::TotalTooLarge:
      return "各部件解压后合计超过 " + mebibytes(limits.maxTotalBytes) + "，不像是正常的工作簿";
    case package::PartFault::SizesDisagree: return "部件 " + part + " 已损坏（压缩前后的大小不符）";
    case package::PartFault::Incomplete: return "部件 " + part + " 已损坏（压缩数据不完整）";
    case package::PartFault::OutOfMemory: return "内存不足，无法解压部件 " + part;
    case package::PartFault::None:
    case package::PartFault::Corrupt: break;
  }
  return "部件 " + part + " 已损坏（解压失败或校验不符）";
}

package::ZipReader openPackage(std::string_view bytes, std::string_view fileName, const XlsxLimits& limits) {
  if (bytes.empty()) failRead(fileName, "文件是空的");
  if (bytes.size() > limits.maxFileBytes) failRead(fileName, openProblem(package::OpenFault::TooLarge, limits));
  if (isCompoundFile(bytes))
    failRead(fileName,
             "这是旧式 .xls 工作簿或设置了打开密码的工作簿，不是 .xlsx 文件；请另存为不加密的 .xlsx 后再打开");
  std::variant<package::ZipReader, package::OpenFault> opened = package::ZipReader::open(bytes, zipLimitsOf(limits));
  if (auto* fault = std::get_if<package::OpenFault>(&opened)) failRead(fileName, openProblem(*fault, limits));
  return std::move(std::get<package::ZipReader>(opened));
}

}  // namespace

PackageReader::PackageReader(std::string_view bytes, std::string fileName, const XlsxLimits& limits)
    : fileName_(std::move(fileName)), zip_(openPackage(bytes, fileName_, limits)) {}

bool PackageReader::has(std::string_view partName) const {
  return zip_.has(partName, package::NameMatch::IgnoreAsciiCase);
}

std::string PackageReader::read(std::string_view partName) {
  package::ZipPart part = zip_.read(partName, package::NameMatch::IgnoreAsciiCase);
  if (part.fault != package::PartFault::None)
    failRead(fileName_, partProblem(part.fault, std::string(partName), zip_.limits()));
  return std::move(part.bytes);
}

}  // namespace tallowin::files::xlsx
