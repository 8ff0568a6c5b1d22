/*
 * Runs mkdir and checks the modes of the directories it makes and the errors for operands it
 * cannot make. Operands are handled one by one: a failing one is reported and sets the status to
 * 2, and the next ones are still tried. Errors in the options or the mode instead end the command
 * before anything is made.
 */
#include "tests/files/expect.h"
#include "tests/support/cases.h"

namespace velmora::test {
namespace {

std::string cannot_create(const std::string& name, const std::string& reason) {
  return "QV:mkdir: ERROR: Cannot create directory \"" + name + "\": " + reason + "\n";
}

// Under umask 027 a plain directory gets 0777 without 027, which is 0750. A mode given with -m is
// kept whole: 775 stays 0775, for the parents made by -p too, and 3777 keeps its set-group-id and
// sticky bits.
TEST(Mkdir, AppliesTheUmaskUnlessAModeIsGiven) {
  const Scratch scratch;
  const auto mask = [] { umask(027); };
  expect_success({.argv = {"mkdir", "plain/"}, .prepare = mask});
  expect_success({.argv = {"mkdir", "-pm", "775", "a//b/c"}, .prepare = mask});
  expect_success({.argv = {"mkdir", "-m3777", "shared"}, .prepare = mask});
  EXPECT_EQ(mode_of("plain"), 0750);
  for (const char* name : {"a", "a/b", "a/b/c"}) EXPECT_EQ(mode_of(name), 0775) << name;
  EXPECT_EQ(mode_of("shared"), 03777);
}

// With -p an existing directory, or a link to one, is no error, but a plain file of that name is.
// Trailing slashes are dropped before a name is reported, so "d/" appears as d and "/" as an empty
// name. Mode 8 is invalid because it is not an octal digit.
TEST(Mkdir, FailsExactlyWhenAnOperandDoes) {
  const std::string usage = "QV:mkdir: TO FIX: Usage: mkdir [-m mode] [-p] dirname ...\n";
  expect_cases(
      {
          {.argv = {"mkdir", "-p", "d", "link", "/", "d/x/../y"}, .after = {{"d/y/"}}},
          {.argv = {"mkdir", "d/", "no/x", "/", "new"},
           .err = cannot_create("d", "File exists") +
                  cannot_create("no/x", "No such file or directory") +
                  cannot_create("", "No such file or directory"),
           .status = 2,
           .after = {{"new/"}}},
          {.argv = {"mkdir", "-p", "f", "f/x/y", "new"},
           .err = cannot_create("f", "File exists") + cannot_create("f/x/y", "Not a directory"),
           .status = 2},
          {.argv = {"mkdir", "-m", "8", "new"},
           .err = "QV:mkdir: ERROR: Invalid mode\n",
           .status = 2,
           .absent = {"new"}},
          {.argv = {"mkdir", "-p"},
           .err = "QV:mkdir: ERROR: Incorrect usage\n" + usage,
           .status = 2},
          {.argv = {"mkdir", "-z", "new"},
           .err = "QV:mkdir: ERROR: Illegal option -- z\n" + usage,
           .status = 2},
      },
      {{"d/"}, {"f"}, {.name = "link", .link = "d"}});
}

}  // namespace
}  // namespace velmora::test
