#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ErrorCode.h"
#include "engine/Reference.h"

namespace tallowin::engine {

using SheetId = std::uint32_t;
inline constexpr SheetId kNoSheet = 0;  // a reference to the formula's own sheet

enum class UnaryOp : std::uint8_t { Plus, Minus, Percent };

// Binary operators, lowest precedence first within the printer's table.
enum class BinaryOp : std::uint8_t { Eq, Ne, Lt, Gt, Le, Ge, Concat, Add, Sub, Mul, Div, Pow, Range };

struct Expr;
using ExprPtr = std::shared_ptr<const Expr>;

// One node of a formula tree. Trees are immutable once built and shared
// between cells (a filled-down column holds one tree); an edit that changes
// a formula builds a new tree.
struct Expr {
  enum class Kind : std::uint8_t {
    Number,        // number
    Text,          // text (a string literal)
    Boolean,       // boolean
    Error,         // error literal, also what a deleted reference becomes
    Missing,       // an omitted argument: OFFSET(A1,,2)
    Ref,           // sheet + area; with lastSheet, the same area on every sheet from one to the other
    Name,          // a defined name, by text; with sheet, the name of that sheet (Sheet1!Name)
    Unary,         // op, children[0]
    Binary,        // op, children[0], children[1]
    Call,          // text = upper-case function name, children = arguments
    Paren,         // children[0] in parentheses, kept so the formula prints as written
    Array,         // an array constant {1,2;3,4}: children = constants row after row, `columns` per row
    ArrayFormula,  // children[0] entered as an array formula over a block
    Union,         // several references in parentheses, (A1:B2,D1:E2): children = the areas
  };

  Kind kind = Kind::Missing;
  UnaryOp unaryOp = UnaryOp::Plus;
  BinaryOp binaryOp = BinaryOp::Add;
  bool boolean = false;
  ErrorCode error = ErrorCode::NA;
  double number = 0;
  SheetId sheet = kNoSheet;  // Ref: kNoSheet means the sheet of the formula's cell
  // Ref: the last sheet of a 3-D reference (Sheet1:Sheet3!C1), in tab order
  // from `sheet`; kNoSheet for a reference to one sheet.
  SheetId lastSheet = kNoSheet;
  AreaRef ref;
  std::string text;
  std::vector<ExprPtr> children;
  std::uint32_t columns = 0;  // Array: elements in each row
  // Levels of the tree below and including this node; the parser keeps it
  // bounded, so walking a tree recursively cannot exhaust the stack.
  std::uint32_t depth = 1;

  static ExprPtr makeNumber(double n);
  static ExprPtr makeText(std::string t);
  static ExprPtr makeBoolean(bool b);
  static ExprPtr makeError(ErrorCode e);
  static ExprPtr makeMissing();
  static ExprPtr makeRef(SheetId sheet, const AreaRef& ref);
  static ExprPtr makeRef3d(SheetId first, SheetId last, const AreaRef& ref);
  static ExprPtr makeName(std::string name, SheetId sheet = kNoSheet);
  static ExprPtr makeUnary(UnaryOp op, ExprPtr operand);
  static ExprPtr makeBinary(BinaryOp op, ExprPtr left, ExprPtr right);
  static ExprPtr makeCall(std::string upperName, std::vector<ExprPtr> args);
  static ExprPtr makeParen(ExprPtr inner);
  static ExprPtr makeArray(std::vector<ExprPtr> elements, std::uint32_t columns);
  static ExprPtr makeArrayFormula(ExprPtr formula);
  static ExprPtr makeUnion(std::vector<ExprPtr> areas);
};

// Structural equality of two trees.
bool sameTree(const Expr& a, const Expr& b);

}  // namespace tallowin::engine
