#pragma once

#include <string>
#include <vector>

#include "host/Variant.h"

namespace tallowin::cli {

// A value as `tallowin get` prints it in a table: numbers as a cell in the
// General format shows them (100000, 0.333333333, 1.23457E+11), texts as
// they are, TRUE/FALSE, errors as #N/A, an empty cell as nothing.
std::string tableText(const host::Variant& value);

// A value as JSON: numbers as numbers that read back exactly, texts as strings, empty as null,
// booleans as true/false, errors as {"error":"#N/A"}.
std::string jsonValue(const host::Variant& value);

// A text as a JSON string, quotes included.
std::string jsonString(const std::string& text);

// Rows of values: one line per row, cells separated by tabs.
std::string tableRows(const std::vector<std::vector<host::Variant>>& rows);
// Rows of values as a JSON list of lists.
std::string jsonRows(const std::vector<std::vector<host::Variant>>& rows);

}  // namespace tallowin::cli
