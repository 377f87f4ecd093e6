#pragma once

#include <string_view>

namespace tallowin::host {
class Workbook;
}

namespace tallowin::files {

// The separator of a text file's fields by its name: a tab for .txt and .tsv
// (the spreadsheet's "text, tab separated"), else a comma.
char csvSeparatorFor(std::string_view fileName);

// Reads a comma-separated (or tab-separated) text file into one new sheet of
// `into`, named after the file without its extension. The bytes are decoded
// by decodeText (UTF-8 with or without a byte-order mark, UTF-16 with one,
// GB18030). Grammar, as spreadsheet programs write and read it:
//
//   file   = record { newline record } [ newline ]
//   record = field { separator field }
//   field  = quoted | bare
//   quoted = '"' { any but '"' | '""' } '"' { any but separator or newline }
//   bare   = { any but separator or newline }
//   newline = CR LF | LF | CR
//
// A quoted field may hold separators and line breaks; "" inside it is one
// quote; text after its closing quote is kept, and a quote that is never
// closed runs to the end of the file. A field that reads as a number
// (engine::parseNumberText: "95", " 87.5 ", "60%") is stored as that number,
// quoted or not; any other field is stored as its text, untrimmed; an empty
// field stores nothing. Throws FileError naming `fileName` for bytes that are
// not text, and for data beyond the grid or kMaxSourceCells.
void readCsv(std::string_view bytes, host::Workbook& into, std::string_view fileName, char separator);

}  // namespace tallowin::files
