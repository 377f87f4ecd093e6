#include "engine/Expr.h"

#include <algorithm>

namespace tallowin::engine {
namespace {

std::shared_ptr<Expr> node(Expr::Kind kind) {
  auto e = std::make_shared<Expr>();
  e->kind = kind;
  return e;
}

std::uint32_t depthOver(const std::vector<ExprPtr>& children) {
  std::uint32_t deepest = 0;
  for (const ExprPtr& child : children) deepest = std::max(deepest, child->depth);
  return deepest + 1;
}

}  // namespace

ExprPtr Expr::makeNumber(double n) {
  auto e = node(Kind::Number);
  e->number = n;
  return e;
}
ExprPtr Expr::makeText(std::string t) {
  auto e = node(Kind::Text);
  e->text = std::move(t);
  return e;
}
ExprPtr Expr::makeBoolean(bool b) {
  auto e = node(Kind::Boolean);
  e->boolean = b;
  return e;
}
ExprPtr Expr::makeError(ErrorCode code) {
  auto e = node(Kind::Error);
  e->error = code;
  return e;
}
ExprPtr Expr::makeMissing() { return node(Kind::Missing); }
ExprPtr Expr::makeRef(SheetId sheet, const AreaRef& ref) {
  auto e = node(Kind::Ref);
  e->sheet = sheet;
  e->ref = ref;
  return e;
}
ExprPtr Expr::makeRef3d(SheetId first, SheetId last, const AreaRef& ref) {
  auto e = node(Kind::Ref);
  e->sheet = first;
  e->lastSheet = last;
  e->ref = ref;
  return e;
}
ExprPtr Expr::makeName(std::string name, SheetId sheet) {
  auto e = node(Kind::Name);
  e->text = std::move(name);
  e->sheet = sheet;
  return e;
}
ExprPtr Expr::makeUnary(UnaryOp op, ExprPtr operand) {
  auto e = node(Kind::Unary);
  e->unaryOp = op;
  e->children.push_back(std::move(operand));
  e->depth = depthOver(e->children);
  return e;
}
ExprPtr Expr::makeBinary(BinaryOp op, ExprPtr left, ExprPtr right) {
  auto e = node(Kind::Binary);
  e->binaryOp = op;
  e->children.push_back(std::move(left));
  e->children.push_back(std::move(right));
  e->depth = depthOver(e->children);
  return e;
}
ExprPtr Expr::makeCall(std::string upperName, std::vector<ExprPtr> args) {
  auto e = node(Kind::Call);
  e->text = std::move(upperName);
  e->children = std::move(args);
  e->depth = depthOver(e->children);
  return e;
}
ExprPtr Expr::makeParen(ExprPtr inner) {
  auto e = node(Kind::Paren);
  e->children.push_back(std::move(inner));
  e->depth = depthOver(e->children);
  return e;
}
ExprPtr Expr::makeArray(std::vector<ExprPtr> elements, std::uint32_t columns) {
  auto e = node(Kind::Array);
  e->children = std::move(elements);
  e->columns = columns;
  e->depth = depthOver(e->children);
  return e;
}

ExprPtr Expr::makeArrayFormula(ExprPtr formula) {
  auto e = node(Kind::ArrayFormula);
  e->children.push_back(std::move(formula));
  e->depth = depthOver(e->children);
  return e;
}

ExprPtr Expr::makeUnion(std::vector<ExprPtr> areas) {
  auto e = node(Kind::Union);
  e->children = std::move(areas);
  e->depth = depthOver(e->children);
  return e;
}

bool sameTree(const Expr& a, const Expr& b) {
  if (a.kind != b.kind || a.children.size() != b.children.size()) return false;
  switch (a.kind) {
    case Expr::Kind::Number:
      if (a.number != b.number) return false;
      break;
    case Expr::Kind::Text:
    case Expr::Kind::Call:
      if (a.text != b.text) return false;
      break;
    case Expr::Kind::Name:
      if (a.text != b.text || a.sheet != b.sheet) return false;
      break;
    case Expr::Kind::Boolean:
      if (a.boolean != b.boolean) return false;
      break;
    case Expr::Kind::Error:
      if (a.error != b.error) return false;
      break;
    case Expr::Kind::Ref:
      if (a.sheet != b.sheet || a.lastSheet != b.lastSheet || !(a.ref == b.ref)) return false;
      break;
    case Expr::Kind::Unary:
      if (a.unaryOp != b.unaryOp) return false;
      break;
    case Expr::Kind::Binary:
      if (a.binaryOp != b.binaryOp) return false;
      break;
    case Expr::Kind::Array:
      if (a.columns != b.columns) return false;
      break;
    case Expr::Kind::Missing:
    case Expr::Kind::Paren:
    case Expr::Kind::ArrayFormula:
    case Expr::Kind::Union: break;
  }
  for (std::size_t i = 0; i < a.children.size(); ++i)
    if (!sameTree(*a.children[i], *b.children[i])) return false;
  return true;
}

}  // namespace tallowin::engine
