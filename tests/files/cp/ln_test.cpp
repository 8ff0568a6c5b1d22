/*
 * Runs ln on small sets of files and checks what it leaves behind. Hard links are recognised by
 * comparing the FileId of two names and by the link count, symbolic links by their text. The
 * failing commands share one scratch directory, so a refusal that changed something would show in
 * the checks at the end. Two tests run ln as an ordinary user, since root is not held back by
 * directory permissions.
 */
#include <unistd.h>

#include "tests/files/expect.h"
#include "tests/support/cases.h"
#include "tests/support/must.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

const std::vector<File> kFiles = {{"a", "A"}, {"b", "B"}, {"d/"}, {.name = "link", .link = "a"}};
const std::string kError = "QV:ln: ERROR: ";

// Because status_of does not follow links, d/link is shown to be a hard link to the symbolic link
// itself, not to a. The count of 3 is therefore made up of a, d/a and b.
TEST(Ln, MakesAndReplacesHardLinks) {
  const Scratch scratch(kFiles);
  expect_success({.argv = {"ln", "a", "link", "d"}});
  expect_success({.argv = {"ln", "-fn", "a", "b"}});
  EXPECT_EQ(FileId(status_of("d/a")), FileId(status_of("a")));
  EXPECT_EQ(FileId(status_of("d/link")), FileId(status_of("link")));
  EXPECT_EQ(FileId(status_of("b")), FileId(status_of("a")));
  EXPECT_EQ(status_of("a").st_nlink, 3);
}

// The trailing slash of ../no/ is dropped both from the link's text and from the name made in d,
// and nothing has to exist at ../no. Even -f does not let a symbolic link replace b.
TEST(Ln, MakesSymbolicLinksButReplacesNothingWithThem) {
  expect_cases(
      {
          {.argv = {"ln", "-s", "../no/", "d"}, .after = {{.name = "d/no", .link = "../no"}}},
          {.argv = {"ln", "-sf", "a", "b"},
           .err = kError + "Cannot create b: File exists\n",
           .status = 2},
      },
      kFiles);
}

TEST(Ln, KeepsTheTargetWhenItFails) {
  const Scratch scratch(kFiles);
  expect_error({.argv = {"ln", "-n", "a", "b"}}, "ln: File exists");
  expect_error({.argv = {"ln", "d", "b"}}, "<d> is a directory");
  expect_error({.argv = {"ln", "link", "a"}}, "link and a are identical");
  expect_error({.argv = {"ln", "/dev/null", "b"}}, "/dev/null and b are on different file systems");
  expect_error({.argv = {"ln", "a", "no/b"}}, "Cannot link a to no/b: No such file or directory");
  expect_error({.argv = {"ln", "a"}},
               "Incorrect usage\n"
               "QV:ln: TO FIX: Usage: ln [-f] [-n] [-s] f1 f2\n"
               "                      ln [-f] [-n] [-s] f1 ... fn d1\n"
               "                      ln [-f] [-n] [-s] d1 d2");
  // Removing a name takes write permission on its directory, so mode 0555 on "./" stops even the
  // owner of b.
  scratch.give_to(ordinary_user());
  make_file({.name = "./", .mode = 0555});
  expect_error({.argv = {"ln", "a", "b"}, .user = ordinary_user()},
               "Cannot unlink b: Permission denied");
  EXPECT_EQ(read_file("a") + read_file("b"), "AB");
  EXPECT_EQ(names_in(".").size(), kFiles.size());
}

// In a sticky directory owned by root, the user may remove or rename only names of files they own.
// A temporary link to theirs could thus be neither renamed over mine nor removed again, and the
// count of 2 shows that none stays. Mode 0666 matters because Linux can refuse hard links to
// another user's file that one may not read and write.
TEST(Ln, LinksAnotherUsersFileInAStickyDirectory) {
  REQUIRE_ROOT();
  const Scratch scratch({{"theirs", "new", 0666}, {"mine", "old"}, {.name = "./", .mode = 01777}});
  must(chown("mine", ordinary_user(), ordinary_user()) == 0, "chown");
  expect_success({.argv = {"ln", "theirs", "mine"}, .user = ordinary_user()});
  EXPECT_EQ(read_file("mine"), "new");
  EXPECT_EQ(names_in(".").size(), 2);
}

}  // namespace
}  // namespace velmora::test
