#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Value.h"
#include "host/Error.h"

// The add-in's own number rules, one helper each. Formulas round the
// spreadsheet's way (halves away from zero, in the engine); the commands
// round their own way, halves to the even digit, on the double.
namespace tallowin::convert {

// The number at the start of a text, as the add-in reads an answer: blanks
// (spaces, tabs, line breaks) are skipped wherever they are, then a sign,
// digits with one decimal point and an exponent (E or D) are read as far as
// they go; "&H1F" and "&O17" read hex and octal. "2abc" gives 2, "abc" 0.
double leadingNumber(std::string_view text);

// A value converted to a 16-bit signed integer, halves to the even integer
// (1.5 -> 2, 2.5 -> 2, 3.5 -> 4). Empty is 0, TRUE -1 and FALSE 0, a text is
// read as a number. Raises the host's overflow error (6) outside
// -32768..32767 and its type-mismatch error (13) for a text that is no number
// or an error value.
std::int16_t toInt16(const engine::Value& value);
std::int16_t toInt16(double number);

// A value used in the add-in's arithmetic (a cell's value times a ratio, a
// mean subtracted from it): a number as it is, empty 0, TRUE -1 and FALSE 0,
// a text read as a number; the host's type-mismatch error (13) for a text
// that is no number or an error value.
double arithmeticValue(const engine::Value& value);
// A text that is no number, such as the absence note 缺考, which the add-in's
// arithmetic cannot use (arithmeticValue raises 13 for it).
bool isTextNote(const engine::Value& value);

// `number` rounded to `decimals` decimals, halves to the even digit, applied
// to the double as it is (2.5 -> 2, 0.125 to 2 decimals -> 0.12).
double roundHalfEven(double number, int decimals = 0);

// The text the host shows for a number converted to text: 150 -> "150",
// 0.6667 -> "0.6667", up to 15 significant digits.
std::string numberText(double number);

// A cell's value as text, as the add-in joins values with "&": numbers as
// numberText, booleans "True" and "False", an empty cell "".
std::string valueText(const engine::Value& value);

// The host's type-mismatch error (13) for an error value used where the
// add-in needs a number or a text: "类型不匹配：单元格中是错误值 #N/A".
host::Error errorValueMismatch(const engine::Value& errorValue);

}  // namespace tallowin::convert
