/*
 * Compares pairs of small files with cmp and checks the reported position, the octal listing of -l
 * and the status: 0 for equal, 1 for different or ended early, 2 for trouble. The tables share one
 * set of files, and further ones test the skip operands and the errors.
 */
#include "tests/support/cases.h"
#include "tests/support/messages.h"

namespace velmora::test {
namespace {

// The file named - holds ab, so a second hyphen read as that file matches the standard input given
// with it. The byte \xff checks that -l prints 377 and not a negative number.
const std::vector<File> kFiles = {
    {"abc", "abc"}, {"abd", "abd"}, {"long", "\xff\1cd"}, {"padded", "123456789abc"}, {"-", "ab"}};

std::string eof_on(const std::string& name) {
  return message_line("cmp", "INFO", "EOF on " + name);
}

TEST(Cmp, Compares) {
  const std::string lines = repeated("line\n", 100'000);
  expect_cases(
      {
          {.argv = {"cmp", "abc", "abc"}},
          {.argv = {"cmp", "abc", "abd"}, .out = "abc abd differ: char 3, line 1\n", .status = 1},
          {.argv = {"cmp", "-s", "abc", "abd"}, .status = 1},
          {.argv = {"cmp", "-l", "abc", "abd"}, .out = "     3 143 144\n", .status = 1},
          {.argv = {"cmp", "-l", "long", "abc"},
           .out = "     1 377 141\n     2   1 142\n",
           .err = eof_on("abc"),
           .status = 1},
          {.argv = {"cmp", "-", "abc"}, .in = "a", .err = eof_on("-"), .status = 1},
          {.argv = {"cmp", "-s", "-", "abc"}, .in = "a", .status = 1},
          {.name = "a second hyphen is a file", .argv = {"cmp", "-", "-"}, .in = "ab"},
          {.name = "reads of different sizes",
           .argv = {"cmp", "-", "big"},
           .files = {{"big", lines + "ab"}},
           .in = lines + "a\n",
           .out = "- big differ: char 500002, line 100001\n",
           .status = 1},
      },
      kFiles);
}

TEST(Cmp, Skips) {
  // A leading zero means octal, so 011 skips 9 bytes; 09x skips 9 as well, and -1 none. Positions
  // are counted after the skip, which makes the third byte char 2. The long number is 2 to the
  // 64th and must not wrap to 0. A skip past the end is reported even with -s.
  expect_cases(
      {
          {.argv = {"cmp", "padded", "abc", "011"}},
          {.argv = {"cmp", "abc", "padded", "-1", "09x"}},
          {.argv = {"cmp", "abc", "padded", "3", "12"}},
          {.argv = {"cmp", "abc", "abd", "1", "1"},
           .out = "abc abd differ: char 2, line 1\n",
           .status = 1},
          {.argv = {"cmp", "-s", "abc", "abd", "3", "4"}, .err = eof_on("abd"), .status = 1},
          {.argv = {"cmp", "abc", "abd", "18446744073709551616"},
           .err = eof_on("abc"),
           .status = 1},
      },
      kFiles);
}

TEST(Cmp, ReportsTrouble) {
  const std::string usage = "QV:cmp: TO FIX: Usage: cmp [-l|-s] [-|file1] file2 [skip1] [skip2]\n";
  const std::string incorrect = "QV:cmp: ERROR: Incorrect usage\n" + usage;
  // Wrong usage, files that cannot be read and failed output all give 2. The two devices never
  // end, so that case finishes only because the write fails.
  expect_cases(
      {
          {.argv = {"cmp", "abc"}, .err = incorrect, .status = 2},
          {.argv = {"cmp", "abc", "abc", "0", "0", "0"}, .err = incorrect, .status = 2},
          {.argv = {"cmp", "-ll", "abc", "abc"}, .err = incorrect, .status = 2},
          {.argv = {"cmp", "-xy"},
           .err = "QV:cmp: ERROR: Illegal option -- x\n" + usage,
           .status = 2},
          {.argv = {"cmp", "abc", "no"},
           .err = "QV:cmp: ERROR: Cannot open no: No such file or directory\n",
           .status = 2},
          {.argv = {"cmp", "-s", "no", "abc"}, .status = 2},
          {.argv = {"cmp", ".", "."},
           .err = "QV:cmp: ERROR: Read error in .: Is a directory\n",
           .status = 2},
          {.argv = {"cmp", "-l", "/dev/zero", "/dev/urandom"},
           .out_file = "/dev/full",
           .err = "QV:cmp: ERROR: Write error: No space left on device\n",
           .status = 2},
      },
      kFiles);
}

}  // namespace
}  // namespace velmora::test
