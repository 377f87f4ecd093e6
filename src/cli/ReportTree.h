#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/Variant.h"

namespace tallowin::cli {

// What `inspect` and `menu` report: a tree of named values, printed as an
// indented list for a person or as JSON for a script.
struct ReportNode {
  enum class Kind { Object, List, Value };
  Kind kind = Kind::Object;
  host::Variant value;
  std::vector<std::pair<std::string, ReportNode>> members;  // an object's, by name
  std::vector<ReportNode> items;                            // a list's

  static ReportNode object() { return ReportNode{}; }
  static ReportNode list() { return ReportNode{Kind::List, {}, {}, {}}; }
  static ReportNode of(host::Variant v) { return ReportNode{Kind::Value, std::move(v), {}, {}}; }

  ReportNode& add(std::string name, ReportNode node);
  ReportNode& add(std::string name, host::Variant v) { return add(std::move(name), of(std::move(v))); }
  ReportNode& push(ReportNode node);

  std::string json() const;
  std::string text(int indent = 0) const;
};

}  // namespace tallowin::cli
