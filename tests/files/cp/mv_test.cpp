/*
 * Runs mv within one file system, on a terminal, and from a scratch directory to a tmpfs mounted
 * at far. A move inside one file system is a rename, while a move to far has to copy the file and
 * then remove the source, so those tests also look at times, modes, link texts and what a failure
 * leaves on either side. Files meant for the far side are made after the mount, or they would lie
 * hidden beneath it. Questions are tested as an ordinary user, because write protection does not
 * bind root.
 */
#include <unistd.h>

#include <filesystem>

#include "tests/files/expect.h"
#include "tests/support/cases.h"
#include "tests/support/must.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

using Names = std::vector<std::string>;

const std::vector<File> kFiles = {{"a", "A"}, {"b", "B"}, {"d/f"}, {.name = "link", .link = "a"}};
const std::string kError = "QV:mv: ERROR: ";

// A lone "-" ends the options, which makes "-e/" a name, and to-d, a link to a directory, stands
// for that directory. A link is moved as a link, with its text unchanged. Both twin and link lead
// to a, but neither passes through the other, so one may replace the other.
TEST(Mv, Renames) {
  expect_cases(
      {
          {.argv = {"mv", "-is", "a", "b"}, .after = {{"b", "A"}}, .absent = {"a"}},
          {.argv = {"mv", "-", "d/", "-e/"}, .after = {{"-e/f"}}, .absent = {"d"}},
          {.argv = {"mv", "a", "link", "to-d"},
           .files = {{.name = "to-d", .link = "d"}},
           .after = {{"d/a", "A"}, {.name = "d/link", .link = "a"}}},
          {.name = "one of two links onto the other",
           .argv = {"mv", "twin", "link"},
           .files = {{.name = "twin", .link = "./a"}},
           .after = {{.name = "link", .link = "./a"}}},
      },
      kFiles);
}

// d/second leads to a by way of link, so it counts as identical with both of them. Reading
// d/second at the end follows the whole chain, and "A" shows that every step of it is still in
// place.
TEST(Mv, RefusesWhatWouldLoseAFile) {
  const Scratch scratch(kFiles);
  make_file({.name = "d/second", .link = "../link"});
  expect_error({.argv = {"mv", "a", "."}}, "a and ./a are identical");
  expect_error({.argv = {"mv", "link", "a"}}, "link and a are identical");
  expect_error({.argv = {"mv", "d/second", "a"}}, "d/second and a are identical");
  expect_error({.argv = {"mv", "d/second", "link"}}, "d/second and link are identical");
  expect_error({.argv = {"mv", "d", "b"}}, "<d> is a directory");
  expect_error({.argv = {"mv", "a", "no/a"}}, "Cannot rename a to no/a: No such file or directory");
  EXPECT_EQ(read_file("d/second") + read_file("b"), "AB");
}

// With -i two questions can follow each other: whether to overwrite, then, as b is
// write-protected, whether to remove it. A no to the first ends the matter, an empty line counts
// as no, and -f silences both even next to -i. The mode is shown with its sticky bit, 1444.
TEST(Mv, AsksOnATerminal) {
  const std::string overwrite = "mv: overwrite b? ";
  const std::string is_protected = "mv: Existing b: 1444 mode. Remove (y/n)? ";
  const struct {
    std::string option;
    std::vector<std::pair<std::string, std::string>> talk;
    bool moved;
  } cases[] = {{"-i", {{overwrite, "n\n"}}, false},
               {"-i", {{overwrite, "yes\n"}, {is_protected, "y\n"}}, true},
               {"--", {{is_protected, "\n"}}, false},
               {"-fi", {}, true}};
  for (const auto& [option, talk, moved] : cases) {
    const Scratch scratch({{"a", "A"}, {"b", "B", 01444}});
    scratch.give_to(ordinary_user());
    Process mv({.argv = {"mv", option, "a", "b"}, .user = ordinary_user(), .terminal = true});
    // Each answer is sent only after its question has appeared, which checks the order as well as
    // the text.
    for (const auto& [question, answer] : talk) {
      mv.expect(question);
      mv.send(answer);
    }
    EXPECT_EQ(mv.wait().status, moved ? 0 : 2) << option;
    EXPECT_EQ(read_file("b"), moved ? "A" : "B") << option;
  }
}

TEST(Mv, MovesToAnotherFileSystem) {
  REQUIRE_SANDBOX();
  // 2,000 characters, so that a short fixed buffer for the link's text would cut it off.
  const std::string long_text = repeated("x/", 1000);
  const Scratch scratch({{"a", "A", 0666}, {.name = "link", .link = long_text}, {"far/"}});
  const Mount far = Mount::tmpfs("far");
  make_file({"far/a", "old", 0600});
  make_file({"far/link", "old"});
  must(mkfifo("fifo", 0600) == 0, "mkfifo");
  for (const char* name : {"a", "fifo"}) set_times(name, kAccessed, kModified);

  // Without -P the fifo is refused, and it has to stay for the next command, which moves it.
  expect_error({.argv = {"mv", "fifo", "far"}}, "fifo: FIFO file");
  expect_success({.argv = {"mv", "-P", "a", "link", "fifo", "far"}});
  EXPECT_EQ(names_in("."), Names{"far"});
  EXPECT_EQ(names_in("far"), (Names{"a", "fifo", "link"}));
  // Times are checked before far/a is read, as reading can change its access time.
  for (const char* name : {"far/a", "far/fifo"}) expect_times(name, kAccessed, kModified);
  EXPECT_EQ(read_file("far/a"), "A");
  // The source's mode, neither the 0600 of the replaced file nor 0666 cut down by a umask.
  EXPECT_EQ(mode_of("far/a"), 0666);
  EXPECT_EQ(status_of("far/fifo").st_mode, S_IFIFO | 0600);
  EXPECT_EQ(std::filesystem::read_symlink("far/link"), long_text);
}

// The user who moves the file may own it, share its group, both or neither, and each set-id bit
// survives only with its own match: owner user with group 0 turns 06755 into 04755. Both
// directories are open to all, so that the user can also remove a source that belongs to root.
TEST(Mv, KeepsSetIdBitsOnAnotherFileSystemOnlyWithTheirOwners) {
  REQUIRE_ROOT();
  REQUIRE_SANDBOX();
  const uid_t user = ordinary_user();
  const Scratch scratch({{.name = "./", .mode = 0777}, {"far/"}});
  const Mount far = Mount::tmpfs("far", "mode=777");
  for (const auto& [owner, group, mode] : set_id_cases(user)) {
    make_file({"source", "text"});
    // The mode is set after the owner, because chown can clear the set-id bits.
    must(chown("source", owner, group) == 0 && chmod("source", 06755) == 0, "chown");
    expect_success({.argv = {"mv", "source", "far/moved"}, .user = user});
    EXPECT_EQ(mode_of("far/moved"), mode);
    must(unlink("far/moved") == 0, "unlink");
  }
}

// The rows fail at different stages: while the text is written, 200,000 bytes not fitting into
// 64k; before anything is copied, for the directory and the socket; and after the copy, when the
// source cannot be removed from the read-only d. In the last case the copy must go and the old
// target come back. Type 140600 is the socket's st_mode in octal, S_IFSOCK plus 0600.
TEST(Mv, LeavesBothSidesAsTheyWereWhenAMoveFails) {
  REQUIRE_SANDBOX();
  const Scratch scratch({{"big", repeated("x", 200'000)}, {"d/f"}, {"far/"}});
  const Mount far = Mount::tmpfs("far", "size=64k");
  make_file({"far/old", "old"});
  make_file({.name = "d/link", .link = "f"});
  make_file({.name = "d/", .mode = 0555});
  must(mknod("socket", S_IFSOCK | 0600, 0) == 0, "mknod");
  const uid_t user = ordinary_user();
  scratch.give_to(user);

  const struct {
    std::string source, target, error;
  } cases[] = {
      {"big", "far/old", "Write error in far/old: No space left on device"},
      {"d", "far", "Cannot move directories across file systems"},
      {"socket", "far/old", "Unknown file type 140600"},
      {"d/f", "far/old", "Cannot unlink d/f: Permission denied"},
      {"d/link", "far/old", "Cannot unlink d/link: Permission denied"},
      {"d/link", "far/new", "Cannot unlink d/link: Permission denied"},
  };
  for (const auto& [source, target, error] : cases) {
    expect_error({.argv = {"mv", source, target}, .user = user}, error);
    EXPECT_TRUE(exists(source));
    // Exactly one name may remain, which rules out temporary files as well as a far/new from the
    // last row.
    EXPECT_EQ(names_in("far"), Names{"old"}) << error;
    EXPECT_EQ(read_file("far/old"), "old") << error;
  }
}

}  // namespace
}  // namespace velmora::test
