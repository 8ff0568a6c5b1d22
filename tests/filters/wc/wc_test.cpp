/*
 * Runs `wc` on two small files and on special inputs, and compares whole output lines, including
 * the padding and the blanks around names. Both tables start from the same `kFiles`.
 */
#include "tests/support/cases.h"

namespace velmora::test {
namespace {

const std::vector<File> kFiles = {{"a", "one two\n\tthree\n"}, {"b", "four"}};

TEST(Wc, Counts) {
  // Counts appear in the order of the option letters, repeats included, and a bare `-` selects
  // none. Form feed, vertical tab and carriage return do not split a word, and \1 or \xe9 alone
  // does not start one: "a\fb\v\rc" and "\1!" make two.
  expect_cases(
      {
          {.argv = {"wc"}, .out = "      0       0       0 \n"},
          {.argv = {"wc", "a", "b"},
           .out = "      2       3      15  a\n"
                  "      0       1       4  b\n"
                  "      2       4      19  total\n"},
          {.argv = {"wc", "-cll", "a"}, .out = "     15       2       2  a\n"},
          {.argv = {"wc", "-", "a"}, .out = " a\n"},
          {.name = "bytes that neither begin nor end a word",
           .argv = {"wc", "-w"},
           .in = "a\fb\v\rc \1 \xe9 \1!",
           .out = "      2 \n"},
          {.name = "words across blocks",
           .argv = {"wc", "big"},
           .files = {{"big", repeated("abcdef\n", 100'000) + repeated("\n", 1000)}},
           .out = " 101000  100000  701000  big\n"},
      },
      kFiles);
}

TEST(Wc, ReportsTrouble) {
  // Counts are printed letter by letter, so the 2 for `l` is out before `x` is refused. A second
  // option word is taken as a file name, and with two names a total follows even if one cannot be
  // opened.
  expect_cases(
      {
          {.argv = {"wc", "-lxw", "a"},
           .out = "      2 ",
           .err = "QV:wc: ERROR: Incorrect usage\nQV:wc: TO FIX: Usage: wc [-clw] [name ...]\n",
           .status = 2},
          {.name = "only one option word",
           .argv = {"wc", "-l", "-w", "a"},
           .out = "      2  a\n      2  total\n",
           .err = "QV:wc: ERROR:  cannot open -w\n",
           .status = 2},
          {.argv = {"wc", "-c", "."},
           .out = "      0  .\n",
           .err = "QV:wc: ERROR: Read error in .: Is a directory\n",
           .status = 2},
          {.argv = {"wc", "a"},
           .out_file = "/dev/full",
           .err = "QV:wc: ERROR: Write error: No space left on device\n",
           .status = 2},
      },
      kFiles);
}

}  // namespace
}  // namespace velmora::test
