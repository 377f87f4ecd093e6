#pragma once

#include <string_view>

// The names, namespaces, content types and relationship types of the parts
// we write, and the suffixes by which the reader knows the ones it reads
// (transitional and strict packages differ only before the last slash).
namespace tallowin::files::xlsx::names {

// ---- namespaces ----
inline constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr std::string_view kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view kPackageRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr std::string_view kContentTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr std::string_view kCorePropertiesNs =
    "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
inline constexpr std::string_view kDublinCoreNs = "http://purl.org/dc/elements/1.1/";
inline constexpr std::string_view kExtendedPropertiesNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
// Our own part, which other programs ignore.
inline constexpr std::string_view kObjectsNs = "urn:tallowin:xlsx:objects";

// ---- parts ----
inline constexpr std::string_view kContentTypesPart = "[Content_Types].xml";
inline constexpr std::string_view kRootRelsPart = "_rels/.rels";
inline constexpr std::string_view kCorePart = "docProps/core.xml";
inline constexpr std::string_view kAppPart = "docProps/app.xml";
inline constexpr std::string_view kWorkbookPart = "xl/workbook.xml";
inline constexpr std::string_view kWorkbookRelsPart = "xl/_rels/workbook.xml.rels";
inline constexpr std::string_view kStylesPart = "xl/styles.xml";
inline constexpr std::string_view kSharedStringsPart = "xl/sharedStrings.xml";
inline constexpr std::string_view kObjectsPart = "xl/tallowin/objects.xml";

// ---- content types ----
inline constexpr std::string_view kRelsType = "application/vnd.openxmlformats-package.relationships+xml";
inline constexpr std::string_view kXmlType = "application/xml";
inline constexpr std::string_view kWorkbookType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
inline constexpr std::string_view kWorksheetType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline constexpr std::string_view kStylesType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
inline constexpr std::string_view kSharedStringsType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
inline constexpr std::string_view kCoreType = "application/vnd.openxmlformats-package.core-properties+xml";
inline constexpr std::string_view kAppType = "application/vnd.openxmlformats-officedocument.extended-properties+xml";
inline constexpr std::string_view kObjectsType = "application/vnd.tallowin.objects+xml";

// ---- relationship types ----
inline constexpr std::string_view kOfficeDocumentRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr std::string_view kCoreRel =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
inline constexpr std::string_view kAppRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
inline constexpr std::string_view kWorksheetRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
inline constexpr std::string_view kStylesRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr std::string_view kSharedStringsRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
inline constexpr std::string_view kObjectsRel = "urn:tallowin:xlsx:relationships:objects";

// What the reader matches the end of a relationship type against.
inline constexpr std::string_view kOfficeDocumentSuffix = "/officeDocument";
inline constexpr std::string_view kWorksheetSuffix = "/worksheet";
inline constexpr std::string_view kStylesSuffix = "/styles";
inline constexpr std::string_view kSharedStringsSuffix = "/sharedStrings";

}  // namespace tallowin::files::xlsx::names
