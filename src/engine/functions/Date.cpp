// The date and time functions over serial numbers of the 1900 date system
// (DateSerial.h): DATE, TIME, YEAR, MONTH, DAY, HOUR, MINUTE, SECOND,
// WEEKDAY, EDATE, EOMONTH, DATEDIF, DATEVALUE, and TODAY and NOW from the
// workbook's clock. In a workbook of the 1904 system (DateSystem.h) the
// serials they read are moved into the 1900 system and those they give
// moved back.
#include <cmath>
#include <string>

#include "engine/Coercion.h"
#include "engine/Functions.h"
#include "engine/TextUtil.h"
#include "engine/Workbook.h"
#include "engine/functions/ArgNumbers.h"
#include "engine/functions/DateSerial.h"

namespace tallowin::engine {
namespace {

using functions::dateArg;
using functions::IntegerOrError;
using functions::NumberOrError;

DateSystem systemOf(Evaluator& evaluator) { return evaluator.workbook().dateSystem(); }

// A serial of the 1900 system as one of `system`; #NUM! (or `outside`)
// when there is none, or it falls before the system's first day.
Value serialResult(std::optional<std::int64_t> serial, DateSystem system, ErrorCode outside = ErrorCode::Num) {
  if (!serial || *serial < serialShift(system)) return Value(outside);
  return Value(static_cast<double>(*serial - serialShift(system)));
}

// DATE(year, month, day): a year below 1900 counts from 1900 (DATE(24,1,1)
// is 1924); months and days beyond their range carry over.
EvalResult date(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  std::int64_t parts[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const IntegerOrError n = functions::integerArg(args, i);
    if (const auto* error = std::get_if<ErrorCode>(&n)) return Value(*error);
    parts[i] = std::get<std::int64_t>(n);
  }
  if (parts[0] < 0 || parts[0] >= 10000) return Value(ErrorCode::Num);
  if (parts[0] < 1900) parts[0] += 1900;
  return serialResult(functions::serialOf(parts[0], parts[1], parts[2]), systemOf(evaluator));
}

// TIME(hour, minute, second): the time of day as a fraction, past 24 hours
// wrapped round; a negative total is #NUM!.
EvalResult time(Evaluator&, CallArgs& args, SheetId, CellPos) {
  double seconds = 0;
  constexpr double kUnits[3] = {3600, 60, 1};
  for (std::size_t i = 0; i < 3; ++i) {
    const IntegerOrError n = functions::integerArg(args, i);
    if (const auto* error = std::get_if<ErrorCode>(&n)) return Value(*error);
    seconds += static_cast<double>(std::get<std::int64_t>(n)) * kUnits[i];
  }
  if (seconds < 0) return Value(ErrorCode::Num);
  return numberResult(std::fmod(seconds, 86400.0) / 86400.0);
}

// f(CivilDate) of the first argument read as a date.
template <class F>
Value ofDate(Evaluator& evaluator, CallArgs& args, F&& f) {
  const IntegerOrError serial = dateArg(args, 0, systemOf(evaluator));
  if (const auto* error = std::get_if<ErrorCode>(&serial)) return Value(*error);
  return Value(static_cast<double>(f(functions::dateOf(std::get<std::int64_t>(serial)))));
}

EvalResult year(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return ofDate(evaluator, args, [](const functions::CivilDate& d) { return d.year; });
}
EvalResult month(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return ofDate(evaluator, args, [](const functions::CivilDate& d) { return d.month; });
}
EvalResult day(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return ofDate(evaluator, args, [](const functions::CivilDate& d) { return d.day; });
}

// The second of the day a serial's fraction stands for, rounded to the
// nearest second as the spreadsheet shows times.
Value ofTimeOfDay(CallArgs& args, int unitSeconds, int modulo) {
  const NumberOrError x = functions::numberArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&x)) return Value(*error);
  const double serial = std::get<double>(x);
  if (serial < 0) return Value(ErrorCode::Num);
  const double second = std::round((serial - std::floor(serial)) * 86400.0);
  return Value(std::fmod(std::floor(std::fmod(second, 86400.0) / unitSeconds), modulo));
}
EvalResult hour(Evaluator&, CallArgs& args, SheetId, CellPos) { return ofTimeOfDay(args, 3600, 24); }
EvalResult minute(Evaluator&, CallArgs& args, SheetId, CellPos) { return ofTimeOfDay(args, 60, 60); }
EvalResult second(Evaluator&, CallArgs& args, SheetId, CellPos) { return ofTimeOfDay(args, 1, 60); }

// WEEKDAY(date, [type 1]): 1 counts Sunday as 1, 2 Monday as 1, 3 Monday as
// 0, 11 to 17 the week from Monday to Sunday as 1. Serial 1 is a Sunday.
EvalResult weekday(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const IntegerOrError serial = dateArg(args, 0, systemOf(evaluator));
  if (const auto* error = std::get_if<ErrorCode>(&serial)) return Value(*error);
  const IntegerOrError given = args.isMissing(1) ? IntegerOrError(std::int64_t{1}) : functions::integerArg(args, 1);
  if (const auto* error = std::get_if<ErrorCode>(&given)) return Value(*error);
  const std::int64_t sundayBased = (std::get<std::int64_t>(serial) + 6) % 7;  // Sunday 0
  const std::int64_t type = std::get<std::int64_t>(given);
  std::int64_t firstDay = 0;  // the weekday counted as 1, Sunday 0
  std::int64_t base = 1;
  if (type == 1) {
    firstDay = 0;
  } else if (type == 2) {
    firstDay = 1;
  } else if (type == 3) {
    firstDay = 1;
    base = 0;
  } else if (type >= 11 && type <= 17) {
    firstDay = (type - 10) % 7;
  } else {
    return Value(ErrorCode::Num);
  }
  return Value(static_cast<double>((sundayBased - firstDay + 7) % 7 + base));
}

// The date `months` months after the start (EDATE), or the last day of
// that month (EOMONTH); a day the month lacks becomes its last day.
Value monthsLater(Evaluator& evaluator, CallArgs& args, bool endOfMonth) {
  const IntegerOrError serial = dateArg(args, 0, systemOf(evaluator));
  if (const auto* error = std::get_if<ErrorCode>(&serial)) return Value(*error);
  const IntegerOrError months = functions::integerArg(args, 1, 1'000'000);
  if (const auto* error = std::get_if<ErrorCode>(&months)) return Value(*error);
  const functions::CivilDate start = functions::dateOf(std::get<std::int64_t>(serial));
  const std::int64_t index = start.year * 12 + start.month - 1 + std::get<std::int64_t>(months);
  const std::int64_t y = index / 12;
  const std::int64_t m = index % 12 + 1;
  if (index < 0 || y < 1900 || y > 9999) return Value(ErrorCode::Num);
  const std::int64_t last = functions::daysInMonth(y, m);
  return serialResult(
      functions::serialOf(y, m, endOfMonth ? last : std::min(std::max(start.day, std::int64_t{1}), last)),
      systemOf(evaluator));
}
EvalResult edate(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) { return monthsLater(evaluator, args, false); }
EvalResult eomonth(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return monthsLater(evaluator, args, true);
}

// DATEDIF(start, end, unit): whole years "Y", months "M", days "D"; the
// months beyond the years "YM", the days beyond the months "MD", the days
// beyond the years "YD". A start after the end, or another unit, is #NUM!.
EvalResult datedif(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const IntegerOrError from = dateArg(args, 0, systemOf(evaluator));
  if (const auto* error = std::get_if<ErrorCode>(&from)) return Value(*error);
  const IntegerOrError to = dateArg(args, 1, systemOf(evaluator));
  if (const auto* error = std::get_if<ErrorCode>(&to)) return Value(*error);
  const auto unitText = toText(args.scalar(2));
  if (const auto* error = std::get_if<ErrorCode>(&unitText)) return Value(*error);
  const std::string unit = toUpperAscii(std::get<std::string>(unitText));
  const std::int64_t a = std::get<std::int64_t>(from);
  const std::int64_t b = std::get<std::int64_t>(to);
  if (a > b) return Value(ErrorCode::Num);
  const functions::CivilDate s = functions::dateOf(a);
  const functions::CivilDate e = functions::dateOf(b);
  const std::int64_t months = (e.year - s.year) * 12 + (e.month - s.month) - (e.day < s.day ? 1 : 0);
  std::int64_t result = 0;
  if (unit == "D") {
    result = b - a;
  } else if (unit == "M") {
    result = months;
  } else if (unit == "Y") {
    result = months / 12;
  } else if (unit == "YM") {
    result = months % 12;
  } else if (unit == "MD") {
    if (e.day >= s.day) {
      result = e.day - s.day;
    } else {
      const std::int64_t previous = e.month == 1 ? 12 : e.month - 1;
      result = functions::daysInMonth(e.month == 1 ? e.year - 1 : e.year, previous) - s.day + e.day;
    }
  } else if (unit == "YD") {
    std::int64_t y = e.year;
    if (e.month < s.month || (e.month == s.month && e.day < s.day)) --y;
    const auto anniversary = functions::serialOf(y, s.month, std::min(s.day, functions::daysInMonth(y, s.month)));
    result = anniversary ? b - *anniversary : 0;
  } else {
    return Value(ErrorCode::Num);
  }
  return Value(static_cast<double>(result));
}

// Reads a whole number from text at `at`, moving past it.
std::optional<std::int64_t> digitsAt(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  std::int64_t n = 0;
  while (at < text.size() && isAsciiDigit(text[at]) && at - start < 5) n = n * 10 + (text[at++] - '0');
  if (at == start) return std::nullopt;
  return n;
}

// DATEVALUE(text): the serial of a date written year first, as teachers
// type it: "2024-09-01", "2024/9/1", "2024年9月1日", a time after it passed
// over. Other text, or an impossible date, is #VALUE!.
EvalResult dateValue(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const Value v = args.scalar(0);
  if (v.isError()) return v;
  if (!v.isText()) return Value(ErrorCode::Value);
  const std::string_view text = v.asText();
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  std::int64_t parts[3];
  for (int i = 0; i < 3; ++i) {
    const auto n = digitsAt(text, at);
    if (!n) return Value(ErrorCode::Value);
    parts[i] = *n;
    if (i == 2) break;
    if (at < text.size() && (text[at] == '-' || text[at] == '/')) {
      ++at;
    } else if (text.substr(at, 3) == (i == 0 ? "年" : "月")) {
      at += 3;
    } else {
      return Value(ErrorCode::Value);
    }
  }
  if (text.substr(at, 3) == "日") at += 3;
  if (at < text.size() && text[at] != ' ' && text[at] != 'T') return Value(ErrorCode::Value);
  if (parts[0] < 1900 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 ||
      parts[2] > functions::daysInMonth(parts[0], parts[1]))
    return Value(ErrorCode::Value);
  return serialResult(functions::serialOf(parts[0], parts[1], parts[2]), systemOf(evaluator), ErrorCode::Value);
}

// The clock gives the 1900 system's serial.
double nowIn(Evaluator& evaluator) {
  return evaluator.workbook().volatileSources().now() - static_cast<double>(serialShift(systemOf(evaluator)));
}
EvalResult now(Evaluator& evaluator, CallArgs&, SheetId, CellPos) { return numberResult(nowIn(evaluator)); }
EvalResult today(Evaluator& evaluator, CallArgs&, SheetId, CellPos) {
  return numberResult(std::floor(nowIn(evaluator)));
}

constexpr FunctionInfo kDate[] = {
    {"DATE", 3, 3, date},   {"DATEDIF", 3, 3, datedif}, {"DATEVALUE", 1, 1, dateValue}, {"DAY", 1, 1, day},
    {"EDATE", 2, 2, edate}, {"EOMONTH", 2, 2, eomonth}, {"HOUR", 1, 1, hour},           {"MINUTE", 1, 1, minute},
    {"MONTH", 1, 1, month}, {"NOW", 0, 0, now},         {"SECOND", 1, 1, second},       {"TIME", 3, 3, time},
    {"TODAY", 0, 0, today}, {"WEEKDAY", 1, 2, weekday}, {"YEAR", 1, 1, year},
};

}  // namespace

std::span<const FunctionInfo> dateFunctions() { return kDate; }

}  // namespace tallowin::engine
