/*
 * Runs `tr` in a single-byte mode and in a multibyte mode under an EUC locale. Behaviour common to
 * both goes through one helper that runs the same table twice; limits and whole characters have
 * tables of their own. Strings with NUL bytes carry the `s` suffix, since a plain literal would
 * end at the first NUL when converted.
 */
#include "tests/support/cases.h"
#include "tests/support/locales.h"

namespace velmora::test {
namespace {

using namespace std::string_literals;

const std::string kBadString = "QV:tr: ERROR: Bad string\n";

// Characters of the three supplementary code sets; the first three are neighbours.
const std::string kA = "\xa4\xa2", kB = "\xa4\xa3", kC = "\xa4\xa4";
// The bytes 8e and 8f introduce code sets 2 and 3, so these characters take two and three bytes.
const std::string kSet2 = "\x8e\xb1", kSet3 = "\x8f\xb0\xa1";

void expect_in_euc_locale(std::vector<Case> cases) {
  // This replaces the environment of the case, so a case with its own `env` does not belong here.
  // The vector is taken by value to leave the caller's table unchanged.
  for (Case& test : cases) test.env = euc_locale();
  expect_cases(cases);
}

void expect_in_both_modes(const std::vector<Case>& cases) {
  expect_cases(cases);
  // Declared after the first run, the trace marks failures of the second run alone.
  SCOPED_TRACE("multibyte");
  expect_in_euc_locale(cases);
}

TEST(Tr, TranslatesDeletesAndSqueezes) {
  // NUL bytes are dropped, so the a's on both sides of one merge into a single run. Of two
  // mappings for one character the last wins. A complement counts up from \1: with \2 left out, \1
  // becomes x, \3 becomes y and \4 has no partner.
  expect_in_both_modes({
      {.argv = {"tr"}, .in = "a\0b"s, .out = "ab"},
      {.argv = {"tr", "abc", "xy", "ignored"}, .in = "abcd", .out = "xycd"},
      {.argv = {"tr", "aa", "xy"}, .in = "a", .out = "y"},
      {.argv = {"tr", "-", "_"}, .in = "a-", .out = "a_"},
      {.argv = {"tr", "-qd", "a"}, .in = "banana", .out = "bnn"},
      {.argv = {"tr", "-s", "abc"}, .in = "aa\0abbdd"s, .out = "abdd"},
      {.argv = {"tr", "-s", "ab", "xxy"}, .in = "abxyyzz", .out = "xyzz"},
      {.argv = {"tr", "-ds", "a", "b"}, .in = "babcc", .out = "bcc"},
      {.argv = {"tr", "-cd", "[b-d]ac"}, .in = "abe\n\xff\0d"s, .out = "abd"},
      {.argv = {"tr", "-c", "\\2", "xy"}, .in = "\1\2\3\4", .out = "x\2y\4"},
      {.argv = {"tr", "-cs", "[a-z]", "[\\012*]"}, .in = "one, two", .out = "one\ntwo"},
      {.name = "a run over many blocks",
       .argv = {"tr", "-s", "a"},
       .in = repeated("a", 300'000),
       .out = "a"},
  });
}

TEST(Tr, ReadsItsStrings) {
  // A repeat count with a leading zero is octal: `[x*010]` is eight x's, so h gives x, i gives y
  // and j stays. An escape takes at most three digits and keeps eight bits: `\1011` is A and 1,
  // and `\502` is 322 - 256 = 66, a B. `\0` ends the string, so the lone `[` after it is no error.
  expect_in_both_modes({
      {.argv = {"tr", "[a-z]", "[A-Z]"}, .in = "az[]", .out = "AZ[]"},
      {.argv = {"tr", "a-z", "123"}, .in = "ab-z", .out = "1b23"},
      {.argv = {"tr", "[a-j]", "[x*010]y"}, .in = "hij", .out = "xyj"},
      {.argv = {"tr", "[a*2]b", "[x-z]"}, .in = "ab", .out = "yz"},
      {.argv = {"tr", "ab", "[x*99999999999999999999]"}, .in = "ab", .out = "xx"},
      {.argv = {"tr", "\\n\\[\\1011\\502\\\\", "[1-6]"}, .in = "n[A1B\\\n", .out = "123456\n"},
      {.argv = {"tr", "-d", "a\\0b["}, .in = "ab", .out = "b"},
      {.argv = {"tr", "-d", "a\\"}, .in = "a\\", .out = "\\"},
  });
  for (const char* bad : {"[z-a]", "[ab]", "[", "[a-z", "[a*2", "[a*08]", "[\\0-a]"}) {
    expect_in_both_modes({{.argv = {"tr", "a", bad}, .err = kBadString, .status = 1}});
  }
}

TEST(Tr, HasTheLimitsOfItsMode) {
  // An oversized repeat is cut so that b is still translated, while c is out of reach. The UTF-8
  // case replaces one byte of the two in é, as this mode works on bytes.
  expect_cases({
      {.argv = {"tr", "[a*999]bc", "[x*]"}, .in = "bc", .out = "xc"},
      {.argv = {"tr", "-d", repeated("a", 257)}, .in = "ab", .out = "b"},
      {.argv = {"tr", "\\303", "x"}, .env = utf8_locale(), .in = "é", .out = "x\xa9"},
  });
  expect_in_euc_locale({
      {.argv = {"tr", "[a*9999]bc", "[x*0]"}, .in = "bc", .out = "xc"},
      {.argv = {"tr", "-d", repeated("a", 256)}, .in = "ab", .out = "b"},
      {.argv = {"tr", "-d", repeated("a", 257)}, .err = kBadString, .status = 1},
  });
}

TEST(Tr, WorksOnWholeEucCharacters) {
  // The complement case tests the edges of each group: 1 to 127 without a are 126 single bytes,
  // then come code sets 2, 1 and 3. Blocks whose size is no multiple of three cut through the
  // three-byte characters of the last case.
  expect_in_euc_locale({
      {.argv = {"tr", "[" + kA + "-" + kC + "]x", "1" + kSet3 + kSet2 + "\\244\\242"},
       .in = kA + kB + kC + "x",
       .out = "1" + kSet3 + kSet2 + kA},
      {.name = "ends in two code sets",
       .argv = {"tr", "-d", "[" + kA + "-b]"},
       .in = kA + kB + "abc",
       .out = kB + "ac"},
      {.argv = {"tr", "-s", kA + kB, "x"}, .in = kA + kB + kB + kC + kC, .out = "x" + kB + kC + kC},
      {.name = "the order of a complement",
       .argv = {"tr", "-c", "a", "[0*126][2*127][1*16383][3*16383]"},
       .in = "a\x7f" + kA + "\xff\xff\x8e\xff" + kSet3,
       .out = "a01123"},
      {.name = "damaged text", .argv = {"tr", "a", "b"}, .in = "\xa4\na\x8f", .out = "\xa4\nb\x8f"},
      {.name = "characters across blocks",
       .argv = {"tr", kSet3, "x"},
       .files = {{"in", repeated(kSet3, 100'000)}},
       .in_file = "in",
       .out = repeated("x", 100'000)},
  });
}

TEST(Tr, ReportsFailedTransfers) {
  // /dev/zero would not do as endless input: its NUL bytes are dropped, so no write would ever
  // fail.
  expect_in_both_modes({
      {.argv = {"tr"},
       .in_file = ".",
       .err = "QV:tr: ERROR: Read error in stdin: Is a directory\n",
       .status = 1},
      {.argv = {"tr"},
       .in_file = "/dev/urandom",
       .out_file = "/dev/full",
       .err = "QV:tr: ERROR: Write error: No space left on device\n",
       .status = 1},
  });
}

TEST(Tr, PassesDataOnAsItArrives) {
  Process tr({.argv = {"tr", "a", "b"}});
  tr.send("aa");
  // The output is awaited before finish(), so it must come while tr could still get more input.
  tr.expect("bb");
  EXPECT_EQ(tr.finish().status, 0);
}

}  // namespace
}  // namespace velmora::test
