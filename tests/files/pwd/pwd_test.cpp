/*
 * Checks that pwd prints the real path of the current directory, and that wrong usage, a failed
 * write and a directory that no longer exists are reported with status 2.
 */
#include <unistd.h>

#include "tests/files/expect.h"
#include "tests/support/cases.h"
#include "tests/support/must.h"

namespace velmora::test {
namespace {

// Entering through link must still print d, the directory's own name.
TEST(Pwd, PrintsThePathWithoutLinks) {
  const Scratch scratch({{"d/"}, {.name = "link", .link = "d"}});
  must(chdir("link") == 0, "chdir");
  EXPECT_EQ(run({.argv = {"pwd"}}).out, scratch.path() + "/d\n");
}

TEST(Pwd, ReportsFailures) {
  expect_cases({{.argv = {"pwd", "x"},
                 .err = "QV:pwd: ERROR: Incorrect usage\nQV:pwd: INFO: Usage: pwd\n",
                 .status = 2}});
  const Scratch scratch({{"gone/"}});
  expect_error({.argv = {"pwd"}, .out_file = "/dev/full"}, "Write error: No space left on device");
  // Enters the directory first and then removes it from within, so that pwd starts in a place that
  // has no path any more.
  const auto lose_directory = [] { must(chdir("gone") == 0 && rmdir("../gone") == 0, "rmdir"); };
  expect_error({.argv = {"pwd"}, .prepare = lose_directory}, "Cannot determine current directory");
}

}  // namespace
}  // namespace velmora::test
