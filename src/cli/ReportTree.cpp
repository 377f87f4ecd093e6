#include "cli/ReportTree.h"

#include "cli/ValueText.h"

namespace tallowin::cli {

ReportNode& ReportNode::add(std::string name, ReportNode node) {
  members.emplace_back(std::move(name), std::move(node));
  return members.back().second;
}

ReportNode& ReportNode::push(ReportNode node) {
  items.push_back(std::move(node));
  return items.back();
}

std::string ReportNode::json() const {
  switch (kind) {
    case Kind::Value: return jsonValue(value);
    case Kind::List: {
      std::string out = "[";
      for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i].json();
      return out + "]";
    }
    case Kind::Object: {
      std::string out = "{";
      for (std::size_t i = 0; i < members.size(); ++i)
        out += (i ? "," : "") + jsonString(members[i].first) + ":" + members[i].second.json();
      return out + "}";
    }
  }
  return "null";
}

std::string ReportNode::text(int indent) const {
  const std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
  std::string out;
  if (kind == Kind::Value) return pad + tableText(value) + "\n";
  if (kind == Kind::List) {
    if (items.empty()) return pad + "（无）\n";
    for (const ReportNode& item : items) {
      if (item.kind == Kind::Value) {
        out += pad + "- " + tableText(item.value) + "\n";
      } else {
        out += pad + "-\n" + item.text(indent + 1);
      }
    }
    return out;
  }
  for (const auto& [name, node] : members) {
    if (node.kind == Kind::Value)
      out += pad + name + "：" + tableText(node.value) + "\n";
    else
      out += pad + name + "：\n" + node.text(indent + 1);
  }
  return out;
}

}  // namespace tallowin::cli
