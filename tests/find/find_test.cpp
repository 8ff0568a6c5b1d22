/*
 * Runs find on small made-up trees and checks what it prints, what it complains about and how it
 * exits. Queries that must succeed go through expect_found, which sorts the output, because the
 * order of entries in a directory is not fixed. Tests about order, messages or exit status compare
 * exact text with expect_cases or run. Command lines are written as one string and cut at white
 * space, so an operand here can neither be empty nor hold a blank. The files a query names have to
 * exist before it runs, which is why the Scratch comes first in each test that has one.
 */
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <sstream>

#include "tests/support/cases.h"
#include "tests/support/messages.h"
#include "tests/support/must.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

using Words = std::vector<std::string>;

// Follows the complaint when the command line as a whole is malformed or a word is not known.
// Errors about a known predicate's argument, or an unfinished expression, come without it.
const std::string kUsage = "QV:find: TO FIX: Usage: find path-list predicate-list\n";

std::string error(const std::string& text) { return error_line("find", text); }

// Reading with >> skips runs of blanks, so the trailing space left by repeated(") ", n) adds no
// empty word, and an empty string gives no words at all.
Words split(const std::string& text) {
  std::istringstream stream(text);
  return {std::istream_iterator<std::string>(stream), {}};
}

// One run of find that must succeed in silence with status 0. The operands leave out the command
// name, and found lists the expected names with blanks between them.
struct Query {
  std::string operands;
  std::string found;  // sorted, for the order of a directory's entries is the host's
};

// Sorts the output but not the expected names, so found must be written in byte order: "./d d/",
// since '.' comes before 'd'. Duplicates survive the sort, which lets "a a b" check that a was
// printed twice.
void expect_found(const std::vector<Query>& queries) {
  for (const auto& [operands, found] : queries) {
    const Outcome outcome = run({.argv = split("find " + operands)});
    Words names = split(outcome.out);
    std::ranges::sort(names);
    EXPECT_EQ(names, split(found)) << operands;
    EXPECT_EQ(outcome.err, "") << operands;
    EXPECT_EQ(outcome.status, 0) << operands;
  }
}

// Each command line must end with status 1 and exactly the message beside it.
TEST(Find, RefusesBadExpressions) {
  const auto illegal = [](const std::string& word) {
    return error("Illegal option -- " + word) + kUsage;
  };
  // The word blamed is the one at which parsing stops, so an empty group "( )" is reported at its
  // closing parenthesis. A second "!" straight after the first is refused, though "! ( ! -name b
  // )" is accepted in the next test. For -exec a "+" ends the command when it follows "{}"; "x +"
  // stays unfinished, and so does -ok with "{} +".
  const std::pair<std::string, std::string> mistakes[] = {
      {".", error("Incorrect usage") + kUsage},
      {"! -print", error("Incorrect usage") + kUsage},
      {"- -print", illegal("-")},
      {"-junk .", illegal("-junk")},
      {". .", error("No action specified")},
      {". -name x", error("No action specified")},
      {". ( -name x -print )", error("No action specified")},
      {". -o -print", illegal("-o")},
      {". -print ( -a -print )", illegal("-a")},
      {". -print ( )", illegal(")")},
      {". - -print", illegal("-")},
      {". -print x", illegal("x")},
      {". -print -o", illegal("-o")},
      {". -print !", illegal("!")},
      {". ! -a -print", error("Operand follows operand")},
      {". ! ! -print", error("Operand follows operand")},
      {". -print -o -a -print", error("Operand follows operand")},
      {". -print -name", error("Incomplete statement")},
      {". -print ( -name x", error("Incomplete statement")},
      {". -exec x {}", error("Incomplete statement")},
      {". -exec x +", error("Incomplete statement")},
      {". -exec ;", error("Incomplete statement")},
      {". -ok x {} +", error("Incomplete statement")},
      {". -user +12a -print", error("Cannot find +12a name")},
      {". -group no-such -print", error("Cannot find no-such name")},
      {". -perm -8 -print", error("-8 not octal")},
      {". -newer no -print", error("Cannot access no: No such file or directory")},
      {". -cpio no/a", error("Cannot create no/a: No such file or directory")},
  };
  for (const auto& [operands, err] : mistakes) {
    expect_cases({{.argv = split("find " + operands), .err = err, .status = 1}});
  }
}

// -a binds tighter than -o, so "-name a -o -name b -a -print" prints b alone. An -o with nothing
// after it holds for every file. A ")" that closes nothing ends the expression, so the -junk
// behind it is not looked at. A word such as "(x" is a path, as the parenthesis does not stand
// alone.
TEST(Find, CombinesPredicates) {
  const Scratch scratch({{"a"}, {"b"}, {"c"}, {"(x"}});
  // The longest query, traced: a is printed inside the group and again by the -print after it; b
  // passes the double negation and is printed once; c fails the group and reaches the last two
  // -print, which gives "a a b c c".
  expect_found({
      {"a b c ! -name b -print", "a c"},
      {"a b c -name a -print -o -print", "a b c"},
      {"a b c -name a -o -name b -a -print -o -name c", "b"},
      {"a b c ( -name a -o -name b ) -print", "a b"},
      {"a b c ! ( -name a -o -name b ) -print", "c"},
      {"a b c ( -name a -print -o ! ( ! -name b ) ) -print -o -print -print", "a a b c c"},
      {"a b -name a -o ! -print -print", "b"},
      {"a b ( -name a -o ) -print", "a b"},
      {"a -print ) -junk", "a"},
      {"a -name a )", ""},
      {"(x -print", "(x"},
  });
}

TEST(Find, TakesGroupsOfAnyDepth) {
  // The depth must be odd. "-name x" is false for ".", and 40001 negations turn that into true, so
  // "." is printed; with an even depth the output would be empty. A parser that calls itself for
  // each group would need as many nested calls.
  constexpr std::size_t kDepth = 40001;
  expect_cases({{.name = "deep",
                 .argv = split("find . " + repeated("! ( ", kDepth) + "-name x " +
                               repeated(") ", kDepth) + "-print"),
                 .out = ".\n"}});
}

TEST(Find, TestsKindsSizesAndPermissions) {
  // The sizes sit on both sides of a 512-byte block: 512 bytes count as one block and 513 as two.
  // So "-size 1" finds d/b, and "-size -2" finds d/b and the empty d/.a.c but not d/c.
  const Scratch scratch({{"d/.a.c", "", 0622},
                         {"d/b", repeated("x", 512), 0755},
                         {"d/c", repeated("x", 513), 04755},
                         {.name = "l", .link = "d"},
                         {"huge"}});
  // The second link raises the link count of d/b to two and shares its inode, so -links +1 and
  // -inum must both report the pair.
  must(mkfifo("p", 0600) == 0 && link("d/b", "b2") == 0, "make files");
  // Five thousand million does not fit in 32 bits, so the size must be held in a wider type.
  // Extending the file leaves a hole, and no data is written.
  must(truncate("huge", 5'000'000'000) == 0, "truncate");
  // A trailing slash is printed but does not count as part of the name: "d/" matches "-name d",
  // and its entries come out as d/b, not d//b. A leading dot gets no special treatment from "*.c".
  // An unknown letter after -type matches nothing and is no error.
  expect_found({
      {"d -name *.c -print", "d/.a.c"},
      {"d/ ./d -name d -print", "./d d/"},
      {"d/ -name [!d] -print", "d/b d/c"},
      {". -type d -print", ". ./d"},
      {". ( -type l -o -type pipe ) -print", "./l ./p"},
      {"/dev/null -type c -print", "/dev/null"},
      {". -type x -print", ""},
      {"d -type f -size 1 -print", "d/b"},
      {"d -type f -size -2 -print", "d/.a.c d/b"},
      {"d -type f -size +512c -print", "d/c"},
      {". -size 5000000000c -print", "./huge"},
      {"d -type f -perm 755 -print", "d/b"},
      {"d -type f -perm +755 -print", "d/b"},
      {"d -perm -022 -print", "d/.a.c"},
      {"d -perm -4000 -print", "d/c"},
      {". -type f -links +1 -print", "./b2 ./d/b"},
      {". -inum " + std::to_string(status_of("b2").st_ino) + " -print", "./b2 ./d/b"},
  });
}

// Ages are counted in whole days of 24 hours with the rest dropped, and -ctime looks at a time
// that cannot be set by hand.
TEST(Find, TestsTimes) {
  const Scratch scratch({{"old"}, {"soon"}, {"now"}});
  // Takes offsets in hours from now, negative for the past. utimensat expects the access time
  // first and the modification time second.
  const auto set_hours = [](const char* name, long read, long written) {
    const std::time_t now = std::time(nullptr);
    const timespec times[] = {{now + read * 3600}, {now + written * 3600}};
    must(utimensat(AT_FDCWD, name, times, 0) == 0, "utimensat");
  };
  // Read 100 hours ago is four full days, which passes "+3"; written 36 hours ago is one full day,
  // which matches "-mtime 1".
  set_hours("old", -100, -36);
  // A file written 23 hours in the future is less than a day off, so its age rounds to zero and
  // "-mtime 0" finds it beside now.
  set_hours("soon", 0, 23);
  // Setting the times is itself a status change made just now, so "-ctime -1" finds old as well. A
  // file is not newer than itself, so "-newer now" leaves now out.
  expect_found({
      {"old soon now -mtime 1 -print", "old"},
      {"old soon now -mtime 0 -print", "now soon"},
      {"old soon now -atime +3 -print", "old"},
      {"old soon now -ctime -1 -print", "now old soon"},
      {"old soon now -newer now -print", "soon"},
  });
}

TEST(Find, TestsOwners) {
  REQUIRE_ROOT();
  const Scratch scratch({{"r"}, {"u"}, {"g"}});
  // The number 54321 must have no entry among the users or groups of the host, for -nouser and
  // -nogroup depend on that.
  must(chown("u", 54321, 0) == 0 && chown("g", 0, 54321) == 0, "chown");
  // A sign may stand before a name too: "+root" means a group number above 0. Digits at the front
  // are enough to make a number, so "54321abc" selects u, while "+12a" is refused in the first
  // test.
  expect_found({
      {"r u g -user root -print", "g r"},
      {"r u g -user +100 -print", "u"},
      {"r u g -user 54321abc -print", "u"},
      {"r u g -group +root -print", "g"},
      {"r u g -nouser -print", "u"},
      {"r u g -nogroup -print", "g"},
  });
}

// The order is the point here, so the output is compared unsorted. That works on any host because
// each directory on the way holds a single entry. The link a/b/up leads back to a: with -follow it
// is printed, and counts as a directory, but is not entered again. -depth acts on the whole walk
// wherever it stands, and -prune then cuts nothing off.
TEST(Find, OrdersPrunesAndFollows) {
  expect_cases(
      {
          {.argv = split("find a -print"), .out = "a\na/b\na/b/up\n"},
          {.argv = split("find a -print -depth"), .out = "a/b/up\na/b\na\n"},
          {.argv = split("find a -name b -prune -print -o -print"), .out = "a\na/b\n"},
          {.argv = split("find a -depth -prune -print"), .out = "a/b/up\na/b\na\n"},
          {.argv = split("find l -print"), .out = "l\n"},
          {.argv = split("find l -follow -type d -print"), .out = "l\nl/b\nl/b/up\n"},
          {.argv = split("find l -follow -depth -print"), .out = "l/b/up\nl/b\nl\n"},
      },
      {{.name = "a/b/up", .link = ".."}, {.name = "l", .link = "a"}});
}

TEST(Find, KnowsFileSystems) {
  REQUIRE_SANDBOX();
  const Scratch scratch({{"m/"}, {.name = "broken", .link = "nowhere"}});
  // Being declared after scratch, mount is destroyed before it.
  const Mount mount = Mount::tmpfs("m");
  // Has to come after the mount, which would otherwise hide the file beneath it.
  make_file({"m/f"});
  // With -mount even the mount point ./m is left out. The file system to stay on is taken afresh
  // for each path, so in ". m -xdev" the file turns up once, under m.
  expect_found({
      {". -mount -print", ". ./broken"},
      {". m -xdev -name f -print", "m/f"},
      {". -local -nfs -print", ". ./broken ./m ./m/f"},
      {"m /proc/1 -prune -fstype proc -print", "/proc/1"},
      {"m /proc/1 -prune -fstype tmpfs -print", "m"},
  });
}

TEST(Find, ReportsFailuresAndGoesOn) {
  const std::string denied = ": Permission denied";
  const uid_t user = ordinary_user();
  // A failure sets the status to 1 but the walk goes on: f is still printed after the missing no.
  // A directory of mode 0300 can be searched but not read, and its own name is not printed in
  // either order. These cases run as an ordinary user because root is not held back by modes. Each
  // write to /dev/full fails for want of space.
  expect_cases(
      {
          {.argv = split("find no f -print"),
           .out = "f\n",
           .err = error("Cannot open no: No such file or directory"),
           .status = 1},
          {.argv = split("find d -print"),
           .user = user,
           .files = {{"d/shut/", "", 0300}},
           .out = "d\n",
           .err = error("Cannot read dir d/shut" + denied),
           .status = 1},
          {.argv = split("find d -depth -print"),
           .user = user,
           .files = {{"d/shut/", "", 0300}},
           .out = "d\n",
           .err = error("Cannot read dir d/shut" + denied),
           .status = 1},
          {.argv = split("find d -follow -print"),
           .files = {{.name = "d/l", .link = "nowhere"}},
           .out = "d\n",
           .err = error("Cannot follow symbolic link d/l: No such file or directory"),
           .status = 1},
          {.argv = split("find f -print"),
           .out_file = "/dev/full",
           .err = error("Write error: No space left on device"),
           .status = 1},
      },
      {{"f"}});

  const Scratch scratch({{"d/f"}});
  // With mode 0444 the names in d can be read, but the files behind them cannot be reached, so the
  // failure comes at d/f and not at d.
  must(chmod("d", 0444) == 0, "chmod");
  const Outcome outcome = run({.argv = split("find d -print"), .user = user});
  EXPECT_EQ(outcome.out + outcome.err, "d\n" + error("Cannot access d/f" + denied));
}

}  // namespace
}  // namespace velmora::test
