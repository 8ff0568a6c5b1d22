/*
 * Feeds cat from files, pipes and devices and compares the bytes that come out, the messages and
 * the status. Tables cover plain copying, the visible forms that -v, -t and -e give, and errors
 * after which cat goes on to its next file. The remaining tests arrange what a table cannot: input
 * that stays open, a limit on file size and a closed standard output.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "tests/support/cases.h"
#include "tests/support/locales.h"

namespace velmora::test {
namespace {

using namespace std::string_literals;

const std::vector<File> kFiles = {{"a", "one\n"}, {"b", "two"}};

TEST(Cat, CopiesFiles) {
  // The s suffix keeps the leading NUL, which would end an ordinary C string at once. The text is
  // 8 bytes long, so the input has 400,000.
  const std::string large = repeated("\0\xff text\n"s, 50'000);
  // The second hyphen finds standard input already at its end and adds nothing.
  expect_cases(
      {
          {.argv = {"cat", "a", "-", "b", "-"}, .in = "in", .out = "one\nintwo"},
          {.argv = {"cat", "-u"}, .in = large, .out = large},
          {.name = "-t and -e need -v", .argv = {"cat", "-te"}, .in = "\t\1\n", .out = "\t\1\n"},
      },
      kFiles);
}

TEST(Cat, MakesBytesVisible) {
  // A byte above 0x7f shows as M- and the form of its low seven bits: 0x81 is M-^A and 0xc1 is
  // M-A. Under -e, 0x8a is M- followed by a marked line end. Characters that are printable in the
  // locale pass unchanged.
  expect_cases({
      {.argv = {"cat", "-v"},
       .in = "\0\1\x7f\x81\xc1\xff\x8e\x8f \t\f\n"s,
       .out = "^@^A^?M-^AM-AM-^?M-xM-x \t\f\n"},
      {.argv = {"cat", "-vte"}, .in = "\t\f\x89\x8a\n", .out = "^I^LM-^IM-$\n$\n"},
      {.argv = {"cat", "-v"},
       .env = euc_locale(),
       .in = "\xa4\xa2\x8e\xb1\x81\1",
       .out = "\xa4\xa2\x8e\xb1M-x^A"},
      {.argv = {"cat", "-v"}, .env = utf8_locale(), .in = "é€\1", .out = "é€^A"},
  });
}

TEST(Cat, PassesDataOnAsItArrives) {
  for (const char* option : {"-s", "-v"}) {
    Process cat({.argv = {"cat", option}});
    cat.send("no newline");
    // Input is still open and holds no newline, so a cat that waited for a full buffer or a whole
    // line would never get past this point.
    cat.expect("no newline");
    EXPECT_EQ(cat.finish().status, 0);
  }
}

TEST(Cat, ReportsTroubleAndGoesOn) {
  const std::string illegal = "QV:cat: ERROR: Illegal option -- n\n";
  const std::string full = "characters written): No space left on device\n";
  // An s read before the bad letter drops the usage line but not the error. After a failed write
  // the plain copy still tries b, hence 0/3, whereas -v gives up and never mentions the missing
  // file.
  expect_cases(
      {
          {.argv = {"cat", "-nxs"},
           .err = illegal + "QV:cat: TO FIX: Usage: cat -usvte [-|file] ...\n",
           .status = 2},
          {.argv = {"cat", "-sn"}, .err = illegal, .status = 2},
          {.argv = {"cat", "no", ".", "a"},
           .out = "one\n",
           .err = "QV:cat: ERROR: Cannot open no: No such file or directory\n"
                  "QV:cat: ERROR: Read error in .: Is a directory\n",
           .status = 2},
          {.argv = {"cat", "-s", "no", ".", "a"}, .out_file = "/dev/full", .status = 2},
          {.argv = {"cat", "a", "b"},
           .out_file = "a",
           .err = "QV:cat: ERROR: Input/output files 'a' identical\n",
           .status = 2,
           .after = {{"a", "two"}}},
          {.argv = {"cat", "/dev/zero", "b"},
           .out_file = "/dev/full",
           .err = "QV:cat: ERROR: Write error (0/4096 " + full +
                  "QV:cat: ERROR: Write error (0/3 " + full,
           .status = 2},
          {.argv = {"cat", "-v", "/dev/zero", "no"},
           .out_file = "/dev/full",
           .err = "QV:cat: ERROR: Write error: No space left on device\n",
           .status = 2},
      },
      kFiles);
}

TEST(Cat, CountsAShortWriteWithinItsPiece) {
  const Scratch scratch{{"in", repeated("x", 10'000)}};
  // Pieces are 4096 bytes: two make 8192, the third holds the remaining 1808, and 808 of those fit
  // under the limit of 9000. SIGXFSZ has to be ignored, or it would kill cat before the write
  // could fail.
  const Outcome outcome = run({.argv = {"cat", "in"}, .out_file = "out", .prepare = [] {
                                 const rlimit limit{9000, 9000};
                                 setrlimit(RLIMIT_FSIZE, &limit);
                                 std::signal(SIGXFSZ, SIG_IGN);
                               }});
  EXPECT_EQ(outcome.err,
            "QV:cat: ERROR: Write error (808/1808 characters written): File too large\n");
  EXPECT_EQ(outcome.status, 2);
}

TEST(Cat, NeedsStandardOutput) {
  const Outcome outcome = run({.argv = {"cat"}, .prepare = [] { close(STDOUT_FILENO); }});
  EXPECT_EQ(outcome.err, "QV:cat: ERROR: Cannot access stdout: Bad file descriptor\n");
  EXPECT_EQ(outcome.status, 2);
}

}  // namespace
}  // namespace velmora::test
