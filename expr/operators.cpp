/*
 * Computes one operator at a time on two strings. Comparisons and arithmetic first test their
 * operands with numeric, which goes through the same ematch and the same saved_ as the : operator,
 * so the order of calls decides what an empty pattern means. Comparisons take numbers of any
 * length, while arithmetic works in 64 bits and cuts its result to 32.
 */
#include "expr/operators.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <utility>

#include "platform/command.h"
#include "platform/number.h"

namespace velmora::expr {
namespace {

constexpr std::string_view kTooManyGroups = ":236:Too many `\\(' s\n";

// The empty string and a lone minus sign pass, and count as 0.
constexpr std::string_view kNumberPattern = "-\\{0,1\\}[0-9]*$";

constexpr std::size_t kMaxGroupLength = 511;

// A number of any length, for comparing.
struct Number {
  // Expects a text that numeric accepts. -007 becomes a negative 7, while 00, -0 and a lone minus
  // sign leave no digits and so compare as equal.
  explicit Number(std::string_view text)
      : digits(text.substr(std::min(text.find_first_not_of("-0"), text.size()))),
        negative(text.starts_with('-') && !digits.empty()) {}

  std::strong_ordering compare(const Number& other) const {
    if (negative != other.negative) return other.negative <=> negative;
    // The longer number is the larger, and equal lengths compare digit by digit. Below zero the
    // order turns round: -12 is less than -7.
    const std::pair mine(digits.size(), digits);
    const std::pair theirs(other.digits.size(), other.digits);
    return negative ? theirs <=> mine : mine <=> theirs;
  }

  std::string_view digits;  // without leading zeros
  bool negative;
};

std::uint64_t divide(Operation operation, std::uint64_t a, std::uint64_t b) {
  const auto dividend = static_cast<std::int64_t>(a);
  const auto divisor = static_cast<std::int64_t>(b);
  const bool quotient = operation == Operation::Divide;
  if (divisor == 0) fail(kTrouble, ":234:Division by zero\n");
  if (divisor == -1) return quotient ? -a : 0;  // the processor would trap on the lowest number
  // The quotient is rounded towards zero: -7 / 2 gives -3, and the remainder is -1.
  return static_cast<std::uint64_t>(quotient ? dividend / divisor : dividend % divisor);
}

// Only the low 32 bits count: 2147483647 + 1 gives -2147483648.
std::string ltoa(std::uint64_t bits) { return std::to_string(static_cast<std::int32_t>(bits)); }

// The result is an operand, not a truth value: abc & 5 gives abc. If neither side of | is true it
// is 0, even for two empty strings.
std::string conj(Operation operation, const std::string& a, const std::string& b) {
  if (operation == Operation::And) return is_true(a) && is_true(b) ? a : "0";
  if (is_true(a)) return a;
  return is_true(b) ? b : "0";
}

}  // namespace

std::string Calculator::apply(Operation operation, const std::string& a, const std::string& b) {
  using enum Operation;
  switch (operation) {
    case Or:
    case And: return conj(operation, a, b);
    case Add:
    case Subtract:
    case Multiply:
    case Divide:
    case Remainder: return arith(operation, a, b);
    case Match: return match(a, b);
    default: return rel(operation, a, b) ? "1" : "0";
  }
}

bool Calculator::rel(Operation operation, std::string_view a, std::string_view b) {
  // One operand that is no number makes both of them text: 10 is greater than 9 but less than 9a.
  const auto order = numeric(a) && numeric(b) ? Number(a).compare(Number(b)) : a <=> b;
  switch (operation) {
    case Operation::Less: return std::is_lt(order);
    case Operation::Greater: return std::is_gt(order);
    case Operation::GreaterOrEqual: return std::is_gteq(order);
    case Operation::LessOrEqual: return std::is_lteq(order);
    case Operation::NotEqual: return std::is_neq(order);
    default: return std::is_eq(order);
  }
}

std::string Calculator::arith(Operation operation, std::string_view a, std::string_view b) {
  if (!numeric(a) || !numeric(b)) fail(kTrouble, ":235:Non-numeric argument\n");
  // Unsigned, so that sums and products wrap round.
  const auto left = static_cast<std::uint64_t>(leading_integer(a));
  const auto right = static_cast<std::uint64_t>(leading_integer(b));
  switch (operation) {
    case Operation::Add: return ltoa(left + right);
    case Operation::Subtract: return ltoa(left - right);
    case Operation::Multiply: return ltoa(left * right);
    default: return ltoa(divide(operation, left, right));
  }
}

std::string Calculator::match(std::string_view subject, std::string_view pattern) {
  Match found;
  const bool matched = ematch(subject, pattern, found);
  // The count of groups is that of the pattern ematch has just compiled. Without a group abcd : ab
  // gives 2 and a failure 0; with one, a failure gives the empty string.
  if (saved_.nbra() == 0) return ltoa(matched ? found.loc2 : 0);
  if (!matched) return "";
  if (found.groups[0].size() > kMaxGroupLength) fail(kTrouble, ":237:string too long\n");
  return std::string(found.groups[0]);
}

// The pattern has no ^, so this relies on advance matching from the start of the value.
bool Calculator::numeric(std::string_view value) {
  Match found;
  return ematch(value, kNumberPattern, found);
}

bool Calculator::ematch(std::string_view subject, std::string_view pattern, Match& found) {
  const RegexError error = saved_.compile(pattern);
  if (error == RegexError::TooManyGroups) fail(kTrouble, kTooManyGroups);
  if (error != RegexError::None) fail(kTrouble, ":238:RE error\n");
  if (saved_.nbra() > 1) fail(kTrouble, kTooManyGroups);
  return saved_.advance(subject, found);
}

}  // namespace velmora::expr
