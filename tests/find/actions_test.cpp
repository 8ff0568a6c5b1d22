/*
 * Tests the actions of `find` that start other programs: a command per file, a command after a
 * question, commands for batches of files, and cpio fed with names. Small perl scripts stand in
 * for the commands and print their arguments or leave with a chosen status, which makes visible
 * what find passed on and how it took the result. The tables share `kFiles`, and cases add their
 * own scripts, often with a PATH of `.` so that the local `cpio` is found.
 */
#include "tests/support/cases.h"
#include "tests/support/paths.h"

namespace velmora::test {
namespace {

// A program for find to start.
File script(const std::string& name, const std::string& body) {
  // The first line names perl by its full path, so a script starts even when a case changes PATH.
  return {name, "#!" + host_program("perl") + "\n" + body + "\n", 0755};
}

const std::vector<File> kFiles = {{"a"},
                                  {"b"},
                                  script("say", R"(print "@ARGV\n")"),
                                  script("count", R"(print scalar @ARGV, "\n")"),
                                  script("no", "exit 3")};

std::vector<std::string> find(std::vector<std::string> expression) {
  expression.insert(expression.begin(), {"find", "a", "b"});
  return expression;
}

TEST(FindExec, RunsACommandForEachFile) {
  // `{}` is replaced when it is a whole argument, so `x{}` stays, and a `+` that does not follow
  // `{}` is an ordinary argument. Names printed by find must come before the output of the command
  // started after them. A command that exits with 3 makes the action false but leaves find's own
  // status at 0.
  expect_cases(
      {
          {.argv = find({"-print", "-exec", "./say", "{}", "x{}", "+", "{}", ";"}),
           .out = "a\na x{} + a\nb\nb x{} + b\n"},
          {.argv = find({"-exec", "./no", ";", "-print"})},
          {.name = "along PATH",
           .argv = find({"-exec", "say", ";", "-print"}),
           .env = {"PATH=/nowhere:."},
           .out = "\na\n\nb\n"},
          {.argv = {"find", "say", "-exec", "{}", "{}", ";"}, .env = {"PATH=."}, .out = "say\n"},
          {.argv = find({"-name", "a", "-exec", "./absent", ";", "-print"}),
           .err = "QV:find: ERROR: Cannot execute ./absent: No such file or directory\n",
           .status = 1},
          {.name = "the directory at hand is removed",
           .argv = {"find", "d", "-exec", "./remove", "{}", ";"},
           .files = {{"d/"}, script("remove", "rmdir shift")},
           .absent = {"d"}},
      },
      kFiles);
}

TEST(FindExec, Asks) {
  const std::string questions = "< ./say ... a >?   < ./say ... b >?   ";
  const std::vector<std::string> argv = find({"-ok", "./say", "{}", ";"});
  // Neither an empty line nor a capital Y is a yes. The last y has no newline, so it counts as
  // input that ended early: the command is not run for b and the status is 2.
  expect_cases(
      {
          {.argv = argv, .in = "no\nyes\n", .out = "b\n", .err = questions},
          {.argv = argv, .in = "\nY\n", .err = questions},
          {.argv = argv, .in = "y\ny", .out = "a\n", .err = questions, .status = 2},
      },
      kFiles);
}

TEST(FindExec, CollectsBatches) {
  // 19,480 bytes less 28, a slot and this environment leave room for 3,238 names of one letter; the
  // name that does not fit goes with them.
  const std::vector<std::string> bare = {"PATH", "HOME", "TZ", "A=123"};
  // One element becomes the program name, which leaves 3,240 names: 3,239 in the first batch and
  // one in the second.
  std::vector<std::string> many(3241, "a");
  many.front() = "find";
  many.insert(many.end(), {"-exec", "./count", "{}", "+"});
  // In a batch the `{}` before the `+` is expanded and an earlier one stays as it is. A failing
  // batch still lets `-print` run and shows up in the final status. With an environment of 30,000
  // bytes there is no room to collect, so each name gets its own command.
  expect_cases(
      {
          {.name = "the last batch first",
           .argv =
               find({"-exec", "./say", "{}", "{}", "+", "-exec", "./count", "{}", "+", "-print"}),
           .out = "a\nb\n2\n{} a b\n"},
          {.argv = find({"-name", "c", "-exec", "./say", "{}", "+"})},
          {.argv = find({"-exec", "./no", "{}", "+", "-print"}), .out = "a\nb\n", .status = 1},
          {.name = "full", .argv = many, .env = bare, .out = "3239\n1\n"},
          {.name = "no room",
           .argv = find({"-exec", "./say", "{}", "+"}),
           .env = {"A=" + repeated("x", 30000)},
           .out = "a\nb\n"},
      },
      kFiles);
}

TEST(FindCpio, MakesAnArchive) {
  const std::string cpio = host_program("cpio");
  for (const std::string action : {"-cpio", "-ncpio"}) {
    const Scratch scratch({{"d/f", "text\n"}, {.name = "cpio", .link = cpio}, {"copy/"}});
    EXPECT_EQ(run({.argv = {"find", "d", action, "archive"}, .env = {"PATH=."}}).status, 0);
    // Archives with character headers begin with 070707, which tells `-ncpio` from the binary
    // form.
    EXPECT_EQ(read_file("archive").starts_with("07070"), action == "-ncpio");
    EXPECT_EQ(run({.argv = {cpio, "-idvD", "copy"}, .in_file = "archive"}).status, 0);
    EXPECT_EQ(read_file("copy/d/f"), "text\n");
  }
}

TEST(FindCpio, FeedsTheChildAndPassesItsStatusOn) {
  const std::vector<std::string> here = {"PATH=."};
  const File echo = script("cpio", R"(print "@ARGV\n", <STDIN>)");
  // The 49,999 names of four bytes, newline included, are more than a Linux pipe holds by default,
  // so find is still writing when a child that reads nothing exits.
  std::vector<std::string> many(50000, "./a");
  many.front() = "find";
  many.insert(many.end(), {"-cpio", "x"});
  // The child prints its options and then the names, so `x` and `y` show both; a directory comes
  // after its contents. A name with a newline would reach cpio as two names, so it is left out and
  // the rest goes on. A failing child's status replaces the complaint about the broken pipe, a
  // killed one gives 255, and a child that succeeds without reading leaves the write error to be
  // reported.
  expect_cases(
      {
          {.argv = {"find", "d", "-cpio", "x", "-follow", "-ncpio", "y"},
           .env = here,
           .files = {echo, {"d/f"}},
           .after = {{"x", "-o\nd/f\nd\n"}, {"y", "-ocL\nd/f\nd\n"}}},
          {.argv = {"find", "d", "-cpio", "x"},
           .env = here,
           .files = {echo, {"d/f\nsecret"}},
           .err = "QV:find: ERROR: d/f\nsecret: Cannot pass a name with a newline to cpio\n",
           .status = 1,
           .after = {{"x", "-o\nd\n"}}},
          {.name = "fails without reading",
           .argv = many,
           .env = here,
           .files = {script("cpio", "exit 7")},
           .status = 7},
          {.name = "succeeds without reading",
           .argv = many,
           .env = here,
           .files = {script("cpio", "")},
           .err = "QV:find: ERROR: Write error: Broken pipe\n",
           .status = 1},
          {.name = "never reached",
           .argv = find({"-name", "c", "-cpio", "x"}),
           .env = here,
           .files = {script("cpio", "exit 7")}},
          {.name = "killed",
           .argv = find({"-cpio", "x"}),
           .env = here,
           .files = {script("cpio", "kill 9, $$")},
           .status = 255},
          {.argv = find({"-cpio", "x", "-print"}),
           .env = here,
           .out = "a\nb\n",
           .err = "QV:find: ERROR: Cannot execute cpio: No such file or directory\n",
           .status = 255},
      },
      kFiles);
}

TEST(FindCpio, RunsAScriptByAShellThatTheUserCannotReplace) {
  const std::string perl = host_program("perl");
  // The script has no `#!` line, so the system cannot start it directly and a shell must run it.
  // Perl takes that part, and the script prints a text that shows it did.
  const Scratch scratch(
      {{"cpio", R"(@names = <STDIN>; print "perl @ARGV")", 0755}, {.name = "own", .link = perl}});
  scratch.give_to(ordinary_user());
  const auto archive_with = [](const std::string& shell) {
    run({.argv = {"find", "cpio", "-cpio", "x"},
         .env = {"PATH=.", "SHELL=" + shell},
         .user = ordinary_user()});
    return read_file("x");
  };
  EXPECT_EQ(archive_with(perl), "perl -o");
  // The link leads to the same perl but lies in a directory that now belongs to the user, so it
  // must not be taken as the shell.
  EXPECT_NE(archive_with(scratch.path() + "/own"), "perl -o");
}

}  // namespace
}  // namespace velmora::test
