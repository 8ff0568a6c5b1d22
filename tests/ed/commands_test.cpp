/*
 * Tests the ed commands by feeding scripts to the editor and comparing its output, exit status and
 * files. Most cases work on kFive, a file of five lines and 24 bytes, which is why 24 heads so
 * many outputs. Tables cover options, errors, addresses, editing, undo, substitution, global
 * commands and listing. The last tests go after size limits, scripts written by diff, and how
 * output is grouped into blocks.
 */
#include <algorithm>

#include "tests/ed/scripts.h"
#include "tests/support/faults.h"
#include "tests/support/locales.h"
#include "tests/support/paths.h"

namespace velmora::test {
namespace {

using namespace std::string_literals;

const std::string kOutOfRange = refusal("Line out of range");
const std::string kTooLong = refusal("Line too long");

// The prompt is cut to 15 characters. P switches prompting on and off: after the first P a star
// precedes = and the second P, and then no more.
TEST(Ed, TakesOptions) {
  expect_cases(
      {
          {.argv = {"ed", "f", "ignored"}, .in = "p\n", .out = "24\nfive\n"},
          {.argv = {"ed", "-", "-p", "0123456789abcdefg", "f"}, .out = "0123456789abcde"},
          {.argv = {"ed", "-sq", "f"}, .in = "P\n=\nP\n=\n", .out = "24\n*5\n*5\n"},
          {.argv = {"ed", "--", "-"}, .files = {{"-", "x\n"}}, .in = "f\n", .out = "2\n-\n"},
          {.argv = {"ed", "-z"},
           .err = "QV:ed: ERROR: Illegal option -- z\n"
                  "QV:ed: TO FIX: Usage: ed [- | -s] [-p string] [-x] [-C] [file]\n",
           .status = 2},
          {.argv = {"ed", repeated("n", 256)},
           .err = "QV:ed: ERROR: file name too long\n",
           .status = 2},
      },
      {{"f", kFive}});
}

// Any error makes the final status 2, but only a script read from a file stops there: the 1d and w
// after the failed search must leave f as it was. A warning about unsaved changes is given once,
// so the second q quits and the = after it prints nothing.
TEST(Ed, AnswersErrors) {
  expect_cases(
      {
          {.name = "help on request",
           .argv = {"ed"},
           .in = "h\nx\nh\nH\nH\nz\n",
           .out = "?\n" + repeated("QV:ed: WARNING: The x command has become X (upper case)\n", 2) +
                  "?\n",
           .status = 2},
          {.name = "the rest of the line is dropped",
           .argv = {"ed", "-s", "f"},
           .in = "1,5p junk\n/none/p\n=\n",
           .out = "?\n?\n5\n",
           .status = 2},
          {.name = "a script file ends at its first error",
           .argv = {"ed", "-s", "f"},
           .files = {{"script", "/none/\n1d\nw\n"}},
           .in_file = "script",
           .out = "?\n",
           .status = 2,
           .after = {{"f", kFive}}},
          {.name = "silent e",
           .argv = {"ed", "-s", "no"},
           .in = "E no\n",
           .out = "?no\n",
           .status = 2},
          {.name = "silent about every error of e and q",
           .argv = {"ed", "-s", "f"},
           .in = "1e\n1q\nqx\n1Q\n",
           .out = "?\n",
           .status = 2},
          {.name = "one warning for q",
           .argv = {"ed", "f"},
           .in = "H\nd\nq\nq\n=\n",
           .out = "24\n" + kUnsaved,
           .status = 2},
          {.name = "and for e and the end",
           .argv = {"ed", "f"},
           .in = "d\ne\ne\nd\n",
           .out = "24\n?\n24\n?\n",
           .status = 2},
          {.name = "none for E and Q",
           .argv = {"ed", "f"},
           .in = "d\nE\nd\nQ\n",
           .out = "24\n24\n"},
          {.name = "full output",
           .argv = {"ed", "f"},
           .out_file = "/dev/full",
           .err = "QV:ed: ERROR: Write error: No space left on device\n",
           .status = 2},
          {.name = "unreadable input",
           .argv = {"ed"},
           .in_file = ".",
           .err = "QV:ed: ERROR: Read error in stdin: Is a directory\n",
           .status = 2},
      },
      {{"f", kFive}});
}

TEST(Ed, ReadsAddresses) {
  expect_scripts({
      {",p\n4\n;p\n", kFive + "four\nfour\nfive\n"},
      {"1,2,3p\n1,p\n2;+1p\n", "two\nthree\none\ntwo\nthree\n"},
      {"1\n++2=\n.2=\n1 3=\n$--=\n$^3=\n-=\n\n", "one\n3\n3\n4\n3\n2\n0\ntwo\n"},
      {"/five/=\n/o/=\n?o?\n??\n/t\n0;/o/=\n", "5\n1\nfour\ntwo\nthree\n1\n"},
      {"'a=\n2ka\n'am$\n'a=\n'as/t/T/\n'ap\n1d\nu\n'a=\n", "0\n5\nTwo\n5\n"},
      {"2ka\n2d\n'ap\n'a-p\n", kOutOfRange + "five\n"},
      {"2ka\n2,3j\n'ap\n", kOutOfRange},
      {"\n0p\n6p\n99999999999999999999999p\n", repeated(kOutOfRange, 4)},
      {"3$p\n-.p\n3/six/p\n.'Ap\n", repeated(refusal("Bad number"), 4)},
      {",5p\n", refusal("Unknown command")},
      {"3,2p\n", refusal("Bad range")},
      {"1Q\n1hx\n1h\n", refusal("Illegal address count") + refusal("Illegal suffix") +
                            refusal("Illegal address count")},
      {"kA\n'1\n", repeated(refusal("Mark not lower case ascii"), 2)},
      {"/six/\n", refusal("Search string not found")},
      {"=\n,p\ni\n", "0\n" + refusal("Bad range") + kOutOfRange, ""},
      {"=\n$n\n", "40000\n40000\tx\n", repeated("x\n", 40000)},
  });
}

// A destination may touch the moved range but not lie inside it: 2,4m1 and 2,4m4 change nothing,
// and 2,4m3 is refused. Length limits depend on the command. Typed lines may have 509 characters,
// whereas the first join makes 255 + 255 = 510 and succeeds, and the second would make 511 and
// leaves both lines in place.
TEST(Ed, ChangesLines) {
  expect_scripts({
      {"0a\nx\0y\n\\.\n.\n1,.p\n"s, "xy\n.\n"},
      {"2i\nx\n.\nn\n4i\n.\nn\n", "2\tx\n4\tthree\n"},
      {"2,4cn\nx\ny\n.\n=\n2c\n.\n.=\n", "3\ty\n4\n1\n"},
      {"2,3dp\n$dp\n", "four\nfour\n"},
      {"1,3jn\njp\n1j\n=\n", "1\tonetwothree\nonetwothreefour\n2\n"},
      {"3,4m0\n.=\n1m$\n,p\n", "2\nfour\none\ntwo\nfive\nthree\n"},
      {"2,4m1\n2,4m4\n,p\n", kFive},
      {"2,4m3\n1m\n", repeated(refusal("Illegal move destination"), 2)},
      {"1,3t1\n.=\n,p\n", "4\none\none\ntwo\nthree\ntwo\nthree\nfour\nfive\n"},
      {"a\n" + repeated("x", 509) + "\n" + repeated("y", 510) + "\n=\n", kTooLong + "6\n"},
      {"1,2j\n1,2j\n=\n", kTooLong + "2\n", repeated(repeated("x", 255) + "\n", 2) + "y\n"},
      {"dx\n", refusal("Illegal suffix")},
  });
}

// One u takes back the whole effect of a global command, however many lines and commands it had. A
// second u undoes the first and brings the change back.
TEST(Ed, Undoes) {
  expect_scripts({
      {"u\n1d\ne\nu\n", repeated(refusal("Nothing to undo"), 2)},
      {"2,3c\nx\n.\nu\n.=\n,p\nu\n,p\n", "5\n" + kFive + "one\nx\nfour\nfive\n"},
      {"4,5m1\nu\n,p\n1m4\nu\n,p\n", kFive + kFive},
      {"g/o/m0\\\nt$\\\n2d\n=\nu\n,p\n", "5\n" + kFive},
      {"g/o/d\\\nu\n,p\n", kFive},
  });
}

// An empty pattern stands for the last one searched, and % as the whole replacement stands for the
// last replacement. \3 without a third group is simply the digit 3. In the last case 509 x and zz
// make 511 characters, which is accepted; the next s would make 512 and gets the single refusal.
TEST(Ed, Substitutes) {
  expect_scripts({
      {"s/i/I\ns/I/&&\\&/p\ns/\\(f\\)\\(I\\)/\\2\\1\\3/n\n", "fIve\nfII&ve\n5\tIf3I&ve\n"},
      {"s/a/b/2p\ns//%/gp\n", "abaa\nbbbb\n", "aaaa\n"},
      {"s/x*/-/gp\ns/^-/+/gp\ns/$/;/gp\n", "-a-b-c-\n+a-b-c-\n+a-b-c-;\n", "axbc\n"},
      {"s/\\(x*\\)\\1/-/gp\n", "-a-b-\n", "ab\n"},
      {"1,2s/o/\\\n/\n.=\n1,5p\n", "4\n\nne\ntw\n\nthree\n"},
      {"s/[/]\\//|/p\n", "a|b\n", "a//b\n"},
      {"s§.§x§p\ns/\xff/x/\n", "xb\n" + refusal("Illegal byte sequence"), "éb\n", utf8_locale()},
      {"s/z/y/\ns/f/y/2\n", repeated(refusal("No match"), 2)},
      {"s/f\ns f g \ns/f\\\n", repeated(refusal("Illegal or missing delimiter"), 3)},
      {"s/f/x/513\ns/f/x/g3\ns/f/x/0\n", repeated(refusal("Illegal suffix"), 3)},
      {"s/f/%/\n", refusal("No remembered replacement string")},
      {"/f/\n/[a/\n//\n",
       "four\n" + refusal("'[ ]' imbalance") + refusal("No remembered search string")},
      {"/\\(/\n", refusal("'\\( \\)' imbalance")},
      {R"(/a\{256\}/
/\(a\)\2/
/\(\(\(\(\(\(\(\(\(\(/
/a\{1,2,3\}/
/a\{1x\}/
/a\{2,1\}/
/a\{,1\}/
)",
       refusal("Range endpoint too large") + refusal("`\\digit' out of range") +
           refusal("Too many `\\(' s") + refusal("More than two numbers given in '\\{ \\}'") +
           refusal("'\\}' expected") + refusal("First number exceeds second in '\\{ \\}'") +
           refusal("Bad number")},
      {"/" + repeated("a", 511) + "/\n", refusal("Regular expression overflow")},
      {"s/f/" + repeated("x", 1024) + "/\n", refusal("Replacement string too long")},
      {"s/y/zz/\ns/z/ab/\n", kTooLong, repeated("x", 509) + "y\n"},
  });
}

// Lines are marked first, and the commands run afterwards. With g/^[ot]/+d the turn of one deletes
// two, which then gets no turn of its own, and three deletes four: one, three and five remain. A
// line carried along by a move also loses its turn, as three does in g/^t/.,+m0. G and V show each
// line and read its command from the input, where an empty line changes nothing and & repeats the
// last command.
TEST(Ed, RunsGlobalCommands) {
  expect_scripts({
      {"g/t/\n2,$v/t\n", "two\nthree\nfour\nfive\n"},
      {"g/o/s//0/\\\ns/z/y/\\\n.=\n1p\n", "1\n2\n4\n0ne\n"},
      {"g/t/d\nn\n,p\n", "2\tfour\none\nfour\nfive\n"},
      {"g/^/m0\n,p\n", "five\nfour\nthree\ntwo\none\n"},
      {"g/^[ot]/+d\n,p\n", "one\nthree\nfive\n"},
      {"g/^t/.,+m0\n,p\n", "two\nthree\none\nfour\nfive\n"},
      {"g/^t/a\\\nx\n2,5p\n", "two\nx\nthree\nx\n"},
      {"g/two/s/w/a\\\nb/\n2,3p\n", "ta\nbo\n"},
      {"g/o/g/n/p\n", refusal("Multiple globals not allowed")},
      {"g\ng/o/p", repeated(refusal("Incomplete global expression"), 2)},
      {"g/z/" + repeated("p", 253) + "\ng/z/" + repeated("p", 254) + "\n",
       refusal("Global too long")},
      {"g/o/9p\n1d\nu\ng/five/\n=\n", kOutOfRange + "five\n5\n"},
      {"G/o/\ns/o/0/\n\n&\n1,4p\n", "one\ntwo\nfour\n0ne\ntwo\nthree\nf0ur\n"},
      {"V/o/\n&\n", "three\n" + refusal("No remembered command")},
      {"G/o/\n&p\n", "one\n" + refusal("End of line expected")},
      {"G/o/\na\n", "one\n" + refusal("a, i, or c not allowed in G")},
      {"G/o/\n", "one\n" + refusal("Command expected")},
  });
}

TEST(Ed, ListsLines) {
  // Seventy-one columns fit on a line before the backslash that marks a fold. An escape that
  // starts in the last of them is still finished there, while a character two columns wide moves
  // to the next line.
  const std::string full = repeated("x", 71);
  expect_scripts({
      {"l\np\n", "a-\b>-\b<\\001\\377\na\t\b\001\377\n", "a\t\b\001\377\n"},
      {",l\n", full + "\n" + full + "\\\nyz\n", full + "\n" + full + "yz\n"},
      {"l\n", full.substr(1) + "\\001\\\ny\n", full.substr(1) + "\001y\n"},
      {"l\n", full.substr(1) + "\\\n日\\377\n", full.substr(1) + "日\377\n", utf8_locale()},
      {"l\n", "e\\314\\201\\342\\200\\213\n", "e\u0301\u200b\n", utf8_locale()},
  });
}

// The text is one 512-byte line short of 16 MiB. Of the two additions that follow, exactly one is
// refused, since a single message is expected; $d takes back the other, and the copy must equal
// the original text.
TEST(Ed, KeepsSixteenMebibytesOfText) {
  std::string text;
  for (int line = 0; line < 32767; ++line) {
    // Numbers from 10000 to 42766 all have five digits, so every line has 5 + 506 + 1 = 512 bytes.
    text += std::to_string(10000 + line) + repeated("x", 506) + "\n";
  }
  expect_cases({{.argv = {"ed", "-s", "f"},
                 .files = {{"f", text}},
                 .in = "H\n1t$\n$a\n" + repeated("y", 507) + "\n.\n$d\nw copy\n",
                 .out = refusal("Temp file too big"),
                 .status = 2,
                 .after = {{"copy", text}}}});
}

// Turns one text into another with the output of diff -e. The pairs include an empty file on
// either side and lines made of a lone dot, which would end the input of an append if they were
// sent as they are.
TEST(Ed, AppliesScriptsOfDiff) {
  const std::string guess = read_file("/usr/share/misc/config.guess");
  const std::string sub = read_file("/usr/share/misc/config.sub");
  const std::pair<std::string, std::string> pairs[] = {
      {guess, sub}, {sub, guess}, {"", sub}, {sub, ""}, {kFive, ".\none\n.\n..\nfive\n.\n"}};
  for (const auto& [from, to] : pairs) {
    const Scratch scratch({{"from", from}, {"to", to}});
    const std::string script = run({.argv = {host_program("diff"), "-e", "from", "to"}}).out;
    // The script from diff only edits the buffer, so w is added to store the result.
    EXPECT_EQ(run({.argv = {"ed", "-s", "from"}, .in = script + "w\n"}).status, 0);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full; the start of
    // the script is shown instead.
    EXPECT_TRUE(read_file("from") == to) << script.substr(0, 80);
  }
}

// Prints 5000 lines in three ways: with one command, through g, and with 5000 separate commands.
// The trace must stay below 1000 lines for 15000 lines of output, which rules out a traced write
// for each line or command.
TEST(Ed, PrintsInBlocks) {
  const Scratch scratch({{"f", repeated("line\n", 5000)}});
  const Outcome outcome =
      run_traced({.argv = {"ed", "-s", "f"}, .in = ",p\ng/./p\n" + repeated("1p\n", 5000)}, {});
  EXPECT_EQ(outcome.out, repeated("line\n", 15000));
  EXPECT_LT(std::ranges::count(read_file("trace"), '\n'), 1000);
}

}  // namespace
}  // namespace velmora::test
