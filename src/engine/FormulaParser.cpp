// The formula grammar, one rule per function below. Binary operators share
// one precedence-climbing loop over kBinaryLevels (lowest first); all of them
// group to the left, as in the spreadsheet (2^3^2 = 64, -2^2 = 4).
//
//   formula  := ["="] expr END
//   expr     := binary(0)
//   binary(n):= binary(n+1) (op-of-level-n binary(n+1))*      n < levels
//             | unary                                          n = levels
//   unary    := ("+" | "-") unary | postfix
//   postfix  := range "%"*
//   range    := primary (":" primary)*
//   primary  := NUMBER | STRING | TRUE | FALSE | ERROR
//             | [SHEET "!"] REFERENCE | [SHEET "!"] "#REF!"
//             | SHEET ":" SHEET "!" REFERENCE     a 3-D reference, also quoted
//                                                 as one: 'Sheet 1:Sheet 3'!A1
//             | SHEET "!" NAME                    the name of that sheet
//             | NAME "(" [arg ("," arg)*] ")"    arg := [expr]
//             | NAME
//             | "(" expr ")"
//             | "(" expr ("," expr)+ ")"         a union of references
//             | "{" row (";" row)* "}"           rows of one length
//   row      := constant ("," constant)*
//   constant := ["-" | "+"] NUMBER | STRING | TRUE | FALSE | ERROR
#include "engine/FormulaParser.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/Address.h"
#include "engine/TextUtil.h"

namespace tallowin::engine {
namespace {

constexpr std::size_t kMaxFormulaLength = 8192;
constexpr int kMaxNesting = 100;
constexpr std::uint32_t kMaxTreeDepth = 400;  // e.g. 400 terms added in a row
constexpr std::size_t kMaxArrayElements = 8192;

struct OperatorToken {
  std::string_view text;
  BinaryOp op;
};

// Longer tokens first within a level so "<=" is not read as "<".
constexpr std::array<std::array<OperatorToken, 6>, 5> kBinaryLevels{{
    {{{"<>", BinaryOp::Ne},
      {"<=", BinaryOp::Le},
      {">=", BinaryOp::Ge},
      {"=", BinaryOp::Eq},
      {"<", BinaryOp::Lt},
      {">", BinaryOp::Gt}}},
    {{{"&", BinaryOp::Concat}}},
    {{{"+", BinaryOp::Add}, {"-", BinaryOp::Sub}}},
    {{{"*", BinaryOp::Mul}, {"/", BinaryOp::Div}}},
    {{{"^", BinaryOp::Pow}}},
}};

struct ParseFailure {
  std::size_t bytePos;
  std::string message;
};

class Parser {
 public:
  Parser(std::string_view text, const ParseContext& context) : text_(text), context_(context) {}

  ExprPtr parseWhole() {
    skipBlanks();
    if (peek() == '=') ++pos_;
    ExprPtr tree = parseBinary(0);
    skipBlanks();
    if (!atEnd()) fail(peek() == ')' ? "多了一个右括号" : "无法识别的内容");
    return tree;
  }

 private:
  std::string_view text_;
  const ParseContext& context_;
  std::size_t pos_ = 0;
  int nesting_ = 0;

  [[noreturn]] void fail(const std::string& message) const { throw ParseFailure{pos_, message}; }
  bool atEnd() const { return pos_ >= text_.size(); }
  char peek(std::size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
  std::string_view rest() const { return text_.substr(pos_); }
  static bool isLiteral(const Expr& e) {
    return e.kind == Expr::Kind::Number || e.kind == Expr::Kind::Text || e.kind == Expr::Kind::Boolean;
  }
  static bool isBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
  void skipBlanks() {
    while (!atEnd() && isBlank(peek())) ++pos_;
  }
  bool takeToken(std::string_view token) {
    skipBlanks();
    if (rest().substr(0, token.size()) != token) return false;
    pos_ += token.size();
    return true;
  }

  struct NestingGuard {
    Parser& parser;
    explicit NestingGuard(Parser& p) : parser(p) {
      if (++parser.nesting_ > kMaxNesting) parser.fail("公式嵌套层数太多");
    }
    ~NestingGuard() { --parser.nesting_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
  };

  void checkDepth(const Expr& tree) const {
    if (tree.depth > kMaxTreeDepth) fail("公式太复杂，请把它拆成几个单元格");
  }

  ExprPtr parseBinary(std::size_t level) {
    if (level == kBinaryLevels.size()) return parseUnary();
    ExprPtr left = parseBinary(level + 1);
    while (true) {
      const OperatorToken* matched = nullptr;
      skipBlanks();
      for (const OperatorToken& token : kBinaryLevels[level]) {
        if (!token.text.empty() && rest().substr(0, token.text.size()) == token.text) {
          matched = &token;
          break;
        }
      }
      if (!matched) return left;
      pos_ += matched->text.size();
      ExprPtr right = parseBinary(level + 1);
      left = Expr::makeBinary(matched->op, std::move(left), std::move(right));
      checkDepth(*left);
    }
  }

  ExprPtr parseUnary() {
    NestingGuard guard(*this);
    if (takeToken("-")) return Expr::makeUnary(UnaryOp::Minus, parseUnary());
    if (takeToken("+")) return Expr::makeUnary(UnaryOp::Plus, parseUnary());
    ExprPtr operand = parseRange();
    while (takeToken("%")) operand = Expr::makeUnary(UnaryOp::Percent, std::move(operand));
    return operand;
  }

  // The range operator takes no blanks around it: "I : J" would otherwise
  // print as "I:J", which reads back as the columns I to J.
  // Its operands are references (or what gives one: a name, a function, a
  // parenthesis); "1:7" of two numbers would print as the rows 1 to 7.
  ExprPtr parseRange() {
    ExprPtr left = parsePrimary();
    while (peek() == ':') {
      ++pos_;
      if (isBlank(peek())) fail("冒号两侧不能有空格");
      ExprPtr right = parsePrimary();
      if (isLiteral(*left) || isLiteral(*right)) fail("冒号两侧应为单元格引用");
      left = Expr::makeBinary(BinaryOp::Range, std::move(left), std::move(right));
      checkDepth(*left);
    }
    return left;
  }

  ExprPtr parsePrimary() {
    skipBlanks();
    if (atEnd()) fail("公式不完整");
    const char c = peek();
    if (c == '(') {
      NestingGuard guard(*this);
      ++pos_;
      ExprPtr inner = parseBinary(0);
      if (takeToken(",")) return parseUnion(std::move(inner));
      if (!takeToken(")")) fail("缺少右括号");
      return Expr::makeParen(std::move(inner));
    }
    if (c == '"') return parseString();
    if (c == '#') return parseError();
    if (c == '{') return parseArray();
    if (auto ref = tryReference(kNoSheet)) return ref;
    if (isAsciiDigit(c) || c == '.') return parseNumber();
    if (c == '\'') return parseQualified();
    if (isNameStart(c)) return parseWord();
    fail("无法识别的内容");
  }

  static bool isNameStart(char c) {
    return isAsciiLetter(c) || c == '_' || c == '\\' || static_cast<unsigned char>(c) >= 0x80;
  }

  ExprPtr tryReference(SheetId sheet) {
    auto parsed = parseAreaRef(rest(), context_.notation, context_.origin);
    if (!parsed) return nullptr;
    pos_ += parsed->length;
    return Expr::makeRef(sheet, parsed->ref);
  }

  // The rest of (A1:B2,D1:E2) after its first part and comma; each part is
  // something that gives a reference.
  ExprPtr parseUnion(ExprPtr first) {
    std::vector<ExprPtr> areas{std::move(first)};
    do {
      areas.push_back(parseBinary(0));
      if (areas.size() > 255) fail("联合引用的区域太多");
    } while (takeToken(","));
    if (!takeToken(")")) fail("缺少右括号");
    for (const ExprPtr& area : areas)
      if (isLiteral(*area) || area->kind == Expr::Kind::Array) fail("括号中以逗号分隔的应为单元格引用");
    ExprPtr tree = Expr::makeUnion(std::move(areas));
    checkDepth(*tree);
    return tree;
  }

  ExprPtr parseString() {
    ++pos_;
    std::string value;
    while (true) {
      if (atEnd()) fail("缺少右引号");
      const char c = text_[pos_++];
      if (c == '"') {
        if (peek() == '"') {
          value += '"';
          ++pos_;
          continue;
        }
        return Expr::makeText(std::move(value));
      }
      value += c;
    }
  }

  ExprPtr parseError() {
    for (ErrorCode code : {ErrorCode::Null, ErrorCode::Div0, ErrorCode::Value, ErrorCode::Ref, ErrorCode::Name,
                           ErrorCode::Num, ErrorCode::NA}) {
      const std::string_view name = errorText(code);
      if (equalsIgnoreAsciiCase(rest().substr(0, name.size()), name)) {
        pos_ += name.size();
        return Expr::makeError(code);
      }
    }
    fail("无法识别的错误值");
  }

  ExprPtr parseArray() {
    ++pos_;
    std::vector<ExprPtr> elements;
    std::size_t columns = 0;
    std::size_t inRow = 0;
    while (true) {
      elements.push_back(parseConstant());
      ++inRow;
      if (elements.size() > kMaxArrayElements) fail("数组常量太大");
      if (takeToken(",")) continue;
      const bool rowEnds = takeToken(";");
      if (!rowEnds && !takeToken("}")) fail(atEnd() ? "缺少右花括号" : "数组常量的元素之间应为逗号或分号");
      if (columns == 0) columns = inRow;
      if (inRow != columns) fail("数组常量的各行长度应相同");
      inRow = 0;
      if (!rowEnds) break;
    }
    return Expr::makeArray(std::move(elements), static_cast<std::uint32_t>(columns));
  }

  ExprPtr parseConstant() {
    skipBlanks();
    const bool negative = peek() == '-';
    if (negative || peek() == '+') {
      ++pos_;
      skipBlanks();
      if (!isAsciiDigit(peek()) && peek() != '.') fail("数组常量只能含数字、文本、逻辑值或错误值");
    }
    const char c = peek();
    if (isAsciiDigit(c) || c == '.') {
      ExprPtr number = parseNumber();
      return negative ? Expr::makeNumber(-number->number) : number;
    }
    if (c == '"') return parseString();
    if (c == '#') return parseError();
    const std::size_t start = pos_;
    while (!atEnd() && isNameChar(peek())) ++pos_;
    const std::string_view word = text_.substr(start, pos_ - start);
    if (equalsIgnoreAsciiCase(word, "TRUE")) return Expr::makeBoolean(true);
    if (equalsIgnoreAsciiCase(word, "FALSE")) return Expr::makeBoolean(false);
    pos_ = start;
    fail("数组常量只能含数字、文本、逻辑值或错误值");
  }

  ExprPtr parseNumber() {
    const std::size_t start = pos_;
    while (isAsciiDigit(peek())) ++pos_;
    if (peek() == '.') {
      ++pos_;
      while (isAsciiDigit(peek())) ++pos_;
    }
    if ((peek() == 'e' || peek() == 'E') &&
        (isAsciiDigit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && isAsciiDigit(peek(2))))) {
      pos_ += 2;
      while (isAsciiDigit(peek())) ++pos_;
    }
    double value = 0;
    const auto result = std::from_chars(text_.data() + start, text_.data() + pos_, value);
    if (result.ec != std::errc() || result.ptr != text_.data() + pos_ || !std::isfinite(value)) {
      pos_ = start;
      fail("无法识别的数字");
    }
    return Expr::makeNumber(value);
  }

  // 'Sheet name'!A1
  ExprPtr parseQualified() {
    auto prefix = parseSheetPrefix(rest());
    if (!prefix) fail("工作表名称的引号不完整");
    return afterSheetPrefix(*prefix);
  }

  std::optional<SheetId> findSheet(std::string_view name) const {
    return context_.findSheet ? context_.findSheet(name) : std::nullopt;
  }

  ExprPtr afterSheetPrefix(const SheetPrefix& prefix) {
    // No sheet name holds a colon: one there ends the first sheet of a span.
    if (const std::size_t colon = prefix.name.find(':'); colon != std::string::npos)
      return afterSheetSpan(prefix, colon);
    std::optional<SheetId> sheet = findSheet(prefix.name);
    if (!sheet) fail("找不到工作表“" + prefix.name + "”");
    pos_ += prefix.length;
    if (auto ref = tryReference(*sheet)) return ref;
    if (equalsIgnoreAsciiCase(rest().substr(0, 5), "#REF!")) {
      pos_ += 5;
      return Expr::makeError(ErrorCode::Ref);
    }
    if (isNameStart(peek())) {
      const std::size_t start = pos_;
      while (!atEnd() && isNameChar(peek())) ++pos_;
      const std::string_view word = text_.substr(start, pos_ - start);
      if (peek() != '(' && !equalsIgnoreAsciiCase(word, "TRUE") && !equalsIgnoreAsciiCase(word, "FALSE"))
        return Expr::makeName(std::string(word), *sheet);
      pos_ = start;
    }
    fail("工作表名称后应为单元格引用或名称");
  }

  ExprPtr afterSheetSpan(const SheetPrefix& prefix, std::size_t colon) {
    const std::string firstName = prefix.name.substr(0, colon);
    const std::string lastName = prefix.name.substr(colon + 1);
    const std::optional<SheetId> first = findSheet(firstName);
    if (!first) fail("找不到工作表“" + firstName + "”");
    const std::optional<SheetId> last = findSheet(lastName);
    if (!last) fail("找不到工作表“" + lastName + "”");
    pos_ += prefix.length;
    auto parsed = parseAreaRef(rest(), context_.notation, context_.origin);
    if (!parsed) fail("工作表范围后应为单元格引用");
    pos_ += parsed->length;
    if (*first == *last) return Expr::makeRef(*first, parsed->ref);
    return Expr::makeRef3d(*first, *last, parsed->ref);
  }

  // Sheet1:Sheet3! with the first name unquoted: two sheet names and a
  // colon between them (the second may be quoted: 一班:'三 班'!A1). Only
  // when both name sheets: 学生:试卷分!C5 may be a name and a reference.
  std::optional<SheetPrefix> sheetSpanPrefix(std::string_view text) const {
    std::size_t i = 0;
    while (i < text.size() && isNameChar(text[i])) ++i;
    if (i == 0 || i + 1 >= text.size() || text[i] != ':') return std::nullopt;
    if (text[i + 1] == '\'') {
      const auto quoted = parseSheetPrefix(text.substr(i + 1));
      if (!quoted || !findSheet(text.substr(0, i)) || !findSheet(quoted->name)) return std::nullopt;
      return SheetPrefix{std::string(text.substr(0, i)) + ":" + quoted->name, i + 1 + quoted->length};
    }
    std::size_t j = i + 1;
    while (j < text.size() && isNameChar(text[j])) ++j;
    if (j == i + 1 || j >= text.size() || text[j] != '!') return std::nullopt;
    if (!findSheet(text.substr(0, i)) || !findSheet(text.substr(i + 1, j - i - 1))) return std::nullopt;
    return SheetPrefix{std::string(text.substr(0, j)), j + 1};
  }

  ExprPtr parseWord() {
    if (auto span = sheetSpanPrefix(rest())) return afterSheetPrefix(*span);
    if (auto prefix = parseSheetPrefix(rest())) return afterSheetPrefix(*prefix);
    const std::size_t start = pos_;
    while (!atEnd() && isNameChar(peek())) ++pos_;
    const std::string word(text_.substr(start, pos_ - start));
    if (peek() == '(') {
      ++pos_;
      return parseCall(functionName(word));
    }
    if (equalsIgnoreAsciiCase(word, "TRUE")) return Expr::makeBoolean(true);
    if (equalsIgnoreAsciiCase(word, "FALSE")) return Expr::makeBoolean(false);
    return Expr::makeName(word);
  }

  // Function names are upper case, except the "_xlfn." or "_xlws." that a
  // file puts before a function newer than its reader: kept as files write
  // it, so such a call is written back as it came.
  static std::string functionName(std::string_view word) {
    std::string name = toUpperAscii(word);
    for (std::string_view prefix : {std::string_view("_xlfn."), std::string_view("_xlws.")})
      if (equalsIgnoreAsciiCase(std::string_view(name).substr(0, prefix.size()), prefix))
        name.replace(0, prefix.size(), prefix);
    return name;
  }

  ExprPtr parseCall(std::string name) {
    NestingGuard guard(*this);
    std::vector<ExprPtr> args;
    skipBlanks();
    if (takeToken(")")) return Expr::makeCall(std::move(name), std::move(args));
    while (true) {
      skipBlanks();
      if (peek() == ',' || peek() == ')')
        args.push_back(Expr::makeMissing());
      else
        args.push_back(parseBinary(0));
      if (args.size() > 255) fail("函数的参数太多");
      if (takeToken(",")) continue;
      if (takeToken(")")) break;
      fail(atEnd() ? "缺少右括号" : "函数参数之间应为逗号");
    }
    return Expr::makeCall(std::move(name), std::move(args));
  }
};

}  // namespace

ParsedFormula parseFormula(std::string_view text, const ParseContext& context) {
  ParsedFormula result;
  if (codePointCount(text) > kMaxFormulaLength) {
    result.error = FormulaParseError{0, "公式太长"};
    return result;
  }
  if (!isValidUtf8(text)) {
    result.error = FormulaParseError{0, "公式中有无效的字符"};
    return result;
  }
  try {
    Parser parser(text, context);
    result.tree = parser.parseWhole();
  } catch (const ParseFailure& failure) {
    result.error = FormulaParseError{codePointCount(text.substr(0, failure.bytePos)), failure.message};
  }
  return result;
}

}  // namespace tallowin::engine
