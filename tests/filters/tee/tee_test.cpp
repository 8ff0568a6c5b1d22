/*
 * Runs `tee` with files, pipes and devices as outputs and checks what each one holds afterwards.
 * Tables cover the runs that need nothing but input and arguments. The descriptor limit and the
 * interrupt need a process with its own setup or a dialogue with it while it runs.
 */
#include <sys/resource.h>

#include <csignal>

#include "tests/support/cases.h"

namespace velmora::test {
namespace {

TEST(Tee, CopiesToEveryOutput) {
  const std::string large = repeated("0123456789\n", 20'000);
  // A `-` names a file here, not standard output. Each case finds "old\n" in `old` again, though
  // the second one replaces it.
  expect_cases(
      {
          {.argv = {"tee"}, .in = "x", .out = "x"},
          {.argv = {"tee", "old", "-"}, .in = "x", .out = "x", .after = {{"old", "x"}, {"-", "x"}}},
          {.argv = {"tee", "-a", "old"},
           .in = large,
           .out_file = "out",
           .after = {{"old", "old\n" + large}, {"out", large}}},
      },
      {{"old", "old\n"}});
}

TEST(Tee, TakesTurnsInPiecesOnlyForPipesAndDevices) {
  const std::string piece = "0123456789abcdef";
  // The input is 17 bytes, a piece of 16 and a "g". Taking turns piece by piece, the two appending
  // outputs leave both pieces in `f` and then "gg"; with regular files throughout, each writes its
  // 17 bytes in one go.
  const std::vector<File> in_pieces = {{"f", piece + piece + "gg"}};
  expect_cases(
      {
          {.argv = {"tee", "-a", "f", "f"},
           .in_file = "in",
           .out = piece + "g",
           .after = in_pieces},
          {.argv = {"tee", "-a", "f", "f", "/dev/null"},
           .in_file = "in",
           .out_file = "out",
           .after = in_pieces},
          {.argv = {"tee", "-a", "f", "f"},
           .in_file = "in",
           .out_file = "out",
           .after = {{"f", piece + "g" + piece + "g"}}},
      },
      {{"in", piece + "g"}});
}

TEST(Tee, ReportsTroubleAndGoesOn) {
  const std::string full = "QV:tee: ERROR: Write error: No space left on device\n";
  const std::string text = repeated("x", 40);
  // The 40 bytes make several pieces for /dev/full, yet one message is expected, so a failed
  // output is not tried again. With endless input, tee must stop once its sole output has failed.
  expect_cases({
      {.argv = {"tee", "-x", "f"},
       .err = "QV:tee: ERROR: Illegal option -- x\nQV:tee: TO FIX: Usage: tee [-ai] [file ...]\n",
       .status = 2,
       .absent = {"f"}},
      {.argv = {"tee", ".", "no/f", "/dev/full", "f"},
       .in = text,
       .out = text,
       .err = "QV:tee: ERROR: Cannot open .: Is a directory\n"
              "QV:tee: ERROR: Cannot access no/f: No such file or directory\n" +
              full,
       .status = 2,
       .after = {{"f", text}}},
      {.argv = {"tee"}, .in_file = "/dev/zero", .out_file = "/dev/full", .err = full, .status = 2},
      {.argv = {"tee"},
       .in_file = ".",
       .err = "QV:tee: ERROR: Read error in stdin: Is a directory\n",
       .status = 2},
  });
}

TEST(Tee, TakesMoreFilesThanTheSoftLimit) {
  const Scratch scratch;
  Invocation tee{.argv = {"tee"}, .in = "x", .prepare = [] {
                   // A hundred files exceed the soft limit of 20 but fit under the hard limit of
                   // 200, so tee has to raise its own limit.
                   const rlimit limit{20, 200};
                   setrlimit(RLIMIT_NOFILE, &limit);
                 }};
  for (int i = 1; i <= 100; ++i) tee.argv.push_back(std::to_string(i));
  EXPECT_EQ(run(tee).status, 0);
  EXPECT_EQ(read_file("100"), "x");
}

TEST(Tee, IgnoresInterruptsOnRequest) {
  Process tee({.argv = {"tee", "-i"}, .in = "a"});
  // Seeing the "a" first shows that tee is past its option handling when the signal comes; the "b"
  // then shows that it survived.
  tee.expect("a");
  tee.signal(SIGINT);
  tee.send("b");
  tee.expect("b");
  EXPECT_EQ(tee.finish().status, 0);
}

}  // namespace
}  // namespace velmora::test
