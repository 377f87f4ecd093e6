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
  struct Member;
  std::vector<Member> members;    // an object's, by name
  std::vector<ReportNode> items;  // a list's

  // Defined where Member is complete, so the vectors of members can be made.
  static ReportNode object();
  static ReportNode list();
  static ReportNode of(host::Variant v);

  ReportNode& add(std::string name, ReportNode node);
  ReportNode& add(std::string name, host::Variant v);
  ReportNode& push(ReportNode node);

  std::string json() const;
  std::string text(int indent = 0) const;
};

struct ReportNode::Member {
  std::string name;
  ReportNode node;
};

}  // namespace tallowin::cli
