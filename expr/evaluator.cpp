/*
 * Evaluates an expression while reading it. The loop in run alternates between operand, which
 * takes the next string and stacks any parenthesis or match before it, and the token after that
 * string, whose priority decides which stacked operators the Calculator applies first. For 2 + 3 *
 * 4 both operators are stacked, and the end of the arguments then gives 12 and from that 14.
 */
#include "expr/evaluator.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "expr/operators.h"

namespace velmora::expr {
namespace {

enum class Token { String, Binary, Match, Open, Close, End };

struct Lexeme {
  std::string_view word;
  Token token;
  Operation operation = Operation::Match;
  int priority = 0;  // the higher, the tighter it binds
};

// An argument that equals one of these words is not taken as a string, so + cannot be an operand.
constexpr Lexeme kReservedWords[] = {
    {"(", Token::Open},
    {")", Token::Close},
    {"|", Token::Binary, Operation::Or, 1},
    {"&", Token::Binary, Operation::And, 2},
    {"=", Token::Binary, Operation::Equal, 3},
    {"==", Token::Binary, Operation::Equal, 3},
    {"<", Token::Binary, Operation::Less, 3},
    {">", Token::Binary, Operation::Greater, 3},
    {">=", Token::Binary, Operation::GreaterOrEqual, 3},
    {"<=", Token::Binary, Operation::LessOrEqual, 3},
    {"!=", Token::Binary, Operation::NotEqual, 3},
    {"+", Token::Binary, Operation::Add, 4},
    {"-", Token::Binary, Operation::Subtract, 4},
    {"*", Token::Binary, Operation::Multiply, 5},
    {"/", Token::Binary, Operation::Divide, 5},
    {"%", Token::Binary, Operation::Remainder, 5},
    {":", Token::Binary, Operation::Match, 6},
    {"match", Token::Match},
};

// Once it has its first operand, `match` is a `:` that binds tighter than anything.
constexpr Lexeme kMatchWithSubject = {"match", Token::Binary, Operation::Match, 7};

[[noreturn]] void syntax_error() { fail(kTrouble, ":233:Syntax error\n"); }

// What still waits for an operand lies on a stack of its own, so depth costs no call stack.
class Evaluator {
 public:
  explicit Evaluator(Arguments arguments) : rest_(arguments) {}

  std::string run() {
    std::string value = operand();
    for (;;) {
      const Lexeme next = yylex();
      // Equal priority applies too, so 10 - 4 - 3 gives 3. A closing parenthesis and the end have
      // priority 0, which clears the operators down to the nearest parenthesis or match that
      // waits.
      while (waits(Token::Binary) && waiting_.back().lexeme.priority >= next.priority) {
        // Both sides are already computed, so 1 | 1 / 0 still fails.
        value = calculator_.apply(waiting_.back().lexeme.operation, waiting_.back().left, value);
        waiting_.pop_back();
      }
      // This comes before any look at the kind of the next token: the pattern follows the subject,
      // a string or a parenthesis, with no operator between them.
      if (waits(Token::Match)) {
        waiting_.back() = {kMatchWithSubject, std::move(value)};
        value = operand();
      } else if (next.token == Token::Binary) {
        advance();
        waiting_.push_back({next, std::move(value)});
        value = operand();
      } else if (next.token == Token::Close && waits(Token::Open)) {
        advance();
        waiting_.pop_back();
      } else if (next.token == Token::End && waiting_.empty()) {
        // A parenthesis still open on the stack makes the end a syntax error.
        return value;
      } else {
        syntax_error();
      }
    }
  }

 private:
  struct Waiting {
    Lexeme lexeme;
    std::string left = {};
  };

  Lexeme yylex() const {
    if (rest_.empty()) return {{}, Token::End};
    const std::string_view word = rest_.front();
    const auto* reserved = std::ranges::find(kReservedWords, word, &Lexeme::word);
    return reserved == std::end(kReservedWords) ? Lexeme{word, Token::String} : *reserved;
  }

  // Callers have seen a token other than End, as an empty span has no first element to drop.
  void advance() { rest_ = rest_.subspan(1); }

  bool waits(Token token) const {
    return !waiting_.empty() && waiting_.back().lexeme.token == token;
  }

  // Reads up to and including the next string.
  std::string operand() {
    for (;;) {
      const Lexeme next = yylex();
      if (next.token != Token::String && next.token != Token::Open && next.token != Token::Match) {
        syntax_error();
      }
      advance();
      if (next.token == Token::String) return std::string(next.word);
      waiting_.push_back({next});
    }
  }

  Arguments rest_;
  std::vector<Waiting> waiting_;
  Calculator calculator_;
};

}  // namespace

std::string expres(Arguments arguments) { return Evaluator(arguments).run(); }

}  // namespace velmora::expr
