// The command line, and output that is no terminal.

#include <csignal>

#include "tests/support/cases.h"
#include "tests/support/messages.h"
#include "tests/support/paths.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

std::string error(const std::string& text) { return error_line("pg", text); }

// The banner expected before each file's bytes when pg gets more than one name. A single name is
// copied without it, and a file that can't be opened gets none.
std::string header(const std::string& name) {
  return "::::::::::::::\n" + name + "\n::::::::::::::\n";
}

TEST(PgCopy, ChecksTheCommandLine) {
  const std::string usage =
      error("Incorrect usage") +
      "QV:pg: TO FIX: Usage:\n\tpg [-number] [-p string] [-cefnrs] [+line] [+/pattern/] files\n";
  // A number has to end its option word, so -5c fails while -cefnrs5 passes. The last case sits on
  // the limits: 253 prompt characters and 4095 pattern characters still pass, but a percent sign
  // takes more room, so 252 plus % is too long.
  expect_cases({
      {.argv = {"pg", "-x"}, .err = usage, .status = 1},
      {.argv = {"pg", "-5c"}, .err = usage, .status = 1},
      {.argv = {"pg", "-cp"}, .err = usage, .status = 1},
      {.argv = {"pg", "+5x"}, .err = usage, .status = 1},
      {.argv = {"pg", "-p", repeated("x", 252) + "%"},
       .err = error("Prompt too long"),
       .status = 1},
      {.argv = {"pg", "+/" + repeated("x", 4096)}, .err = error("Pattern too long"), .status = 1},
      {.argv = {"pg", "-cefnrs5", "-p", repeated("x", 253), "+/" + repeated("x", 4095) + "/",
                "+3"}},
  });
}

TEST(PgCopy, CopiesByteForByte) {
  // The length of 4 keeps the zero byte, at which the literal would otherwise end. The whole is
  // 400,003 bytes, and its last line has no newline.
  const std::string bytes = repeated(std::string("a\0\377\n", 4), 100000) + "end";
  expect_cases(
      {
          {.argv = {"pg", "bytes"}, .out = bytes},
          {.argv = {"pg"}, .in = bytes, .out = bytes},
          {.argv = {"pg", "-", "a", ""},
           .in = bytes,
           .out = header("-") + bytes + header("a") + "A" + header("-") + bytes},
          {.argv = {"pg", "-", "-"}, .in_file = "a", .out = repeated(header("-") + "A", 2)},
      },
      {{"a", "A"}, {"bytes", bytes}});
}

TEST(PgCopy, ReportsFailures) {
  // A name that fails doesn't stop the ones after it, but the status stays 2. /proc/self/mem can
  // be opened, and only the read at offset 0 fails.
  expect_cases(
      {
          {.argv = {"pg", "no", "a"},
           .out = header("a") + "A",
           .err = error("Cannot open no: No such file or directory"),
           .status = 2},
          {.argv = {"pg", "/"}, .err = error("/ is a directory"), .status = 2},
          {.argv = {"pg", "/dev/null"},
           .err = error("Special files only handled as standard input"),
           .status = 2},
          {.argv = {"pg", "/proc/self/mem"},
           .err = error("Read error in /proc/self/mem: Input/output error"),
           .status = 2},
          {.argv = {"pg", "a"},
           .out_file = "/dev/full",
           .err = error("Write error: No space left on device"),
           .status = 2},
      },
      {{"a", "A"}});
}

TEST(PgCopy, PassesAPipeOnAsItArrivesAndFailsWhenInterrupted) {
  Process pg({.argv = {"pg"}, .in = "first"});
  pg.expect("first");
  pg.signal(SIGINT);
  // An interrupted copy ends with 2, though at a prompt the same signal ends pg with 0.
  EXPECT_EQ(pg.wait().status, 2);
}

TEST(PgCopy, NeedsNoTemporaryFileForAPipe) {
  REQUIRE_SANDBOX();
  const Scratch scratch;
  make_file({"pg", read_file(program("pg")), 0755});  // the root may lie under /tmp
  // The root directory of the new file system takes the single inode, so no file can be created in
  // it.
  const Mount closed = Mount::tmpfs("/tmp", "nr_inodes=1");
  const Outcome once = run({.argv = {"./pg"}, .in = "piped\n"});
  EXPECT_EQ(once.out, "piped\n");
  EXPECT_EQ(once.err, "");
  EXPECT_EQ(once.status, 0);

  // Named twice, the pipe has to be kept for the second time, and that is what /tmp refuses.
  const Outcome twice = run({.argv = {"./pg", "-", "-"}, .in = "piped\n"});
  EXPECT_EQ(twice.err, repeated(error("Cannot create temp file: No space left on device"), 2));
  EXPECT_EQ(twice.status, 2);
}

}  // namespace
}  // namespace velmora::test
