/*
 * Runs grep over files, pipes and a terminal and compares the selected lines, their prefixes and
 * the status: 0 for a match, 1 for none, 2 for trouble even when lines were printed. Small shared
 * files serve the tables, while generated input tests long lines and numbers across many blocks.
 * The final test talks to a running grep to see when its output appears.
 */
#include "tests/support/cases.h"
#include "tests/support/locales.h"

namespace velmora::test {
namespace {

const std::vector<File> kFiles = {{"a", "one\nTwo\nthree\n"}, {"b", "tree\n"}, {"empty", ""}};

TEST(Grep, SelectsLines) {
  // Repeating -v does not cancel it. A last line without a newline is printed without one. The
  // strings with a NUL need explicit lengths, since a C string would stop there. In UTF-8 é is two
  // bytes, yet a single dot matches it.
  expect_cases(
      {
          {.name = "one file", .argv = {"grep", "e$", "a"}, .out = "one\nthree\n"},
          {.name = "no match", .argv = {"grep", "x", "a"}, .status = 1},
          {.name = "inverted, twice", .argv = {"grep", "-vv", "e", "a"}, .out = "Two\n"},
          {.name = "folded", .argv = {"grep", "-i", "^[S-U]W", "a"}, .out = "Two\n"},
          {.name = "folded by -y", .argv = {"grep", "-y", "TWO", "a"}, .out = "Two\n"},
          {.name = "no last newline", .argv = {"grep", "b"}, .in = "a\nb", .out = "b"},
          {.name = "a NUL is a byte like any other",
           .argv = {"grep", "a.b$"},
           .in = std::string("a\0b\nab\n", 6),
           .out = std::string("a\0b\n", 4)},
          {.name = "empty lines", .argv = {"grep", "-n", "^$"}, .in = "\na\n\n", .out = "1:\n3:\n"},
          {.name = "a multibyte character is one",
           .argv = {"grep", "^.$"},
           .env = utf8_locale(),
           .in = "é\nab\n",
           .out = "é\n"},
      },
      kFiles);
}

TEST(Grep, PrefixesCountsAndLists) {
  // With its newline this line is exactly 512 bytes. It begins in block 0, but the expected number
  // is 1, because the block is taken from where the line ends.
  const std::string block_end = repeated("x", 511) + "\n";
  // File names appear when several files are given, unless -h drops them. With -lc the count wins
  // over the list. The option -l names a file once however many lines match, and calls standard
  // input <stdin>, though -c gives it no name.
  expect_cases(
      {
          {.argv = {"grep", "-n", "ree", "a", "b"}, .out = "a:3:three\nb:1:tree\n"},
          {.argv = {"grep", "-h", "ree", "a", "b"}, .out = "three\ntree\n"},
          {.argv = {"grep", "-vn", "w", "a"}, .out = "1:one\n3:three\n"},
          {.name = "block",
           .argv = {"grep", "-nb", "x"},
           .in = block_end,
           .out = "1:1:" + block_end},
          {.argv = {"grep", "-c", "e", "a", "empty"}, .out = "a:2\nempty:0\n"},
          {.argv = {"grep", "-lc", "e", "a"}, .out = "2\n"},
          {.argv = {"grep", "-l", "e", "a", "empty", "b"}, .out = "a\nb\n"},
          {.argv = {"grep", "-l", "e"}, .in = "e\ne\n", .out = "<stdin>\n"},
          {.name = "standard input has no name",
           .argv = {"grep", "-c", "e"},
           .in = "e\n",
           .out = "1\n"},
      },
      kFiles);
}

TEST(Grep, TakesInputOfAnySize) {
  const std::string line = "<" + repeated("x", 300'000) + ">\n";
  // The anchors make the long line match only if it is held whole. In the second case 102,400
  // lines of 5 bytes fill exactly 1000 blocks, so the 4 bytes of the last line end in block 1000.
  expect_cases({
      {.name = "long line", .argv = {"grep", "^<x*>$"}, .in = "a\n" + line + "b\n", .out = line},
      {.name = "numbers over many blocks",
       .argv = {"grep", "-bn", "end"},
       .in = repeated("line\n", 102'400) + "end\n",
       .out = "1000:102401:end\n"},
  });
}

TEST(Grep, ReportsTrouble) {
  const std::string usage = "QV:grep: TO FIX: Usage: grep -hblcnsvi pattern file . . .\n";
  const std::string no_pattern = "QV:grep: ERROR: RE error 3: No remembered search string\n";
  // Once the pattern is read, -n is just a file name. A file that fails does not stop the later
  // ones, and -s hides the message but not the status. The random input never ends, so the failed
  // write has to stop grep.
  expect_cases(
      {
          {.argv = {"grep"}, .err = "QV:grep: ERROR: Incorrect usage\n" + usage, .status = 2},
          {.argv = {"grep", "-e", "x"},
           .err = "QV:grep: ERROR: Illegal option -- e\n" + usage,
           .status = 2},
          {.argv = {"grep", ""}, .err = no_pattern, .status = 2},
          {.argv = {"grep", "a\nb"}, .err = no_pattern, .status = 2},
          {.argv = {"grep", "[a"},
           .err = "QV:grep: ERROR: RE error 9: '[ ]' imbalance\n",
           .status = 2},
          {.name = "options end at the pattern",
           .argv = {"grep", "-c", "e", "-n", "b"},
           .out = "b:1\n",
           .err = "QV:grep: ERROR: Cannot open -n: No such file or directory\n",
           .status = 2},
          {.argv = {"grep", "e", "."},
           .err = "QV:grep: ERROR: Read error in .: Is a directory\n",
           .status = 2},
          {.argv = {"grep", "-s", "e", "no", "."}, .status = 2},
          {.argv = {"grep", "-l", "e"},
           .in_file = "/",
           .err = "QV:grep: ERROR: Read error in stdin: Is a directory\n",
           .status = 2},
          {.name = "no count for a file that cannot be opened",
           .argv = {"grep", "-c", "e", "no", "b"},
           .out = "b:1\n",
           .err = "QV:grep: ERROR: Cannot open no: No such file or directory\n",
           .status = 2},
          {.name = "endless input, full disk",
           .argv = {"grep", "."},
           .in_file = "/dev/urandom",
           .out_file = "/dev/full",
           .err = "QV:grep: ERROR: Write error: No space left on device\n",
           .status = 2},
      },
      kFiles);
}

TEST(Grep, ShowsEachLineAtOnceOnATerminal) {
  Process grep({.argv = {"grep", "-n", "b"}, .terminal = true});
  grep.send("a\nb\n");
  // The match must arrive while input is still open; output held back until the end would never
  // show up here. The terminal turns the newline into \r\n.
  grep.expect("2:b\r\n");
  // At the start of a line this character is the terminal's end of file, which lets grep finish.
  grep.send("\x04");
  EXPECT_EQ(grep.finish().status, 0);
}

}  // namespace
}  // namespace velmora::test
