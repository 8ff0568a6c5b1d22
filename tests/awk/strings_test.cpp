/*
 * Runs tables of short awk programs on string functions, substitution and printf, and compares
 * what they print with the text written beside them. Two builders wrap a single call in a program
 * that makes its result visible, and each test hands its list of cases to expect_cases. Several
 * limits are pinned from both sides, with one case that just fits and one that is a byte too long.
 */
#include "tests/awk/programs.h"

namespace velmora::test {
namespace {

// The call must fill the array a and return the number of pieces. Brackets keep empty pieces
// visible: splitting "a:b\nc:" at ":" also splits at the newline and gives <a><b><c><>, while a
// count of 0 leaves s empty.
Case pieces(const std::string& call, const std::string& line) {
  return prints("n = " + call + R"(; for (i = 1; i <= n; i++) s = s "<" a[i] ">"; print s)", line);
}

// The call is printed before $0, so the line holds the number of replacements and then the record
// as they left it, as in "4 -a-b-c-".
Case replaces(const std::string& call, const std::string& subject, const std::string& line) {
  return filters("{ print " + call + ", $0 }", subject + "\n", line + "\n");
}

TEST(AwkStrings, PartsOfStrings) {
  expect_cases({
      prints(
          R"(s = "hello"; print substr(s, -5, 2), substr(s, 2), substr(s, 6), substr(s, 1.9, 2.9))",
          "he ello  he"),
      prints(R"(print substr("hello", 2, 1e30), substr("hello", 2, -1), length(12345))", "ello  5"),
      prints(R"(print index("abab", "ba"), index("a", "b"), index("a", ""), index("", ""))",
             "2 0 1 0"),
      prints(R"(print match("foobar", /o+/), RSTART, RLENGTH, match("a", "z"), RLENGTH)",
             "2 2 2 0 -1"),
      prints(R"(print toupper("a1\351", x++) tolower("B"), x + 0)", "A1\351b 0"),
      pieces(R"(split(" a b  c", a))", "<a><b><c>"),
      pieces(R"(split("a:b\nc:", a, ":"))", "<a><b><c><>"),
      pieces(R"(split("abc", a, ""))", "<abc>"),
      pieces(R"(split("a12b3", a, "[0-9]*"))", "<a><b><>"),
      pieces(R"(split("", a, /x/))", "<>"),
      pieces(R"(split("", a, "xx"))", ""),
      prints(R"(a["old"]; split("10 9", a); print (a[1] > a[2]), ("old" in a))", "1 0"),
  });
}

TEST(AwkStrings, Substitution) {
  expect_cases({
      replaces(R"(sub(/o/, "[&\\&\\q]"))", "foo", R"(1 f[o&\q]o)"),
      replaces(R"(sub(/$/, "!"))", "a", "1 a!"),
      replaces(R"(sub(/z/, "!"))", "a", "0 a"),
      replaces(R"(gsub(/x*/, "-"))", "abc", "4 -a-b-c-"),
      replaces(R"(gsub(/b*/, "-"))", "abc", "3 -a-c-"),
      replaces(R"(gsub(/c*/, "-"))", "abc", "3 -a-b-"),
      replaces(R"(gsub(/^a/, "x"))", "aaa", "1 xaa"),
      replaces(R"(gsub("o" "", " "), NF)", "fool", "2 2 f  l"),
      replaces(R"(gsub(/b/, "x", $2))", "b   bb", "2 b xx"),
      prints(R"(s = sprintf("%3070s", ""); sub(/$/, "a", s); print length(s))", "3071"),
      dies(R"(s = sprintf("%3070s", ""); sub(/$/, "ab", s))",
           "sub() result " + repeated(" ", 20) + " too big"),
      dies(R"(s = sprintf("%2000s", ""); gsub(/ /, "&&", s))",
           "gsub() result " + repeated(" ", 20) + " too big"),
  });
}

// Unknown conversions such as %z are copied out and take no argument, so the 1 goes to the %d
// after them. A result of 9215 characters fits, 9216 is refused.
TEST(AwkStrings, Formats) {
  const std::string blanks = repeated(" ", 40);
  expect_cases({
      prints(R"(printf "%d %s %5.2f|%-4s|%.1s %i%%\n", 3.9, 42, 3.14159, "ab", "xy", 7)",
             "3 42  3.14|ab  |x 7%"),
      prints(R"(printf "%*d|%*d|%.*f|%+05d\n", 3, 1, -3, 2, -1, 0.5, 4)", "  1|2  |0.500000|+0004"),
      prints(R"(printf "%x %#o %X %u %lx %G\n", 255, 8, 2^40, -1, -1, 1e-9)",
             "ff 010 10000000000 4294967295 ffffffff 1E-09"),
      prints(R"(printf "%d %d\n", 2^53, -2^40)", "9007199254740992 -1099511627776"),
      prints(R"(printf "%c%c%c%c|%3c|\n", 65, "hello", 0, "", "")", "Ah|  |"),
      prints(R"(printf "%z %n %d 100%", 1, x++; print x)", "%z %n 1 100%1"),
      prints(R"(printf "%1$s %ls %Lf %.99999999999s\n", "a", "b", 1, "c")", "%1$s b 1.000000 c"),
      prints(R"(print length(sprintf("%9215d", 1)))", "9215"),
      dies(R"(sprintf("%9216s", ""))", "sprintf string " + blanks + " ... too long"),
      dies(R"(printf "%99999999999d", 1)", "printf string " + blanks + " ... too long"),
      dies(R"(printf "%d %d", 1)", "Not enough args in printf(%d %d)"),
      dies(R"(printf "%" sprintf("%4000s", ""))",
           "Format item %" + repeated(" ", 19) + "... too long"),
  });
}

}  // namespace
}  // namespace velmora::test
