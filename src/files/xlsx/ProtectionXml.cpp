#include "files/xlsx/ProtectionXml.h"

#include <array>
#include <limits>

#include "files/xlsx/XmlReader.h"
#include "files/xlsx/XmlText.h"

namespace tallowin::files::xlsx {
namespace {

// The options the file keeps as "locked" flags: 1 forbids the action on the
// protected sheet, so an Allow… option of the host is the flag's opposite.
struct AllowFlag {
  const char* attribute;
  bool host::SheetProtection::*allow;
};
constexpr std::array<AllowFlag, 11> kAllowFlags = {{
    {"formatCells", &host::SheetProtection::allowFormattingCells},
    {"formatColumns", &host::SheetProtection::allowFormattingColumns},
    {"formatRows", &host::SheetProtection::allowFormattingRows},
    {"insertColumns", &host::SheetProtection::allowInsertingColumns},
    {"insertRows", &host::SheetProtection::allowInsertingRows},
    {"insertHyperlinks", &host::SheetProtection::allowInsertingHyperlinks},
    {"deleteColumns", &host::SheetProtection::allowDeletingColumns},
    {"deleteRows", &host::SheetProtection::allowDeletingRows},
    {"sort", &host::SheetProtection::allowSorting},
    {"autoFilter", &host::SheetProtection::allowFiltering},
    {"pivotTables", &host::SheetProtection::allowUsingPivotTables},
}};

std::string hexText(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t byte : bytes) {
    out += kDigits[byte >> 4U];
    out += kDigits[byte & 0xFU];
  }
  return out;
}

// The 16-bit hash of the old `password` attribute ("CC1A") as two bytes.
std::optional<std::vector<std::uint8_t>> legacyBytes(std::string_view hex) {
  if (hex.size() > 4) return std::nullopt;
  const auto parsed = parseHex(hex);
  if (!parsed) return std::nullopt;
  const std::uint32_t number = *parsed;
  return std::vector<std::uint8_t>{static_cast<std::uint8_t>(number >> 8U), static_cast<std::uint8_t>(number & 0xFFU)};
}

bool isLegacy(const host::PasswordHash& password) {
  return password.algorithm == kLegacyPasswordAlgorithm && password.hash.size() == 2;
}

}  // namespace

void writeSheetProtection(SheetWriteContext& context) {
  const host::SheetProtection& protection = context.sheet.protection();
  if (!protection.isProtected()) return;
  XmlWriter& xml = context.xml;
  xml.start("sheetProtection");
  const host::PasswordHash& password = protection.password;
  if (isLegacy(password)) {
    xml.attr("password", hexText(password.hash));
  } else if (!password.empty()) {
    xml.attr("algorithmName", password.algorithm);
    xml.attr("hashValue", host::toBase64(password.hash));
    xml.attr("saltValue", host::toBase64(password.salt));
    xml.attr("spinCount", password.spinCount);
  }
  xml.attrBool("sheet", protection.contents);
  xml.attrBool("objects", protection.drawingObjects);
  xml.attrBool("scenarios", protection.scenarios);
  for (const AllowFlag& flag : kAllowFlags) xml.attrBool(flag.attribute, !(protection.*flag.allow));
  xml.end();

  // The file protects a sheet only through its contents flag, and keeps no
  // UserInterfaceOnly; our own part keeps the flags when these matter.
  if (!protection.contents || protection.userInterfaceOnly) {
    XmlWriter& extras = context.extras;
    extras.start("protection");
    extras.attrBool("contents", protection.contents);
    extras.attrBool("drawingObjects", protection.drawingObjects);
    extras.attrBool("scenarios", protection.scenarios);
    extras.attrBool("userInterfaceOnly", protection.userInterfaceOnly);
    extras.end();
  }
}

std::optional<host::SheetProtection> readSheetProtection(const pugi::xml_node& worksheet, SheetReadContext& context) {
  const pugi::xml_node node = child(worksheet, "sheetProtection");
  if (!node) return std::nullopt;
  host::SheetProtection protection;
  auto flag = [&](const char* name, bool fallback) { return parseXmlBool(value(node, name)).value_or(fallback); };
  protection.contents = flag("sheet", false);
  protection.drawingObjects = flag("objects", false);
  protection.scenarios = flag("scenarios", false);
  for (const AllowFlag& allow : kAllowFlags) protection.*allow.allow = !flag(allow.attribute, true);

  const pugi::xml_node extras = child(context.extras, "protection");
  if (extras) {
    auto extra = [&](const char* name) { return parseXmlBool(value(extras, name)).value_or(false); };
    protection.contents = extra("contents");
    protection.drawingObjects = extra("drawingObjects");
    protection.scenarios = extra("scenarios");
    protection.userInterfaceOnly = extra("userInterfaceOnly");
  } else if (!protection.contents) {
    return std::nullopt;  // the spreadsheet treats a sheet whose contents are not protected as unprotected
  }

  const std::string_view hash = value(node, "hashValue");
  const std::string_view legacy = value(node, "password");
  if (!hash.empty()) {
    host::PasswordHash& password = protection.password;
    const std::string_view algorithm = value(node, "algorithmName");
    password.algorithm = algorithm.empty() ? "SHA-512" : std::string(algorithm);
    password.hash = host::fromBase64(hash);
    password.salt = host::fromBase64(value(node, "saltValue"));
    const auto spin = parseXmlInt(value(node, "spinCount"));
    password.spinCount = spin && *spin >= 0 && *spin <= std::numeric_limits<std::uint32_t>::max()
                             ? static_cast<std::uint32_t>(*spin)
                             : 0;
    if (password.algorithm != "SHA-512")
      context.report.note(context.sheetLabel() + "的保护密码使用 " + password.algorithm +
                          " 散列，无法核对：工作表保持保护，任何密码都不能撤消保护");
  } else if (const auto bytes = legacyBytes(legacy)) {
    protection.password.algorithm = std::string(kLegacyPasswordAlgorithm);
    protection.password.hash = *bytes;
    context.report.note(
        context.sheetLabel() +
        "的保护密码是旧式的 16 位密码，无法核对：工作表保持保护，任何密码都不能撤消保护；保存时照原样写回");
  }
  return protection;
}

}  // namespace tallowin::files::xlsx
