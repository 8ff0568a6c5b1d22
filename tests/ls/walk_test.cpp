// Which files are listed, and in what order.

#include <filesystem>

#include "tests/support/cases.h"
#include "tests/support/paths.h"

namespace velmora::test {
namespace {

// Shared by most tests below. It has a capital that sorts before small letters, a hidden file, an
// empty directory and a link to a directory.
const std::vector<File> kFiles = {
    {"B"}, {"a"}, {"d/.dot"}, {"d/s/x"}, {"d/t/"}, {"e/y"}, {.name = "link", .link = "e"}};
const std::string kError = "QV:ls: ERROR: ";

// Operands that are files come first, then each directory under a heading; both groups are sorted
// whatever order they were given in. A lone directory gets no heading, and an empty operand means
// the current one. A link given as an operand is followed.
TEST(Ls, ListsFilesBeforeDirectories) {
  expect_cases(
      {
          {.argv = {"ls"}, .out = "B\na\nd\ne\nlink\n"},
          {.argv = {"ls", ""}, .out = "B\na\nd\ne\nlink\n"},
          {.argv = {"ls", "-a", "d"}, .out = ".\n..\n.dot\ns\nt\n"},
          {.argv = {"ls", "e", "d", "a"}, .out = "a\n\nd:\ns\nt\n\ne:\ny\n"},
          {.argv = {"ls", "-r", "d", "B", "e", "a"}, .out = "a\nB\n\ne:\ny\n\nd:\nt\ns\n"},
          {.argv = {"ls", "-dF", "link", "e/y", "d"}, .out = "d/\ne/y\nlink/\n"},
          {.argv = {"ls", "link"}, .out = "y\n"},
          {.name = "byte by byte, however long the names",
           .argv = {"ls", "n"},
           .files = {{"n/abcdefghijklmnopq"},
                     {"n/abcdefghijklmnop"},
                     {"n/abcdefghijklmnoQ"},
                     {"n/abcdefgh\x01"},
                     {"n/abcdefgh"},
                     {"n/\xc3\xa9"},
                     {"n/z"}},
           .out = "abcdefgh\nabcdefgh\x01\nabcdefghijklmnoQ\nabcdefghijklmnop\n"
                  "abcdefghijklmnopq\nz\n\xc3\xa9\n"},
      },
      kFiles);
}

// Plain -R does not enter the link to e, while -L does. The link again leads to d/s, which is not
// above it, so x is listed twice. The link self leads to e, the directory being listed, and
// entering it would not end: that is an error, unless -H is given too, when the link is listed and
// not entered.
TEST(Ls, Descends) {
  expect_cases(
      {
          {.argv = {"ls", "-R"},
           .out = "B\na\nd\ne\nlink\n\n./d:\ns\nt\n\n./d/s:\nx\n\n./d/t:\n\n./e:\ny\n"},
          {.argv = {"ls", "-Ra", "d/s/"}, .out = ".\n..\nx\n"},
          {.name = "a directory may be met twice",
           .argv = {"ls", "-RL", "d/"},
           .files = {{.name = "d/t/again", .link = "../s"}},
           .out = "s\nt\n\nd/s:\nx\n\nd/t:\nagain\n\nd/t/again:\nx\n"},
          {.name = "but not within itself",
           .argv = {"ls", "-RL", "e"},
           .files = {{.name = "e/self", .link = "."}},
           .out = "self\ny\n",
           .err = kError + "Cannot access directory e/self: Too many levels of symbolic links\n",
           .status = 2},
          {.argv = {"ls", "-RLH", "e"},
           .files = {{.name = "e/self", .link = "."}},
           .out = "self\ny\n"},
      },
      kFiles);
}

TEST(Ls, TakesPathsOfAnyLength) {
  const Scratch scratch;
  const std::string name(200, 'x');
  // Fifty names of 200 bytes and 49 slashes make a path of 10049 bytes. That is beyond the 4096
  // that Linux takes in one call, so ls has to go down in steps.
  make_nested(name, 50);
  const std::string deepest = name + repeated("/" + name, 49);
  const Outcome outcome = run({.argv = {"ls", "-R", name}});
  // The last directory is empty, so its heading ends the output.
  EXPECT_TRUE(outcome.out.ends_with(name + "\n\n" + deepest + ":\n"));
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(run({.argv = {"ls", "-a", deepest}}).out, ".\n..\n");
}

TEST(Ls, SortsByTheChosenTime) {
  const Scratch scratch({{"a"}, {"b"}, {"c"}});
  // The first pair is the access time and the second the modification time, each in seconds and
  // nanoseconds. a and b share the second 20, so the nanoseconds must decide between them; c has
  // the most nanoseconds but the earliest second, and must still come last.
  set_times("a", {3, 0}, {20, 1});
  set_times("b", {1, 0}, {20, 2});
  set_times("c", {2, 0}, {10, 3});
  EXPECT_EQ(run({.argv = {"ls", "-tm"}}).out, "b, a, c\n");
  EXPECT_EQ(run({.argv = {"ls", "-trm"}}).out, "c, a, b\n");
  // With both -u and -c the access times 3, 2 and 1 decide, although c is the later letter.
  EXPECT_EQ(run({.argv = {"ls", "-tucm"}}).out, "a, c, b\n");
  EXPECT_NE(run({.argv = {"ls", "-l", "a"}}).out.find("1970"), std::string::npos);
  // The status-change time was set by the system during this test, so -c must not show 1970.
  EXPECT_EQ(run({.argv = {"ls", "-lc", "a"}}).out.find("1970"), std::string::npos);
}

// -f gives the order in which the directory is read and overrides the other options given with it:
// no long lines, sorting, marks or descent.
TEST(Ls, ListsADirectoryAsItIsStored) {
  const Scratch scratch(kFiles);
  std::string stored;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    stored += entry.path().filename().string() + "\n";
  }
  // The newline put in front lets the search below find "." or ".." even on the first line.
  std::string listed = "\n" + run({.argv = {"ls", "-flstrRF"}}).out;
  // directory_iterator leaves out "." and "..", so they are taken from the listing. The newline
  // after each stays to begin the next line: "\n.\nB\n" becomes "\nB\n". If one were absent, erase
  // would throw.
  for (const std::string dots : {"\n.", "\n.."})
    listed.erase(listed.find(dots + "\n"), dots.size());
  EXPECT_EQ(listed, "\n" + stored);
}

TEST(Ls, ReportsWhatItCannotList) {
  const std::string usage = " -1RadCxmnlogrtucpFbqisfL [files]\n";
  // Mode 0444 lets the names be read but not the files behind them. Plain ls needs no more than
  // names and succeeds; -l must look at each file and fails.
  const std::vector<File> unsearchable = {{.name = "e/", .mode = 0444}};
  // One bad operand or entry gives status 2 but does not stop the rest. In the first case e still
  // gets its heading, since two operands were given.
  expect_cases(
      {
          {.argv = {"ls", "no", "e"},
           .out = "\ne:\ny\n",
           .err = kError + "Cannot access no: No such file or directory\n",
           .status = 2},
          {.argv = {"ls", "-f", "a"},
           .err = kError + "Cannot access directory a: Not a directory\n",
           .status = 2},
          {.argv = {"ls", "-l", "e"},
           .user = ordinary_user(),
           .files = {{.name = "e/", .mode = 0}},
           .err = kError + "Cannot access directory e: Permission denied\n",
           .status = 2},
          {.argv = {"ls", "e"}, .user = ordinary_user(), .files = unsearchable, .out = "y\n"},
          {.argv = {"ls", "-l", "e"},
           .user = ordinary_user(),
           .files = unsearchable,
           .out = "total 0\n",
           .err = kError + "Cannot access e/y: Permission denied\n",
           .status = 2},
          {.argv = {"ls", "-LF", "e"},
           .files = {{.name = "e/broken", .link = "no"}},
           .out = "y\n",
           .err = kError + "Cannot access e/broken: No such file or directory\n",
           .status = 2},
          {.argv = {"ls"},
           .out_file = "/dev/full",
           .err = kError + "Write error: No space left on device\n",
           .status = 2},
          {.argv = {"ls", "-z"},
           .err = kError + "Illegal option -- z\nQV:ls: TO FIX: Usage: ls" + usage,
           .status = 2},
          {.argv = {"kc", "-z"},
           .err = "QV:kc: ERROR: Illegal option -- z\nQV:kc: TO FIX: Usage: kc" + usage,
           .status = 2},
      },
      kFiles);
}

TEST(Ls, AnEntryThatVanishesIsNoFailure) {
  const Scratch scratch({{"d/gone"}, {"d/here"}});
  // strace makes the stat calls on "gone" fail as if the file had been removed after its name was
  // read. -F is there so that ls has to look at each entry. The trace goes to a file, which keeps
  // it out of the compared errors.
  const Outcome outcome = run({.argv = {host_program("strace"), "-o", "trace", "-P", "gone", "-e",
                                        "inject=%%stat:error=ENOENT", program("ls"), "-F", "d"}});
  EXPECT_EQ(outcome.out, "here\n");
  EXPECT_EQ(outcome.err, kError + "Cannot access d/gone: No such file or directory\n");
  // A missing operand gives 2, but an entry lost during the listing leaves the status at 0.
  EXPECT_EQ(outcome.status, 0);
}

}  // namespace
}  // namespace velmora::test
