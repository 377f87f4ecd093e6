#include "engine/FormulaPrinter.h"

#include "engine/Address.h"
#include "engine/NumberText.h"

namespace tallowin::engine {
namespace {

int precedence(BinaryOp op) {
  switch (op) {
    case BinaryOp::Eq:
    case BinaryOp::Ne:
    case BinaryOp::Lt:
    case BinaryOp::Gt:
    case BinaryOp::Le:
    case BinaryOp::Ge: return 1;
    case BinaryOp::Concat: return 2;
    case BinaryOp::Add:
    case BinaryOp::Sub: return 3;
    case BinaryOp::Mul:
    case BinaryOp::Div: return 4;
    case BinaryOp::Pow: return 5;
    case BinaryOp::Range: return 8;
  }
  return 0;
}
constexpr int kUnaryPrecedence = 6;
constexpr int kPercentPrecedence = 7;

std::string_view operatorText(BinaryOp op) {
  switch (op) {
    case BinaryOp::Eq: return "=";
    case BinaryOp::Ne: return "<>";
    case BinaryOp::Lt: return "<";
    case BinaryOp::Gt: return ">";
    case BinaryOp::Le: return "<=";
    case BinaryOp::Ge: return ">=";
    case BinaryOp::Concat: return "&";
    case BinaryOp::Add: return "+";
    case BinaryOp::Sub: return "-";
    case BinaryOp::Mul: return "*";
    case BinaryOp::Div: return "/";
    case BinaryOp::Pow: return "^";
    case BinaryOp::Range: return ":";
  }
  return "?";
}

int precedenceOf(const Expr& e) {
  switch (e.kind) {
    case Expr::Kind::Binary: return precedence(e.binaryOp);
    case Expr::Kind::Unary: return e.unaryOp == UnaryOp::Percent ? kPercentPrecedence : kUnaryPrecedence;
    default: return 100;
  }
}

class Printer {
 public:
  explicit Printer(const PrintContext& context) : context_(context) {}

  void print(const Expr& e, std::string& out) const {
    switch (e.kind) {
      case Expr::Kind::Number: out += numberToText(e.number); break;
      case Expr::Kind::Text:
        out += '"';
        for (char c : e.text) {
          out += c;
          if (c == '"') out += '"';
        }
        out += '"';
        break;
      case Expr::Kind::Boolean: out += e.boolean ? "TRUE" : "FALSE"; break;
      case Expr::Kind::Error: out += errorText(e.error); break;
      case Expr::Kind::Missing: break;
      case Expr::Kind::Name:
        if (e.sheet != kNoSheet) {
          const std::string name = sheetName(e.sheet);
          if (name.empty()) {
            out += "#REF!";
            break;
          }
          out += quoteSheetNameIfNeeded(name);
          out += '!';
        }
        out += e.text;
        break;
      case Expr::Kind::Ref: printRef(e, out); break;
      case Expr::Kind::Paren:
        out += '(';
        print(*e.children[0], out);
        out += ')';
        break;
      // The file marks an array formula apart from its text, and the
      // spreadsheet's Formula shows it without braces.
      case Expr::Kind::ArrayFormula: print(*e.children[0], out); break;
      case Expr::Kind::Union: printList(e, out); break;
      case Expr::Kind::Unary:
        if (e.unaryOp == UnaryOp::Percent) {
          printOperand(*e.children[0], kPercentPrecedence, false, out);
          out += '%';
        } else {
          out += e.unaryOp == UnaryOp::Minus ? "-" : "+";
          printOperand(*e.children[0], kUnaryPrecedence, false, out);
        }
        break;
      case Expr::Kind::Binary: {
        const int p = precedence(e.binaryOp);
        printOperand(*e.children[0], p, false, out);
        out += operatorText(e.binaryOp);
        printOperand(*e.children[1], p, true, out);
        break;
      }
      case Expr::Kind::Array:
        out += '{';
        for (std::size_t i = 0; i < e.children.size(); ++i) {
          if (i) out += i % e.columns == 0 ? ';' : ',';
          print(*e.children[i], out);
        }
        out += '}';
        break;
      case Expr::Kind::Call:
        out += e.text;
        printList(e, out);
        break;
    }
  }

 private:
  // The children in parentheses, separated by commas: a call's arguments,
  // a union's areas.
  void printList(const Expr& e, std::string& out) const {
    out += '(';
    for (std::size_t i = 0; i < e.children.size(); ++i) {
      if (i) out += ',';
      print(*e.children[i], out);
    }
    out += ')';
  }

  const PrintContext& context_;

  // Trees built by the parser keep their parentheses as Paren nodes; a tree
  // built in code gets the parentheses its shape needs.
  void printOperand(const Expr& child, int parent, bool rightSide, std::string& out) const {
    const int own = precedenceOf(child);
    const bool wrap = own < parent || (rightSide && own == parent && child.kind == Expr::Kind::Binary);
    if (wrap) out += '(';
    print(child, out);
    if (wrap) out += ')';
  }

  std::string sheetName(SheetId sheet) const { return context_.sheetName ? context_.sheetName(sheet) : std::string(); }

  void printRef(const Expr& e, std::string& out) const {
    if (e.sheet != kNoSheet) {
      const std::string name = sheetName(e.sheet);
      const std::string last = e.lastSheet == kNoSheet ? std::string() : sheetName(e.lastSheet);
      if (name.empty() || (e.lastSheet != kNoSheet && last.empty())) {
        out += "#REF!";
        return;
      }
      if (e.lastSheet == kNoSheet) {
        out += quoteSheetNameIfNeeded(name);
      } else {
        // A span is quoted as a whole when either name needs it: 'a b:c'!A1.
        const bool quoted = quoteSheetNameIfNeeded(name) != name || quoteSheetNameIfNeeded(last) != last;
        out += quoted ? quoteSheetNameIfNeeded(name + ":" + last) : name + ":" + last;
      }
      out += '!';
    }
    out += formatAreaRef(e.ref, context_.notation, context_.origin);
  }
};

}  // namespace

std::string printFormula(const Expr& tree, const PrintContext& context) {
  std::string out;
  Printer(context).print(tree, out);
  return out;
}

}  // namespace tallowin::engine
