/*
 * Runs shell commands from within the editor: as escapes, as sources and targets of text, and
 * while signals arrive. Tables cover the plain cases; a live Process serves where a signal must
 * find the child already running, which its first output proves.
 */
#include <csignal>

#include "tests/ed/scripts.h"

namespace velmora::test {
namespace {

// The child shares the editor's input, so "read x" takes the line "this" and the editor must go on
// exactly after it, without having read ahead.
TEST(EdShell, RunsEscapes) {
  expect_scripts({
      {"1p\n!echo % \\%\n!! x\n2p\n", "one\necho f %\nf %\necho f % x\nf % x\ntwo\n"},
      {"!echo a\\\nb\n", "ab\n"},
      {"!read x; echo got $x\nthis\n=\n", "got this\n5\n"},
      {"!!\n", refusal("No remembered command")},
      {"1!echo\n", refusal("Illegal address count")},
      {"!echo " + repeated("x", 507) + "\n", refusal("Line too long")},
      {"!echo cut short", refusal("End of line expected")},
  });
  expect_cases({
      {.name = "no name", .argv = {"ed"}, .in = "!echo %\n", .out = "?\n", .status = 2},
      {.name = "a script file is shared too",
       .argv = {"ed"},
       .files = {{"script", "!read x; echo $x\nthis\n=\n"}},
       .in_file = "script",
       .out = "this\n!\n0\n"},
  });
}

// The big buffer is 1100000 bytes, more than a pipe holds by default, so writing to a command that
// just exits is bound to fail.
TEST(EdShell, ReadsFromAndWritesToCommands) {
  expect_cases(
      {
          {.argv = {"ed", "f"},
           .in = "1r !echo a b\n2w !read x; echo got $x\nE !echo c\np\nf\n",
           .out = "24\n4\ngot a b\n4\n2\nc\nf\n"},
          {.name = "a command that does not read",
           .argv = {"ed", "-s", "big"},
           .files = {{"big", repeated("0123456789\n", 100000)}},
           .in = "H\nw !exit\nw !exit\n=\n",
           .out = repeated(refusal("Write or open on pipe failed"), 2) + "100000\n",
           .status = 2},
      },
      {{"f", kFive}});
}

TEST(EdShell, OnlyTheChildIsInterrupted) {
  const Scratch scratch;
  Process ed({.argv = {"ed", "-p>"}, .terminal = true});
  ed.expect(">");
  ed.send("!exec grep -n x\nx\n");
  ed.expect("1:x\r\n");
  // This is the terminal's interrupt character, so the signal goes to the whole foreground group:
  // grep dies and the editor prompts again.
  ed.send("\003");
  ed.expect("!\r\n>");
  ed.send("q\n");
  EXPECT_EQ(ed.wait().status, 0);
}

TEST(EdShell, HangupDoesNotWaitForTheChild) {
  const Scratch scratch;
  Process ed({.argv = {"ed"}, .in = "a\nx\n.\n!echo ready; read x\n"});
  ed.expect("ready\n");
  ed.signal(SIGHUP);
  // The child is still waiting for its input while the buffer is saved.
  ed.wait_until([] { return exists("ed.hup") && read_file("ed.hup") == "x\n"; });
}

}  // namespace
}  // namespace velmora::test
