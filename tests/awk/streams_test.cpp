/*
 * Checks awk's output files, getline, commands, write errors and behaviour on a terminal. Most
 * cases are tables for expect_cases, which give the output, file contents or status that a program
 * must leave; the terminal test talks to a live Process.
 */
#include "tests/awk/programs.h"

namespace velmora::test {
namespace {

Case writes(const std::string& program, const std::string& contents) {
  return {.argv = {"awk", program}, .after = {{"f", contents}}};
}

// A file stays open after its first use, so later prints with > or >> add to it, and only after a
// close does > start it afresh. Closing 7 makes room for "more", which otherwise is one file too
// many. What was printed to g can be read back without a close.
TEST(AwkStreams, Files) {
  const std::string hundred = "for (i = 0; i < 100; i++) print > i; ";
  expect_cases(
      {
          prints(R"(OFS = "-"; ORS = "|\n"; print 1, 2)", "1-2|"),
          writes(R"(BEGIN { print "a", "b" > "f"; printf "c" >> "f"; print "" > "f" })",
                 "a b\nc\n"),
          writes(R"(BEGIN { print "a" >> "f" })", "1 2\n10\na\n"),
          writes(R"(BEGIN { print "x" > "f"; close("f"); print "y" > "f"; close "no" })", "y\n"),
          writes(R"(func c() { close("f"); return 2 } BEGIN { print 1, c() > "f" })", "1 2\n"),
          prints(R"(print "now" > "g"; getline x < "g"; print x)", "now"),
          prints(hundred + R"(close(7); print > "more"; print "done")", "done"),
          dies(hundred + R"(print > "more")", "more makes too many open files"),
          dies(R"(print > "")", "Null file name in print or getline"),
          dies(R"(print > "no/f")", "Cannot open no/f: No such file or directory"),
      },
      {{"f", "1 2\n10\n"}});
}

// Reading from a named file leaves NR alone, while reading the main input advances it, even into a
// variable. A value read into x compares as text, so "10" < 9 gives 1. A failed read leaves x as
// it was: it still holds 10 at the end of f.
TEST(AwkStreams, Getline) {
  expect_cases(
      {
          prints(R"(getline < "f"; getline x < "f"; print NF, NR, (x < 9), getline x < "f", x)",
                 "2 0 1 0 10"),
          prints(R"(print getline < "none", getline x < "f" "!")", "-1 1!"),
          filters("{ getline; print NR, $2; getline x; print NR, x, $2; print getline x, x }",
                  "a b\nc d\ne f\n", "2 d\n3 e f d\n0 \n"),
          filters(R"({ $2 = "x"; getline line; print $0, line })", "a b\nc\n", "a x c\n"),
          filters(R"({ getline $2 < "-"; print NR, $0 })", "a b\nc\nd e\nf\n", "1 a c\n2 d f\n"),
      },
      {{"f", "1 2\n10\n"}});
}

// Joining binds tighter than the pipe, so "echo 1; echo 2" runs as one command and the sum is 3.
// Closing "cat > f" waits for it, so f is complete when it is read. system returns the wait status
// divided by 256: exit 3 gives 3, and death by signal 9 gives 9/256.
TEST(AwkStreams, Commands) {
  expect_cases({
      filters(R"(BEGIN { print "head" } { print | "sort" } END { close("sort"); print "tail" })",
              "b\na\n", "head\na\nb\ntail\n"),
      {.name = "a command is waited for",
       .argv = {"awk", R"(BEGIN { printf "b\na\n" | "sort > f" })"},
       .after = {{"f", "a\nb\n"}}},
      prints(
          R"(c = "echo a b; echo c"; c | getline; c | getline x; print $2, x, (c | getline), NR;)"
          R"(close(c); c | getline x; print x)",
          "b c 0 0\na b"),
      prints(R"(while ("echo " "1; echo 2" | getline x > 0) s += x; print s)", "3"),
      prints(R"(print 1 | "cat > f"; print 2 | "cat > g"; close("cat > f"); getline < "f"; print)",
             "1"),
      prints(R"(printf "a"; print system("echo b; exit 3"))", "ab\n3"),
      prints(R"(print system("kill -9 $$") * 256)", "9"),
      prints("print f()", "4", R"(func f() { return system("exit 4") })"),
  });
}

// Lost data turns a status of 0 into 2 but leaves an explicit 5 as it is. An exit of 256 would be
// 0 once cut to a byte, so it too must end as 2.
TEST(AwkStreams, LostDataNeverEndsInSuccess) {
  const std::string full = error("Write error: No space left on device");
  const std::string failed = warning("I/O error occurred on /dev/full") + kLineOne;
  expect_cases({
      {.argv = {"awk", "BEGIN { print; exit 0 }"},
       .out_file = "/dev/full",
       .err = full,
       .status = 2},
      {.argv = {"awk", "BEGIN { print; exit 5 }"},
       .out_file = "/dev/full",
       .err = full,
       .status = 5},
      {.argv = {"awk", R"(BEGIN { print > "/dev/full" })"}, .err = failed, .status = 2},
      {.argv = {"awk", R"(BEGIN { print > "/dev/full"; close("/dev/full"); exit 256 })"},
       .err = failed,
       .status = 2},
      {.argv = {"awk", R"(BEGIN { getline < "." })"},
       .err = warning("I/O error occurred on .") + kLineOne,
       .status = 2},
  });
}

TEST(AwkStreams, AnswersEachLineOnATerminal) {
  Process awk({.argv = {"awk", "{ print $1 * 2 }"}, .terminal = true});
  awk.send("21\n");
  // The answer must come while the input is still open, so output held back until the end would
  // fail here.
  awk.expect("42");
  // Byte 4 is the terminal's end-of-file character, which ends the input.
  awk.send("\4");
  EXPECT_EQ(awk.wait().status, 0);
}

}  // namespace
}  // namespace velmora::test
