#include "cli/ReportTree.h"

#include "cli/ValueText.h"

namespace tallowin::cli {

ReportNode ReportNode::object() { return ReportNode{}; }

ReportNode ReportNode::list() {
  ReportNode node;
  node.kind = Kind::List;
  return node;
}

ReportNode ReportNode::of(host::Variant v) {
  ReportNode node;
  node.kind = Kind::Value;
  node.value = std::move(v);
  return node;
}

ReportNode& ReportNode::add(std::string name, host::Variant v) { return add(std::move(name), of(std::move(v))); }

ReportNode& ReportNode::add(std::string name, ReportNode node) {
  members.push_back(Member{std::move(name), std::move(node)});
  return members.back().node;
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
        out += (i ? "," : "") + jsonString(members[i].name) + ":" + members[i].node.json();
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
