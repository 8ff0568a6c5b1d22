/*
 * Turns the program text into tokens, one for each call of yylex(). `condition_` decides where
 * scan() starts, and scan_normal() picks a routine by the first character. The characters of most
 * tokens gather in `text_`, and a token's value is left in `value_` for yylex() to hand over. The
 * routines ask `builder_` whether a function body is being read and what its parameters are, so
 * the tokens depend on how far the parser has come. After a reported syntax error scanning goes
 * on, but a token over the limit throws.
 */
#include "awk/syntax/scanner.h"

#include <algorithm>
#include <span>
#include <utility>

#include "awk/assignment.h"
#include "awk/data/numbers.h"
#include "awk/syntax/parser.h"
#include "awk/text.h"
#include "platform/number.h"
#include "platform/text.h"

namespace velmora::awk {
namespace {

constexpr std::size_t kMaxLiteral = 398;

struct Spelling {
  std::string_view text;
  int token;
  YYSTYPE value = {};
};

// An entry of three characters needs its first two as an entry as well, because scan_operator()
// adds one character at a time: `**=` is reached through `**`. A single character such as `+`
// needs no entry and stands for itself.
constexpr Spelling kOperators[] = {
    {"&&", AND},
    {"||", BOR},
    {"!", NOT},
    {"~", MATCHOP, {.op = Op::Match}},
    {"!~", MATCHOP, {.op = Op::NotMatch}},
    {"!=", NE},
    {"==", EQ},
    {"<", LT},
    {"<=", LE},
    {">", GT},
    {">=", GE},
    {">>", APPEND},
    {"++", INCR},
    {"--", DECR},
    {"^", POWER},
    {"**", POWER},
    {"=", ASGNOP, {.op = Op::Assign}},
    {"+=", ASGNOP, {.op = Op::AddEq}},
    {"-=", ASGNOP, {.op = Op::SubEq}},
    {"*=", ASGNOP, {.op = Op::MultEq}},
    {"/=", ASGNOP, {.op = Op::DivEq}},
    {"%=", ASGNOP, {.op = Op::ModEq}},
    {"^=", ASGNOP, {.op = Op::PowEq}},
    {"**=", ASGNOP, {.op = Op::PowEq}},
};

constexpr Spelling kKeywords[] = {
    {"BEGIN", XBEGIN},
    {"END", XEND},
    {"NF", VARNF},
    {"break", BREAK},
    {"close", CLOSE},
    {"continue", CONTINUE},
    {"delete", DELETE},
    {"do", DO},
    {"else", ELSE},
    {"exit", EXIT},
    {"for", FOR},
    {"func", FUNC},
    {"function", FUNC},
    {"getline", GETLINE},
    {"if", IF},
    {"in", IN},
    {"index", INDEX},
    {"match", MATCHFCN},
    {"next", NEXT},
    {"return", RETURN},
    {"split", SPLIT},
    {"sprintf", SPRINTF},
    {"substr", SUBSTR},
    {"while", WHILE},
    {"print", PRINT, {.op = Op::Print}},
    {"printf", PRINTF, {.op = Op::Printf}},
    {"sub", SUB, {.op = Op::Sub}},
    {"gsub", GSUB, {.op = Op::Gsub}},
    {"atan2", BLTIN, {.function = Builtin::Atan2}},
    {"cos", BLTIN, {.function = Builtin::Cos}},
    {"exp", BLTIN, {.function = Builtin::Exp}},
    {"int", BLTIN, {.function = Builtin::Int}},
    {"length", BLTIN, {.function = Builtin::Length}},
    {"log", BLTIN, {.function = Builtin::Log}},
    {"rand", BLTIN, {.function = Builtin::Rand}},
    {"sin", BLTIN, {.function = Builtin::Sin}},
    {"sqrt", BLTIN, {.function = Builtin::Sqrt}},
    {"srand", BLTIN, {.function = Builtin::Srand}},
    {"system", BLTIN, {.function = Builtin::System}},
    {"tolower", BLTIN, {.function = Builtin::Tolower}},
    {"toupper", BLTIN, {.function = Builtin::Toupper}},
};

const Spelling* find_spelling(std::span<const Spelling> table, std::string_view text) {
  const auto found = std::ranges::find(table, text, &Spelling::text);
  return found == table.end() ? nullptr : &*found;
}

// The text itself does not count: `>` begins `>=`, but nothing longer begins with `>=`.
bool begins_longer_operator(std::string_view text) {
  return std::ranges::any_of(kOperators, [text](const Spelling& entry) {
    return entry.text.size() > text.size() && entry.text.starts_with(text);
  });
}

auto one_of(std::string_view characters) {
  return [characters](char c) { return is_one_of(c, characters); };
}

// The value of a digit in a base of up to 16; the base or more for any other character.
unsigned digit_value(char c) { return parse_integer<unsigned>({&c, 1}, 16).value_or(16); }

}  // namespace

char Scanner::take() {
  text_ += source_.lex_getc();
  return text_.back();
}

// The character stays in the source's ring just past its end, where quote_context() can tell that
// it was looked at.
char Scanner::peek() {
  const char c = source_.lex_getc();
  source_.lex_ungetc(c);
  return c;
}

bool Scanner::take_if(auto wanted) {
  if (!wanted(peek())) return false;
  take();
  return true;
}

// The length is tested before each further character and once after the last, so a token of 199
// characters passes and one of 200 throws.
void Scanner::take_all(auto wanted) {
  do {
    if (text_.size() >= TokenTooLong::kLimit) throw TokenTooLong{};
  } while (take_if(wanted));
}

// The dropped tail is read again as program text: `1e+x` gives the number `1`, then `e`, `+` and
// `x`.
void Scanner::give_back_to(std::size_t length) {
  source_.lex_unget_str(std::string_view(text_).substr(length));
  text_.resize(length);
}

// The loop waits for a token to be present, whatever its value, so the 0 of the end stops it too.
int Scanner::yylex(YYSTYPE& token_value) {
  Token token;
  while (!token) token = scan();
  token_value = value_;
  // No text is left of the end, nor of a '$' whose operand was given back.
  if (debug_level != 0 && *token != YYEOF && !text_.empty()) {
    trace("lex %s [%s]\n", token_name(*token), text_);
  }
  return *token;
}

Scanner::Token Scanner::scan() {
  // A special condition holds for one scan only; the exchange puts Normal back before the routine
  // runs.
  switch (std::exchange(condition_, Condition::Normal)) {
    case Condition::ClosePending: return '}';
    case Condition::InRegex: return scan_regex();
    case Condition::Normal: break;
  }
  return scan_normal();
}

Scanner::Token Scanner::scan_normal() {
  text_.clear();
  const char c = take();
  if (is_name_start(c)) return scan_word();
  if (is_digit(c) || (c == '.' && is_digit(peek()))) return scan_number();
  // Brackets inside strings, regular expressions and comments are read elsewhere and do not reach
  // this count.
  if (!source_.nesting.brace_count(c)) diagnostics_.syntax_error(":91:Extra %c", c);

  switch (c) {
    case '\n': ++source_.source_line; return NL;
    case '"': return scan_string();
    case '$': return scan_dollar();
    case '}':  // the last statement of a block needs no terminator of its own
      condition_ = Condition::ClosePending;
      return ';';
    // Blanks are dropped as they are read, so a run of them has no length limit, unlike a comment.
    case ' ':
    case '\t':
      while (take_if(one_of(" \t"))) text_.clear();
      return std::nullopt;
    case '#': take_all([](char next) { return next != '\n' && next != '\0'; }); return std::nullopt;
    case '\\':
      if (!take_if(one_of("\n"))) return c;
      ++source_.source_line;
      return std::nullopt;
    default: return scan_operator();
  }
}

Scanner::Token Scanner::scan_operator() {
  // The lengthened text must be an operator itself. After `!` the next character may be `=` or
  // `~`; after `>=` it is not even looked at.
  const auto extends = [this](char c) { return find_spelling(kOperators, text_ + c) != nullptr; };
  while (begins_longer_operator(text_) && take_if(extends)) continue;
  const Spelling* const found = find_spelling(kOperators, text_);
  // The NUL at the end of the text comes this way too and gives 0, the end token.
  if (found == nullptr) return static_cast<unsigned char>(text_.front());
  value_ = found->value;
  return found->token;
}

Scanner::Token Scanner::scan_dollar() {
  if (take_if(is_digit)) {
    take_all(is_digit);
    value_.cell = &record_.fld_cell(leading_integer(text_.substr(1)));
    return FIELD;
  }
  if (!take_if(is_name_start)) return INDIRECT;
  take_all(is_name_part);

  const std::string name = text_.substr(1);
  // In these cases there is no plain variable cell to hand over: a call or an element has to be
  // evaluated, and a parameter is known by its index. The name is given back, to be scanned after
  // INDIRECT. `$NF` is read on as `$(NF)`.
  if (name == "NF" || one_of("([")(peek()) || builder_.param_index(name)) {
    source_.lex_unget_str(name == "NF" ? "(NF)" : name);
    text_.clear();
    return INDIRECT;
  }
  value_.cell = &variables_.enter(name);
  return IVAR;
}

Scanner::Token Scanner::scan_number() {
  take_all(is_digit);
  // A number that began with a point takes no second one, so `.5.` ends before the last point.
  if (text_.front() != '.' && take_if(one_of("."))) take_all(is_digit);
  const std::size_t mantissa = text_.size();
  if (take_if(one_of("eE"))) {
    take_if(one_of("+-"));
    if (take_if(is_digit)) {
      take_all(is_digit);
    } else {
      give_back_to(mantissa);
    }
  }
  // The spelling is the key, so `100` and `1e2` have separate cells, each with its own text.
  value_.cell = &variables_.enter(text_, text_, T_NUM | T_CONST, decimal_prefix(text_));
  return NUMBER;
}

Scanner::Token Scanner::scan_word() {
  take_all(is_name_part);
  // Keywords are tried first, so a parameter spelled like one is not found here.
  if (const Spelling* const keyword = find_spelling(kKeywords, text_)) {
    if (keyword->token == FUNC && builder_.in_function()) {
      diagnostics_.syntax_error(":92:Illegal nested function");
    } else if (keyword->token == RETURN && !builder_.in_function()) {
      diagnostics_.syntax_error(":93:Return not in function");
    }
    value_ = keyword->value;
    if (keyword->token == VARNF) value_.cell = &variables_.enter(text_);
    return keyword->token;
  }

  // The parenthesis must follow at once: `f(x)` gives CALL, while `f (x)` gives VAR or ARG.
  const bool called = peek() == '(';
  if (const std::optional<std::size_t> index = builder_.param_index(text_); index && !called) {
    value_.index = *index;
    return ARG;
  }
  value_.cell = &variables_.enter(text_);
  return called ? CALL : VAR;
}

// What follows a literal that is given up is read as program text.
bool Scanner::literal_fits(std::string_view literal) {
  if (literal.size() <= kMaxLiteral) return true;
  diagnostics_.syntax_error(":90:String/reg expr %.10s ... too long", before_nul(literal));
  return false;
}

Scanner::Token Scanner::scan_string() {
  std::string literal;
  for (char c = source_.lex_getc(); c != '"'; c = source_.lex_getc()) {
    if (c == '\0') return YYEOF;
    if (c == '\n') {
      diagnostics_.syntax_error(kNewlineInString, before_nul(literal));
      ++source_.source_line;
      return std::nullopt;
    }
    literal += c == '\\' ? string_escape() : c;
    if (!literal_fits(literal)) return std::nullopt;
  }
  // With the blank, no string shares its cell with a variable or a number.
  const std::string text(before_nul(literal));
  // The string "10" is entered under `10` and a blank, the number under `10` alone.
  value_.cell = &variables_.enter(text + ' ', text, T_STR | T_CONST);
  return STRING;
}

char Scanner::string_escape() {
  // Octal takes at most three digits: `\1012` is the character 65 and then `2`. Hexadecimal takes
  // all that follow, and the cast keeps the low byte: `\x141` gives 0x41.
  const auto take_code = [this](unsigned base, std::size_t most_digits) {
    unsigned code = 0;
    for (; most_digits > 0 && digit_value(peek()) < base; --most_digits) {
      code = code * base + digit_value(source_.lex_getc());
    }
    return static_cast<char>(code);
  };
  const char c = peek();
  // Left unread, so that the loop in scan_string() meets the newline or NUL next and ends the
  // string there.
  if (c == '\n' || c == '\0') return '\\';
  if (digit_value(c) < 8) return take_code(8, 3);
  source_.lex_getc();
  if (c == 'x' && digit_value(peek()) < 16) return take_code(16, SIZE_MAX);
  // The letters and their control characters stand in the same order in both strings. Any other
  // character stands for itself, so `\"` puts a quote in the string without ending it.
  const std::size_t control = std::string_view("ntfrbva").find(c);
  return control == std::string_view::npos ? c : "\n\t\f\r\b\v\a"[control];
}

Scanner::Token Scanner::scan_regex() {
  // A list element does not move when others are added, so the pointer put in `value_.text` stays
  // good.
  std::string& literal = regex_texts_.emplace_front();
  for (char c = source_.lex_getc(); c != '/'; c = source_.lex_getc()) {
    if (c == '\0') return YYEOF;
    if (c == '\n') {
      diagnostics_.syntax_error(":94:Newline in regular expression %.10s ...", literal);
      ++source_.source_line;
      return std::nullopt;
    }
    literal += c;
    // Both characters are kept, for the pattern compiler to interpret; taking them together keeps
    // `\/` from ending the expression.
    if (c == '\\' && peek() != '\n' && peek() != '\0') literal += source_.lex_getc();
    if (!literal_fits(literal)) return std::nullopt;
  }
  // Given back for the next token to begin with.
  source_.lex_ungetc('/');
  value_.text = literal.c_str();
  return REGEXPR;
}

}  // namespace velmora::awk
