/*
 * Runs sort over tables of options and lines, where the lines stand in the order they must come
 * out. Each table goes through expect_orderings, which feeds every row to the program twice, once
 * reversed and once already sorted, and expects the same output both times. The order of the input
 * therefore cannot decide a tie: lines with equal keys need a fixed order too.
 */
#include <algorithm>

#include "tests/support/cases.h"
#include "tests/support/locales.h"

namespace velmora::test {
namespace {

using namespace std::string_literals;

struct Ordering {
  std::vector<std::string> options;
  std::vector<std::string> lines;  // as they must come out
};

// Ends each line with a newline, so an empty string becomes an empty line: "b" and "" give
// "b\n\n".
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Gives the lines forwards and backwards.
void expect_orderings(const std::vector<Ordering>& orderings,
                      const std::vector<std::string>& env = {}) {
  // Copies each row, since argv and lines are changed below. The expected text must be joined
  // before lines is reversed.
  for (auto [argv, lines] : orderings) {
    argv.insert(argv.begin(), "sort");
    const std::string sorted = joined(lines);
    std::ranges::reverse(lines);
    expect_cases({{.argv = argv, .env = env, .in = joined(lines), .out = sorted},
                  {.argv = argv, .env = env, .in = sorted, .out = sorted}});
  }
}

// The s suffix keeps NUL bytes, at which a plain literal would end. "\xe9" comes last, so bytes
// compare as unsigned.
TEST(SortKeys, CompareText) {
  expect_orderings({
      {{}, {"", "\0"s, "\0a"s, "\t", "B", "a", "a\0"s, "a\1", "abcdefgh", "abcdefghi", "\xe9"}},
      {{"-r"}, {"b", "abcdefghj", "abcdefghi", "a", ""}},
      {{"-f"}, {"A", "a", "aaaaaaaa", "aaaaaaaaa", "AAAAAAAAB", "B", "_"}},
      {{"-d"}, {"-", "a\tz", "a z", "a-b", "ab", "-c"}},
      {{"-i"}, {"a", "\1b", "\tc", "\xe9y", "z"}},
      {{"-id"}, {"a", "-b"}},
      {{"-b"}, {" b", "a"}},
  });
}

// 200 nines overflow any built-in integer type, so numbers must be compared without converting
// them to one.
TEST(SortKeys, CompareNumbers) {
  const std::string large = repeated("9", 200);
  expect_orderings({
      {{"-n"}, {"-10", "-5", "-.51", "-.5", "+7", "-0", "0", "x", ".05", "3", "\t 4", "10"}},
      {{"-n"}, {"007", "7", "7.0", "7e9", "07.01"}},
      {{"-n"},
       {"-1" + large, "-" + large, "-1234567890123457", "-1234567890123456", "1.0000000000000001",
        "01.0000000000000002", "9999999999999999", large, "1" + large}},
      {{"-nr"}, {"10", "9", "1.50", "1.5", "-1"}},
      {{"+0n", "-0.2"}, {"9", "1099", "11"}},
  });
  // The output is not a reordering of the input, so this cannot be an Ordering. An empty line
  // equals -0 and 01.5 equals 1.50; the later of each pair stays.
  expect_cases({{.argv = {"sort", "-nu"}, .in = "1.50\n-0\n01.5\n\n", .out = "\n01.5\n"}});
}

TEST(SortKeys, CompareMonths) {
  expect_orderings({
      {{"-M"}, {" dec", "ja", "xyz", "JANUARY", "feb", "Dec"}},
      {{"+1Mr"}, {"a  dec", "c feb", "b"}},
  });
}

// Fields count from 0, and a key stops before its second position: with +1 -2, "w a z" is compared
// by " a" alone. A line without the field has an empty key and comes first.
TEST(SortKeys, FindFields) {
  expect_orderings({
      {{"+1", "-2"}, {"z", "y  b", "w a z", "x a a"}},
      {{"+1b", "-2"}, {"z", "x a", "w  b"}},
      {{"+0.2"}, {"z", "yya", "xxb"}},
      {{"+1.1b", "-1.3"}, {"b xaz", "c xaa", "a xb"}},
      {{"+0", "-.1", "+1n"}, {"az 9", "aa 10", "b 1"}},
      {{"+2", "-1", "+99999999999999999999"}, {"a b z", "b b a"}},
      {{"-t:", "+2n", "-3"}, {"z", "c::9:9", "b:x:10:1"}},
      {{"-t:", "+1", "-2"}, {"c::z", "b:a:z", "a:a-:a"}},
      {{"-t:", "+1", "-2b"}, {"b:a-:", "a:a:"}},
      {{"-t", "+1"}, {"b:z a", "a:a b"}},
  });
}

// In the second row the key has its own n and so ignores -r, which still reverses the tie: "c 9"
// precedes "b 9".
TEST(SortKeys, TakeGlobalFlagsOnlyIfTheyHaveNone) {
  expect_orderings({
      {{"-rn", "+1"}, {"a 10", "c 9", "b 9"}},
      {{"-r", "+1n"}, {"c 9", "b 9", "a 10"}},
      {{"-b", "+1"}, {"b a", "a  b"}},
      {{"+1", "-r"}, {"a b", "b b", "c a"}},
      {{"+r"}, {"a", "b"}},
  });
}

TEST(SortKeys, StepOverMultibyteCharacters) {
  const std::string a = "\xa4\xa2", b = "\xa4\xa4", set2 = "\x8e\xb1", set3 = "\x8f\xb0";
  // In the first line the bytes of a also occur across b and the character after it, which is no
  // separator. In the second row +0.2 passes set3 + "\xa1", a, set2 + "x" and "xx" alike, leaving
  // 1, 2, 3 and 4.
  expect_orderings(
      {
          {{"-t" + a, "+1"}, {b + "\xa2\xa4z" + a + "1", "x" + a + "2"}},
          {{"+0.2"}, {set3 + "\xa1" + "1", a + "2", set2 + "x3", "xx4"}},
          {{"+0.1"}, {"\xb0\xa1", set3 + "\xa2", "\xa1\xa3"}},
      },
      euc_locale());
  expect_orderings({{{"-té", "+1"}, {"èzé1", "aé2"}}, {{"+0.1"}, {"語1", "é2", "a3"}}},
                   utf8_locale());
}

}  // namespace
}  // namespace velmora::test
