/*
 * Checks the values, exit statuses and messages of expr. Each test is a table: gives() and fails()
 * turn an expression written as one string into a Case, command() splits it into arguments, and
 * expect_cases() runs them. The status is part of each result, as it tells a true value from a
 * false one.
 */
#include <sstream>

#include "tests/support/cases.h"
#include "tests/support/locales.h"

namespace velmora::test {
namespace {

// Blanks part the words, and '' is an empty one.
std::vector<std::string> command(const std::string& expression) {
  std::vector<std::string> argv = {"expr"};
  std::istringstream words(expression);
  for (std::string word; words >> word;) argv.push_back(word == "''" ? "" : word);
  return argv;
}

Case gives(const std::string& expression, const std::string& value, int status = 0) {
  return {.name = expression.substr(0, 60),
          .argv = command(expression),
          .out = value + "\n",
          .status = status};
}

Case fails(const std::string& expression, const std::string& message) {
  return {.name = expression.substr(0, 60),
          .argv = command(expression),
          .err = "QV:expr: ERROR: " + message + "\n",
          .status = 2};
}

// The values show what binds tighter. In "2 * abc : ab" the match gives 2 first, hence 4. In "b &
// 3 = 1 + 2" the sum comes first, then the comparison, and & yields its left side. The 50,000
// nested parentheses must not exhaust the stack.
TEST(Expr, Grammar) {
  expect_cases({
      gives("-n", "-n"),
      gives("1 + 2 * 3", "7"),
      gives("8 - 3 - 2", "3"),
      gives("2 * ( 3 + 4 ) - 1", "13"),
      gives("a | 0 & 0", "a"),
      gives("b & 3 = 1 + 2", "b"),
      gives("2 * abc : ab", "4"),
      gives("match abc ab + 1", "3"),
      gives("abc : match ( 0 | x. ) x\\(.\\)", "1"),
      gives("match match abc \\(..\\) .*", "2"),
      gives(repeated("( ", 50'000) + "1" + repeated(" )", 50'000), "1"),
  });
  for (const char* expression : {"", "( )", ")", "1 +", "( 1", "1 )", "1 2", "+", "1 + * 2",
                                 "match a", "match a + b", "a match b c"}) {
    expect_cases({fails(expression, "Syntax error")});
  }
}

// A result that is empty or exactly "0" gives status 1. "00" and "-0" are other strings, so they
// count as true.
TEST(Expr, Truth) {
  expect_cases({
      gives("''", "", 1),
      gives("00", "00"),
      gives("-0", "-0"),
      gives("'' | 0", "0", 1),
      gives("0 | ''", "0", 1),
      gives("0 | b", "b"),
      gives("0 & x", "0", 1),
      gives("x & ''", "0", 1),
  });
}

// Results wrap to 32 bits: 65536 * 65536 is 2^32 and leaves 0. The operands are not cut first, or
// 10000000000 / 1000 could not give 10000000. The right side of | is worked out even when the left
// decides, so "1 | 5 % 0" fails.
TEST(Expr, Arithmetic) {
  expect_cases({
      gives("-7 / 2", "-3"),
      gives("-7 % 2", "-1"),
      gives("'' + 010", "10"),
      gives("-2147483648 - 1", "2147483647"),
      gives("65536 * 65536", "0", 1),
      gives("-2147483648 / -1", "-2147483648"),
      gives("-2147483648 % -1", "0", 1),
      gives("-9223372036854775808 / -1", "0", 1),
      gives("10000000000 / 1000", "10000000"),
      gives("5 % 18446744073709551616", "5"),
      fails("5 / 0", "Division by zero"),
      fails("1 | 5 % 0", "Division by zero"),
      fails("a + 1", "Non-numeric argument"),
      fails("1 + +1", "Non-numeric argument"),
  });
}

// Two integers are compared by value, so 10 < 9 is false; "9a" is none, so there the text decides.
// An empty string equals zero.
TEST(Expr, Comparisons) {
  expect_cases({
      gives("10 < 9", "0", 1),
      gives("10 < 9a", "1"),
      gives("-10 <= -9", "1"),
      gives("007 == 7", "1"),
      gives("-0 != ''", "0", 1),
      gives("b >= b", "1"),
      gives("é > z", "1"),
      gives("2000000000 > -2000000000", "1"),
      gives("100000000000000000000001 > 100000000000000000000000", "1"),
  });
}

// A match starts at the first character, so "abc : b" gives 0. In "( a : a* ) & ( aaa : '' ) = 3"
// the empty pattern stands for the a* before it and matches 3 characters. A group may hold 511
// bytes but not 512.
TEST(Expr, Matching) {
  expect_cases({
      gives("abc : a.", "2"),
      gives("abc : b", "0", 1),
      gives("abcd : a\\(..\\)", "bc"),
      gives("abcd : x\\(..\\)", "", 1),
      gives("( a : a* ) & ( aaa : '' ) = 3", "1"),
      gives("( 100 + 23 ) : ''", "3"),
      gives(repeated("x", 511) + " : \\(.*\\)", repeated("x", 511)),
      fails(repeated("x", 512) + " : \\(.*\\)", "string too long"),
      fails(R"(ab : \(a\)\(b\))", "Too many `\\(' s"),
      fails("a : [", "RE error"),
      fails("a : ''", "RE error"),
      {.name = "the length is in bytes",
       .argv = command("éa : ."),
       .env = utf8_locale(),
       .out = "2\n"},
  });
}

TEST(Expr, ReportsAFailedWrite) {
  // Every write to /dev/full fails for want of space, so the value 1 never gets out and only the
  // message and status remain.
  Case full = fails("1", "Write error: No space left on device");
  full.out_file = "/dev/full";
  expect_cases({full});
}

}  // namespace
}  // namespace velmora::test
