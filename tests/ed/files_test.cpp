/*
 * Runs the editor on real files and checks what it prints, its status, and what is left in the
 * directory. Tables of cases cover plain reading, writing and refusals, while the other tests set
 * up a Scratch directory by hand to look at inodes, owners, modes, full disks and restricted use.
 * Where something must change under a running editor, a Process is used: expect() waits until the
 * file has been read, the test then alters the directory, and send() goes on with the commands.
 * The last tests check the tab and size specifications that a text may carry.
 */
#include <fcntl.h>
#include <unistd.h>

#include "platform/root.h"
#include "tests/ed/scripts.h"
#include "tests/support/must.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

using namespace std::string_literals;
using Names = std::vector<std::string>;

TEST(EdFiles, ReadsAndWrites) {
  expect_cases(
      {
          {.name = "a new file",
           .argv = {"ed", "new"},
           .in = "a\nx\n.\nw\nw\nq\n",
           .out = "?new\n2\n2\n",
           .status = 2,
           .after = {{"new", "x\n"}}},
          {.name = "NULs and a missing newline",
           .argv = {"ed", "odd"},
           .files = {{"odd", "a\0b\nc"s}},
           .in = "w\n",
           .out = "QV:ed: WARNING: '\\n' appended\n5\n5\n",
           .after = {{"odd", "ab\nc\n"}}},
          {.name = "r and W",
           .argv = {"ed", "f"},
           .in = "1r g\n.=\nf\n1,2W g\nQ\n",
           .out = "24\n2\n2\nf\n6\n",
           .after = {{"g", "g\none\ng\n"}}},
          {.name = "r into nothing changes nothing",
           .argv = {"ed"},
           .in = "r g\nf\n",
           .out = "2\ng\n"},
          {.name = "an empty buffer",
           .argv = {"ed"},
           .in = "w g\n",
           .out = "0\n",
           .after = {{"g", ""}}},
          {.name = "a part elsewhere", .argv = {"ed", "f"}, .in = "2,3w g\n", .out = "24\n10\n"},
          {.name = "a part",
           .argv = {"ed", "f"},
           .in = "2,3w\n",
           .out = "24\n10\n?\n",
           .status = 2},
          {.name = "all elsewhere", .argv = {"ed", "f"}, .in = "1d\nw g\n", .out = "24\n20\n"},
          {.name = "slashes at the end", .argv = {"ed"}, .in = "e g//\nw\nf\n", .out = "2\n2\ng\n"},
          {.name = "through links, one of them dangling",
           .argv = {"ed", "-s", "g"},
           .files = {{.name = "link", .link = "f"}, {.name = "dangling", .link = "new"}},
           .in = "w link\nw dangling\n",
           .after = {{"f", "g\n"}, {"new", "g\n"}, {.name = "dangling", .link = "new"}}},
          {.name = "a read-only file",
           .argv = {"ed", "-s", "locked"},
           .user = ordinary_user(),
           .files = {{"locked", "x\n", 0444}},
           .in = "H\nw\n",
           .out = refusal("Cannot open file"),
           .status = 2},
          {.name = "in a read-only directory",
           .argv = {"ed", "-s", "g"},
           .user = ordinary_user(),
           .files = {{"d/x", "x\n"}, {"d/", "", 0555}},
           .in = "w d/x\n",
           .after = {{"d/x", "g\n"}}},
      },
      {{"f", kFive}, {"g", "g\n"}});
}

// After the refused "f !x", w and r still work on g, which doubles the five lines to 10. In the
// last case 511 bytes fit in a line and 512 do not, so reading stops with one line in the buffer.
TEST(EdFiles, RefusesWhatItCannotDo) {
  expect_scripts({
      {"r .\n", "?.\nQV:ed: ERROR: Cannot open input file\n"},
      {"w no/f\n", refusal("Cannot create output file")},
      {"w /dev/full\n", refusal("Write error")},
      {"wq\n", refusal("No space after command")},
      {"w a b\nw \n", repeated(refusal("Illegal or missing filename"), 2)},
      {"f " + repeated("n", 256) + "\n", refusal("Maximum of 64 characters in file names")},
      {"f !x\nw g\nr g\n=\n", refusal("Illegal redirection") + "10\n"},
      {"=\n", "QV:ed: ERROR: Line too long\n1\n",
       repeated("x", 511) + "\n" + repeated("y", 512) + "\n"},
  });
}

TEST(EdFiles, ReplacesOnlyAFileWithOneLink) {
  const Scratch scratch({{"single", "x\n"}, {"double", "x\n"}});
  // A second name for the same inode; it shows later whether "double" was written in place or
  // replaced.
  must(link("double", "twin") == 0, "link");
  if (is_root()) must(chown("single", 12, 34) == 0, "chown");
  // This comes after chown, because on Linux a change of owner or group clears the set-group-ID
  // bit of a file that its group may execute.
  must(chmod("single", 02751) == 0, "chmod");
  const struct stat before = status_of("single");

  EXPECT_EQ(run({.argv = {"ed", "-s"}, .in = "a\ny\n.\nw single\nw double\n"}).status, 0);
  const struct stat after = status_of("single");
  // A new inode number proves the replacement, so the mode and owners compared below were carried
  // over to a new file.
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(std::tie(after.st_mode, after.st_uid, after.st_gid),
            std::tie(before.st_mode, before.st_uid, before.st_gid));
  // Had "double" been replaced, "twin" would still hold the old "x".
  EXPECT_EQ(read_file("single") + read_file("twin"), "y\ny\n");
  EXPECT_EQ(names_in("."), (Names{"double", "single", "twin"}));
}

TEST(EdFiles, LeavesAnotherUsersFileTheirs) {
  REQUIRE_ROOT();
  const Scratch scratch({{"f", "x\n", 0666}});
  // The user owns the directory and could therefore replace root's file, but the new one would
  // belong to the user. That the owner is still 0 at the end shows a write in place.
  scratch.give_to(ordinary_user());
  must(chown("f", 0, 0) == 0, "chown");
  EXPECT_EQ(run({.argv = {"ed", "f"}, .user = ordinary_user(), .in = "s/x/y/\nw\nw\n"}).status, 0);
  EXPECT_EQ(read_file("f"), "y\n");
  EXPECT_EQ(status_of("f").st_uid, 0U);
}

TEST(EdFiles, KeepsItsTemporaryFilesToItself) {
  const Scratch scratch({{"f", "x\n"}, {"victim", "safe\n"}, {"tmp/"}});
  Process ed({.argv = {"ed", "f"}, .env = {"TMPDIR=tmp"}});
  // Once the size is out, the file has been read and the temporary file exists.
  ed.expect("2\n");
  const std::string name = names_in("tmp").at(0);
  EXPECT_TRUE(name.starts_with("ea"));
  EXPECT_EQ(status_of("tmp/" + name).st_mode & ALLPERMS, 0600U);

  // A link to "victim" waits under a name made of \a and the last five characters of the temporary
  // file's name. If the editor wrote through it, "victim" would change.
  make_file({.name = "\a" + name.substr(name.size() - 5), .link = "victim"});
  ed.send("s/x/y/\nw\n");
  EXPECT_EQ(ed.finish().status, 0);
  EXPECT_EQ(read_file("f") + read_file("victim"), "y\nsafe\n");
  EXPECT_EQ(names_in("tmp"), Names{});
}

TEST(EdFiles, NoticesAConcurrentUpdate) {
  const Scratch scratch({{"f", "x\n"}});
  Process ed({.argv = {"ed", "f"}});
  ed.expect("2\n");
  // The time is set back, not forward, so any difference from the remembered time has to count,
  // not just a newer one.
  const timespec times[] = {{.tv_sec = 1000}, {.tv_sec = 1000}};
  must(utimensat(AT_FDCWD, "f", times, 0) == 0, "utimensat");
  // Both plain writes are refused, while W appends its 2 bytes. Naming the file again with "f f"
  // lets the last w through.
  ed.send("H\nw\nw\nW\nf f\nw\n");
  EXPECT_EQ(ed.finish().out,
            "2\n" + repeated(refusal("Possible concurrent update"), 2) + "2\nf\n2\n");
}

TEST(EdFiles, KeepsTheOldFileWhenTheDiskIsFull) {
  REQUIRE_SANDBOX();
  const Scratch scratch({{"small/"}, {"big", repeated("0123456789\n", 10000)}});
  const Mount mount = Mount::tmpfs("small", "size=64k");
  // This file is made after the mount, since anything put there earlier would be hidden by it.
  make_file({"small/f", "old\n"});
  // The buffer of 110000 bytes cannot fit in 64k. The first w stops at the lack of space, the
  // second gets as far as a write error, and q still finds the buffer unsaved.
  EXPECT_EQ(
      run({.argv = {"ed", "small/f"}, .in = "H\nr big\nw\nw\nq\n"}).out,
      "4\n110000\n" + refusal("Filesystem out of space!") + refusal("Write error") + kUnsaved);
  EXPECT_EQ(read_file("small/f"), "old\n");
  EXPECT_EQ(names_in("small"), Names{"f"});

  // A buffer that was never changed is not taken for saved once its file could not be written.
  const std::string text = repeated("0123456789\n", 4000);
  // 44000 bytes fit in the 65536 once but not twice, so there is no room for a new copy beside the
  // old one.
  make_file({"small/g", text});
  EXPECT_EQ(run({.argv = {"ed", "small/g"}, .in = "H\nw\nw\nq\n"}).out,
            "44000\n" + refusal("Filesystem out of space!") + refusal("Write error") + kUnsaved);
  EXPECT_TRUE(read_file("small/g") == text);
  EXPECT_EQ(names_in("small"), (Names{"f", "g"}));

  // Now the temporary file is what does not fit. The error must leave the editor usable, with the
  // first line still readable.
  EXPECT_EQ(run({.argv = {"ed"}, .env = {"TMPDIR=small"}, .in = "H\nr big\n1p\nQ\n"}).out,
            refusal("I/O error on temp file") + "0123456789\n");
}

TEST(EdFiles, StaysInItsDirectoryWhenRestricted) {
  const Scratch scratch({{"f", "x\n"}, {"d/g", "secret\n"}});
  // Six commands that name a shell command or another directory are refused, and so is the bare w
  // after them. The refused "f d/g" leaves the name empty, as the next f shows. A slash at the
  // end, as in "e f/", is no way out of the directory and is accepted.
  const std::string in = "H\n!:\nw !:\nr !:\nr d/g\nw d/g\nf d/g\nw\nf\n,p\ne f/\nf\n";
  const std::string out = "2\n" + repeated(refusal("Restricted shell"), 7) + "\nx\n2\nf\n";
  EXPECT_EQ(run({.argv = {"ed", "f"}, .argv0 = "/bin/red", .in = in}).out, out);
  // The restriction follows from the name "red" or from a SHELL that is rsh, whether given by its
  // usual path or by the one under the root in use.
  for (const std::string& shell : {"/usr/bin/rsh"s, root_path("/usr/bin/rsh")}) {
    EXPECT_EQ(run({.argv = {"ed", "f"}, .env = {"SHELL=" + shell}, .in = in}).out, out);
  }
  // A file named on the command line is held to the same rule, and the buffer stays empty.
  EXPECT_EQ(run({.argv = {"ed", "d/g"}, .argv0 = "red", .in = "=\n"}).out, "?\n0\n");
}

// What the commands print for a text on a terminal that expands tabs, without the echo.
std::string on_terminal(const std::string& text, const std::string& commands) {
  const Scratch scratch({{"f", text}});
  Process ed({.argv = {"ed", "-s", "-p>", "f"}, .terminal = true, .prepare = [] {
                termios modes{};
                tcgetattr(STDIN_FILENO, &modes);
                // Assigning the flags, not adding to them, also turns off the change of \n to \r\n
                // that other terminal tests see. TAB3 makes the terminal itself turn tabs into
                // blanks.
                modes.c_oflag = OPOST | TAB3;
                modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
                tcsetattr(STDIN_FILENO, TCSANOW, &modes);
              }});
  ed.expect(">");
  ed.send(commands + "Q\n");
  // The output is complete from the start, including the first prompt that expect() has already
  // seen.
  return ed.wait().out;
}

// With t-3 the stops are columns 4 and 7. With t3,5 the third tab finds no stop, becomes one blank
// and is reported. With t-8 and s11, "bcde" starts in column 9 and would end in 12, so the e is
// cut off on display. With no usable stops the terminal expands the tab, and there the prompt
// takes up a column too.
TEST(EdFormat, ExpandsTabsAndChecksSizes) {
  const std::string too_long = "QV:ed: ERROR: line too long: lno = 2\n";
  EXPECT_EQ(on_terminal("/* <:t-a d m5 e:> */\na\tb\n", "p\nl\n"), ">a        b\n>a-\b>b\n>");
  EXPECT_EQ(on_terminal("<:t-3:>\n\ta\tb\n", "p\n"), ">   a  b\n>");
  EXPECT_EQ(on_terminal("<:t3,5:>\n\t\t\tb\n", "p\n"), ">     b\nQV:ed: ERROR: Tab count\n>");
  EXPECT_EQ(on_terminal("<:t-8 s11:>\na\tbcde\n", "p\nw\n"),
            too_long + ">a       bcd\nQV:ed: ERROR: too long\n>" + too_long + ">");
  EXPECT_EQ(on_terminal("<:t3 q:>\na\tb\n", "p\n"), ">a      b\n>");  // the terminal's stop
}

// The first group must be reported without keeping the line out of the buffer, hence the 1. The
// second must print as it stands and without a complaint.
TEST(EdFormat, ReportsMalformedSpecifications) {
  for (const char* spec : {"<:t10,5:>", "<:tx:>", "<:t-z:>", "<:t-:>", "<:q:>", "<:s5:", "<:<:"}) {
    expect_scripts({{"=\n", "QV:ed: ERROR: KTD spec problem\n1\n", spec + "\n"s}});
  }
  for (const char* spec : {"<:t10,5", "<:t-", "<:t-c3 s1:>\t<:q", "x\n<:q:>"}) {
    expect_scripts({{",p\n", spec + "\n"s, spec + "\n"s}});
  }
}

}  // namespace
}  // namespace velmora::test
