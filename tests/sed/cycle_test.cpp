/*
 * Runs sed on tiny inputs and compares its output, messages and exit status with what each row
 * states. Most tests hand a table of cases to expect_cases, together with kFiles when a script
 * names files. Rows are built by the short forms and wrapped where an error is expected. One test
 * drives a live process by hand instead, because it is about when output appears.
 */
#include "tests/sed/sed_cases.h"
#include "tests/support/locales.h"

namespace velmora::test {
namespace {

using namespace std::string_literals;

const std::string kFive = "1\n2\n3\n4\n5\n";
// The missing newline in c and the zero bytes of empty are deliberate: they show that a line ends
// with its file and that an empty file adds no line.
const std::vector<File> kFiles = {{"ab", "a\nb\n"}, {"c", "c"}, {"empty", ""}};

TEST(SedCycle, Addresses) {
  expect_cases({
      prints("0p;$p", kFive, "5\n"),
      prints("2,4p", kFive, "2\n3\n4\n"),
      prints("4,2p", kFive, "4\n"),
      prints("2,4!p", kFive, "1\n5\n"),
      prints("/4/,$p", kFive, "4\n5\n"),
      prints("/[134]/,/[12]/p", kFive, kFive),
      prints("/[13]/,/[13]/p", kFive, "1\n2\n3\n"),
      prints("3d;2,3p", kFive, "2\n"),
      prints("4294967297p", kFive, ""),
  });
}

TEST(SedCycle, Commands) {
  expect_cases(
      {
          edits("a\\\nA\nr c\nr no\ni\\\nI\n=", "x\n", "I\n1\nx\nA\nc"),
          edits("2,4c\\\nC", kFive, "1\nC\n5\n"),
          edits("2,4!c\\\nC", kFive, "C\n2\n3\n4\nC\n"),
          edits("4,/x/c\\\nC", kFive, "1\n2\n3\nC\n"),
          edits("2,2c\\\nC", kFive, "1\nC\n3\n4\n5\n"),
          edits("a\\\nA\n2q", kFive, "1\nA\n2\nA\n"),
          edits("a\\\nA\nn;d", "1\n2\n3\n", "1\nA\n3\nA\n"),
          edits("N;s/\\n/-/", kFive, "1-2\n3-4\n"),
          edits("$!N;P;D", kFive, kFive),
          edits("1N;/1/a\\\nA\nP;D", "1\n2\n", "1\n2\nA\n"),
          edits("1!G;h;$!d", kFive, "5\n4\n3\n2\n1\n"),
          edits("H;$!d;g", "1\n2\n", "\n1\n2\n"),
          edits("x", "1\n2\n", "\n1\n"),
          edits(":a\ns/^.\\{1,3\\}$/ &/;ta", "x\n", "   x\n"),
          edits("1{s/1/x/;b\n}\nt\nd", kFive, "x\n2\n"),
          edits("s/a/b/;s/x/y/2;t\nd", "ax\na\n", "b\n"),
      },
      kFiles);
}

// Line numbers and $ run across all operands, so $ is the line in c although empty follows, and b
// although the unopenable no follows.
TEST(SedCycle, FilesAreOneStream) {
  expect_cases(
      {
          {.name = "numbers", .argv = {"sed", "-n", "4p", "ab", "c", "ab"}, .out = "a\n"},
          {.name = "the last line", .argv = {"sed", "-n", "$p", "ab", "c", "empty"}, .out = "c\n"},
          {.name = "N", .argv = {"sed", "N;s/\\n/-/", "c", "empty", "c"}, .out = "c-c\n"},
          {.name = "n", .argv = {"sed", "n;s/^/-/", "c", "ab"}, .out = "c\n-a\nb\n"},
          {.name = "bad files are passed over",
           .argv = {"sed", "$s/^/-/", ".", "ab", "no"},
           .out = "a\n-b\n",
           .err = sed_error("Read error in .: Is a directory") +
                  sed_error("Cannot open no: No such file or directory"),
           .status = 2},
          edits("s/ab/x/", "a\0b\n\0"s, "x\n"),
          edits("$s/^/-/", repeated("line\n", 60'000), repeated("line\n", 59'999) + "-line\n"),
      },
      kFiles);
}

TEST(SedCycle, DoesNotWaitForTheNextLine) {
  Process sed({.argv = {"sed", "s/a/b/;2q"}, .terminal = true});
  sed.send("a\n");
  // The second line is sent after this, so b has to arrive while sed has just one line.
  sed.expect("b");
  sed.send("a\n");
  EXPECT_EQ(sed.wait().status, 0);
}

TEST(SedCycle, WritesFiles) {
  const std::string full = sed_error("Write error: No space left on device");
  expect_cases(
      {
          {.name = "one stream a name",
           .argv = {"sed", "-n", "1w out\ns/b/x/Pw out\n9w c\n1w ", "ab"},
           .out = "a\nx\n",
           .after = {{"out", "a\nx\n"}, {"c", ""}}},
          reporting(full, 2, prints("w /dev/full\nq", "a\n", "")),
          {.name = "a full disk ends even an endless script",
           .argv = {"sed", ":a\np;ba", "ab"},
           .out_file = "/dev/full",
           .err = full,
           .status = 2},
          reporting(sed_error("Read error in .: Is a directory"), 2, edits("r .", "a\n", "a\n")),
      },
      kFiles);
}

// The limit for a line is 4000 bytes: 3998, a newline and 1 fill it after N, and 1333 three-byte
// characters make 3999 where one more would not fit. H stores a newline first, so 3999 fills the
// hold space and the next H overflows.
TEST(SedCycle, NothingIsLostSilently) {
  const std::string cut = sed_error("Output line too long");
  const auto line = [](std::size_t length) { return repeated("x", length) + "\n"; };
  expect_cases({
      edits("", line(4000), line(4000)),
      reporting(cut, 2, edits("", line(300'000) + "a\n", line(4000) + "a\n")),
      reporting(cut, 2, edits("N", line(3998) + line(2), line(3998) + line(1))),
      reporting(cut, 2, edits("h;G", line(3000), line(3000) + line(999))),
      edits("s/x/xx/", line(3996), line(3997)),
      reporting(cut, 0, edits("s/x/xx/", line(3997), line(3998))),
      reporting(cut, 2, edits("s/x/&&/g", line(3000), line(3999))),
      in_locale(utf8_locale(),
                reporting(cut, 2, edits("y/x/€/", line(2000), repeated("€", 1333) + "\n"))),
      reporting(sed_error("Hold space overflow !"), 1, edits("H", line(3999) + "\n", line(3999))),
      reporting(
          sed_error("Too many appends after line 1") + sed_error("Too many reads after line1"), 0,
          prints(repeated("a\\\nA\n", 20) + "r no", "x\n", repeated("A\n", 20))),
  });
}

}  // namespace
}  // namespace velmora::test
