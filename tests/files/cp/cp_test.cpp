/*
 * Runs cp on files, trees and special files and checks the copies, their modes and times, and the
 * messages. Tables share kFiles, to which a case adds files of its own or changes the mode of one,
 * and list what must be there or absent afterwards. Tests that need owners, devices, FIFOs or a
 * small disk prepare a Scratch directory themselves, and are bound to root or the sandbox where
 * the system demands it. Much of it concerns failure: one bad source must not stop the others, and
 * no partial copy may stay behind.
 */
#include <sys/sysmacros.h>
#include <unistd.h>

#include "tests/files/expect.h"
#include "tests/support/cases.h"
#include "tests/support/must.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

// The modes differ on purpose: b is 0600 and a is 0666, so a copy over b shows whose mode was
// kept.
const std::vector<File> kFiles = {
    {"a", "A", 0666}, {"b", "old B", 0600}, {"d/e/f", "F"}, {.name = "link", .link = "a"}};
const std::string kError = "QV:cp: ERROR: ";

// The third line says cp whatever name the program was called by.
std::string usage(const std::string& name) {
  return "QV:cp: TO FIX: Usage: " + name + " [-i] [-p] f1 f2\n                      " + name +
         " [-i] [-p] f1 ... fn d1\n                      cp [-i] [-p] [-r] d1 d2\n";
}

// Without a terminal, -i asks nothing and copies. An existing target keeps its own mode unless -p
// is given, and a link as target is written through, not replaced. Slashes at the end of a name do
// not count.
TEST(Cp, CopiesFiles) {
  const std::string big = repeated("0123456789", 50'000);
  expect_cases(
      {
          {.name = "the umask is ignored", .argv = {"cp", "a", "c"}, .after = {{"c", "A", 0666}}},
          {.name = "no terminal", .argv = {"cp", "-i", "a", "b"}, .after = {{"b", "A", 0600}}},
          {.argv = {"cp", "-p", "a", "b"}, .after = {{"b", "A", 0666}}},
          {.argv = {"cp", "b", "link"}, .after = {{"a", "old B"}, {.name = "link", .link = "a"}}},
          {.argv = {"cp", "link", "d/e/f/", "d//"}, .after = {{"d/link", "A", 0666}, {"d/f", "F"}}},
          {.argv = {"cp", "big", "c"}, .files = {{"big", big}}, .after = {{"c", big}}},
      },
      kFiles);
}

// In the first case three sources fail, each with its message, and a is still copied; the status
// is 2 all the same. After a read error the new file c is removed, but the link to /dev/full
// stays. A target that is missing or no directory stops several sources before any is copied.
TEST(Cp, ReportsFailuresAndGoesOn) {
  expect_cases(
      {
          {.argv = {"cp", "no", "d/e", "d/e/f", "a", "d/e"},
           .err = kError + "Cannot access no: No such file or directory\n" + kError +
                  "<d/e> is a directory\n" + kError + "d/e/f and d/e/f are identical\n",
           .status = 2,
           .after = {{"d/e/f", "F"}, {"d/e/a", "A"}}},
          {.argv = {"cp", "a", "link"}, .err = kError + "a and link are identical\n", .status = 2},
          {.argv = {"cp", "secret", "b"},
           .user = ordinary_user(),
           .files = {{"secret", "", 0}},
           .err = kError + "Cannot open secret: Permission denied\n",
           .status = 2,
           .after = {{"b", "old B"}}},
          {.argv = {"cp", "a", "no/c"},
           .err = kError + "Cannot create no/c: No such file or directory\n",
           .status = 2},
          {.argv = {"cp", "/proc/self/mem", "c"},
           .err = kError + "Read error in /proc/self/mem: Input/output error\n",
           .status = 2,
           .absent = {"c"}},
          {.argv = {"cp", "a", "full"},
           .files = {{.name = "full", .link = "/dev/full"}},
           .err = kError + "Write error in full: No space left on device\n",
           .status = 2,
           .after = {{.name = "full", .link = "/dev/full"}}},
          {.argv = {"cp", "a", "b", "no"},
           .err = kError + "Cannot access no: No such file or directory\n",
           .status = 2},
          {.argv = {"cp", "a", "a", "b"},
           .err = kError + "Target b must be a directory\n" + usage("cp"),
           .status = 2},
          {.argv = {"cp", "-f", "a", "b"},
           .err = kError + "Illegal option -- f\n" + usage("cp"),
           .status = 2},
      },
      kFiles);
  // The name in the usage text is the last part of argv[0]. The message is passed here without its
  // final newline, so that of the usage text is cut off.
  expect_error({.argv = {"cp", "a"}, .argv0 = "/bin/copy"},
               "Incorrect usage\n" + usage("copy").erase(usage("copy").size() - 1));
}

// The read-only d/e is copied by an ordinary user, which works only if the mode is set after the
// directory is filled. A directory that was there keeps its mode and its other files. For "d/e/.."
// the final ".." is not added to the target, or b beside c would be overwritten. A subdirectory
// that cannot be read is reported, and its neighbours are still copied.
TEST(Cp, CopiesTrees) {
  expect_cases(
      {
          {.name = "to a new name",
           .argv = {"cp", "-r", "d", "c"},
           .user = ordinary_user(),
           .files = {{.name = "d/link", .link = "../a"}, {.name = "d/e/", .mode = 01555}},
           .after = {{.name = "c/e/", .mode = 01555}, {"c/e/f", "F"}, {"c/link", "A", 0666}}},
          {.name = "into what is there",
           .argv = {"cp", "-r", "d", "c"},
           .files = {{"c/d/e/g", "G"}, {.name = "c/d/e/", .mode = 0700}},
           .after = {{.name = "c/d/e/", .mode = 0700}, {"c/d/e/f", "F"}, {"c/d/e/g", "G"}}},
          {.name = "never beside the target",
           .argv = {"cp", "-r", "d/e/..", "c"},
           .files = {{"c/"}, {"d/b", "new B"}},
           .after = {{"c/b", "new B"}, {"b", "old B"}}},
          {.argv = {"cp", "-r", "d", "a"}, .err = kError + "a: Not a directory.\n", .status = 2},
          {.argv = {"cp", "-r", "d", "c"},
           .user = ordinary_user(),
           .files = {{"d/g", "G"}, {.name = "d/e/", .mode = 0300}},
           .err = kError + "d/e: Permission denied\n",
           .status = 2,
           .after = {{.name = "c/e/", .mode = 0300}, {"c/g", "G"}}},
      },
      kFiles);
}

TEST(Cp, NeverCopiesWithoutEnd) {
  const std::string name(203, 'x');
  // 1 + 5 * 204 = 1021 bytes. With "/1" a path has 1023 and is copied; with "/22" it has 1024 and
  // is refused.
  const std::string deep = "d" + repeated("/" + name, 5);  // of 1021 bytes
  // Without these checks the copy would feed on itself: d copied into its own subdirectory, a link
  // back to a parent, or a link that leads to the target.
  expect_cases(
      {
          {.argv = {"cp", "-r", "d", "d/e"},
           .err = kError + "d and d/e/d are identical\n",
           .status = 2,
           .absent = {"d/e/d"}},
          {.argv = {"cp", "-r", "d", "c"},
           .files = {{.name = "d/e/back", .link = ".."}},
           .err = kError + "d/e/back: Too many levels of symbolic links\n",
           .status = 2,
           .after = {{"c/e/f", "F"}},
           .absent = {"c/e/back"}},
          {.argv = {"cp", "-r", "d", "c"},
           .files = {{.name = "d/ahead", .link = "../c"}},
           .err = kError + "d/ahead and c/ahead are identical\n",
           .status = 2},
          {.name = "the limit on paths",
           .argv = {"cp", "-r", "d", "c"},
           .files = {{deep + "/1"}, {deep + "/22/f"}},
           .err = kError + deep + "/22: Name too long\n",
           .status = 2,
           .after = {{"c" + deep.substr(1) + "/1"}}},
      },
      kFiles);
}

TEST(Cp, KeepsTimesToTheNanosecond) {
  const Scratch scratch(kFiles);
  for (const char* name : {"d", "d/e/f"}) set_times(name, kAccessed, kModified);
  expect_success({.argv = {"cp", "-rp", "d", "c"}});
  // Making c/e/f alters the time of its directories, so the times of c have to be set after its
  // contents are written.
  for (const char* name : {"c", "c/e/f"}) expect_times(name, kAccessed, kModified);
}

TEST(Cp, ReportsTheModeAndTimesThatItCannotKeep) {
  REQUIRE_ROOT();
  // The mode 0777 lets the user create files in root's c/d, but only an owner may change its mode
  // or set its times. Both failures are reported and the file is copied nonetheless.
  const Scratch scratch({{"d/f", "F"}, {.name = "c/d/", .mode = 0777}});
  expect_error({.argv = {"cp", "-rp", "d", "c"}, .user = ordinary_user()},
               "chmod() failed on c/d: Operation not permitted\n" + kError +
                   "Cannot change times on c/d: Operation not permitted");
  EXPECT_EQ(read_file("c/d/f"), "F");
}

TEST(Cp, KeepsSetIdBitsOnlyWithTheirOwners) {
  REQUIRE_ROOT();
  const uid_t user = ordinary_user();
  // The directory itself is opened to all, so that the ordinary user can make the copy in it.
  const Scratch scratch({{"source", "text"}, {.name = "./", .mode = 0777}});
  for (const auto& [owner, group, mode] : set_id_cases(user)) {
    // The mode is set after the owner, since chown would clear the set-ID bits.
    must(chown("source", owner, group) == 0 && chmod("source", 06755) == 0, "chown");
    expect_success({.argv = {"cp", "-p", "source", "copy"}, .user = user});
    EXPECT_EQ(mode_of("copy"), mode);
  }
}

TEST(Cp, ReadsAFifoOnlyWhenToldTo) {
  const Scratch scratch({{"a", "A", 0666}});
  must(mkfifo("fifo", 0600) == 0, "mkfifo");
  // Without -P the FIFO is refused before it is opened; opening it for reading would wait for a
  // writer.
  expect_error({.argv = {"cp", "fifo", "b"}}, "fifo: FIFO file");
  // This runs in the background, because opening a FIFO for writing blocks until the reader of the
  // next line comes.
  Process writer({.argv = {"cp", "-p", "a", "fifo"}});
  expect_success({.argv = {"cp", "-P", "fifo", "b"}});
  EXPECT_EQ(writer.finish().status, 0);
  EXPECT_EQ(read_file("b"), "A");
  EXPECT_EQ(mode_of("fifo"), 0600) << "only a plain file takes the mode of its source";
}

TEST(Cp, LeavesTheModeAndTimesOfADeviceAlone) {
  REQUIRE_ROOT();
  REQUIRE_SANDBOX();  // where a device that is made can be opened
  const Scratch scratch({{"a", "A", 0755}});
  must(mknod("null", S_IFCHR | 0600, makedev(1, 3)) == 0, "mknod");
  set_times("a", kAccessed, kModified);
  // The times are those of the source swapped, so if cp carried them over it would show.
  set_times("null", kModified, kAccessed);
  expect_success({.argv = {"cp", "-p", "a", "null"}});
  EXPECT_EQ(mode_of("null"), 0600);
  expect_times("null", kModified, kAccessed);
}

TEST(Cp, RemovesAPartialCopyFromAFullDisk) {
  REQUIRE_SANDBOX();
  const Scratch scratch({{"big", repeated("x", 200'000)}, {"small/"}});
  const Mount small = Mount::tmpfs("small", "size=64k");
  // 200,000 bytes cannot fit in 64k, so the write fails after a part of the file is there.
  expect_error({.argv = {"cp", "big", "small"}},
               "Write error in small/big: No space left on device");
  EXPECT_FALSE(exists("small/big"));
}

}  // namespace
}  // namespace velmora::test
