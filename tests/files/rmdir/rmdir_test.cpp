/*
 * Runs rmdir on small directory trees and compares messages, exit status and the names left on
 * disk. Tables of cases go to expect_cases with a shared tree, which must be fresh for each case
 * because several remove the same directories. The last check builds its own tree, since the
 * expected message contains that tree's path.
 */
#include "tests/files/expect.h"
#include "tests/support/cases.h"

namespace velmora::test {
namespace {

const std::vector<File> kFiles = {{"a/b/c/"}, {"full/b/"}, {"full/f"}};
const std::string kError = "QV:rmdir: ERROR: ";

TEST(Rmdir, SaysWhyADirectoryStays) {
  // A failed operand does not stop the later ones, so full/b still goes after four errors. Mode
  // 0555 stops an ordinary user, where root would get past it.
  expect_cases(
      {
          {.argv = {"rmdir", "a/b/c", "a/b/"}, .after = {{"a/"}}, .absent = {"a/b"}},
          {.argv = {"rmdir", "-s", "full", "no", "full/f", ".", "full/b"},
           .err = kError + "full: Directory not empty\n" + kError +
                  "no: Directory does not exist\n" + kError +
                  "full/f: Path component not a directory\n" + kError +
                  ".: Cannot remove current directory or ..\n",
           .status = 2,
           .absent = {"full/b"}},
          {.argv = {"rmdir", "a/b/c"},
           .user = ordinary_user(),
           .files = {{.name = "a/b/", .mode = 0555}},
           .err = kError + "a/b/c: Search or write permission needed\n",
           .status = 2},
          {.argv = {"rmdir", "-p"}},
          {.argv = {"rmdir"},
           .err = kError + "Incorrect usage\nQV:rmdir: TO FIX: Usage: rmdir [-ps] dirname ...\n",
           .status = 2},
      },
      kFiles);
}

TEST(Rmdir, RemovesParents) {
  // With -p the walk up ends at the first parent that cannot go, and earlier removals stand:
  // ./a/b/c loses a, then fails at the dot.
  expect_cases(
      {
          {.argv = {"rmdir", "-p", "a//b/c/"},
           .out = "QV:rmdir: INFO: a//b/c/: Whole path removed.\n",
           .absent = {"a"}},
          {.argv = {"rmdir", "-p", "full/b"},
           .err = kError + "full/b: full not removed: Directory not empty\n",
           .status = 2,
           .absent = {"full/b"}},
          {.argv = {"rmdir", "-p", "./a/b/c"},
           .err = kError + "./a/b/c: . not removed: Cannot remove . or ..\n",
           .status = 2,
           .absent = {"a"}},
          {.argv = {"rmdir", "-ps", "full/b", "a/b/c"}, .status = 2, .absent = {"a"}},
          {.argv = {"rmdir", "-p", "a/b/c"},
           .out_file = "/dev/full",
           .err = kError + "Write error: No space left on device\n",
           .status = 2},
      },
      kFiles);

  const Scratch scratch({{"a/"}});
  // The absolute path leads the walk up to the working directory, empty by then, so nothing but
  // its being current can stop the removal.
  expect_error(
      {.argv = {"rmdir", "-p", scratch.path() + "/a"}},
      scratch.path() + "/a: " + scratch.path() + " not removed: Cannot remove current directory");
}

}  // namespace
}  // namespace velmora::test
