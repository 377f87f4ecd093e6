#pragma once

#include <string>
#include <vector>

#include "host/Variant.h"

namespace tallowin::cli {

// A value as `tallowin get` prints it in a table: numbers in their shortest
// exact form (0.6667, 100, -1.3), texts as they are, TRUE/FALSE, errors as
// #N/A, an empty cell as nothing.
std::string tableText(const host::Variant& value);

// A value as JSON: numbers as numbers, texts as strings, empty as null,
// booleans as true/false, errors as {"error":"#N/A"}.
std::string jsonValue(const host::Variant& value);

// A text as a JSON string, quotes included.
std::string jsonString(const std::string& text);

// Rows of values: one line per row, cells separated by tabs.
std::string tableRows(const std::vector<std::vector<host::Variant>>& rows);
// Rows of values as a JSON list of lists.
std::string jsonRows(const std::vector<std::vector<host::Variant>>& rows);

}  // namespace tallowin::cli
