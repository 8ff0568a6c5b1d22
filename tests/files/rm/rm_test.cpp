/*
 * Runs rm on files, links and trees and checks three things: what goes, what is asked and what is
 * reported. Table cases feed the answers through standard input, while other tests drive rm as a
 * live process to answer at a chosen moment. Permission cases run as an ordinary user, since root
 * could remove the files anyway. The last tests cover trees that are awkward to walk: one that
 * holds the current directory, one that changes under rm, and one nested very deep.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "tests/files/expect.h"
#include "tests/support/cases.h"
#include "tests/support/must.h"

namespace velmora::test {
namespace {

using namespace std::string_literals;

const std::vector<File> kFiles = {{"f"}, {"d/e/g"}, {.name = "link", .link = "d"}};
const std::string kError = "QV:rm: ERROR: ";

// A link operand is removed as a link even with -r, and d/e/g behind it stays. After a first "-"
// the words "-x" and "-" are plain file names. The write-protected file goes without a question
// because standard input is no terminal.
TEST(Rm, RemovesFilesAndTrees) {
  expect_cases(
      {
          {.argv = {"rm", "-r", "f", "link"}, .after = {{"d/e/g"}}, .absent = {"f", "link"}},
          {.name = "links are not followed",
           .argv = {"rm", "-rf", "t"},
           .files = {{"t/.hidden"}, {.name = "t/u/link", .link = "../../d"}},
           .after = {{"d/e/g"}},
           .absent = {"t"}},
          {.argv = {"rm", "-", "-x", "-"}, .files = {{"-x"}, {"-"}}, .absent = {"-x", "-"}},
          {.name = "no question without a terminal",
           .argv = {"rm", "locked"},
           .user = ordinary_user(),
           .files = {{"locked", "", 0444}},
           .absent = {"locked"}},
      },
      kFiles);
}

// g cannot go because its directory d/e has mode 0555. With -f that refusal is silent and the
// status 0, but the directory that is then not empty is still reported. Most failures let rm go on
// to the next operand; a directory that cannot be opened ends it, so f stays.
TEST(Rm, ReportsWhatStays) {
  const std::vector<File> read_only = {{.name = "d/e/", .mode = 0555}};
  expect_cases(
      {
          {.argv = {"rm", "no", "d", "f"},
           .err = kError + "Cannot access no: No such file or directory\n" + kError +
                  "d not removed: directory\n",
           .status = 2,
           .absent = {"f"}},
          {.argv = {"rm", "d/e/g"},
           .user = ordinary_user(),
           .files = read_only,
           .err = kError + "d/e/g not removed: Permission denied.\n",
           .status = 2},
          {.argv = {"rm", "-f", "no", "d/e/g"}, .user = ordinary_user(), .files = read_only},
          {.argv = {"rm", "-rf", "d/e"},
           .user = ordinary_user(),
           .files = read_only,
           .err = kError + "Cannot remove directory d/e: Directory not empty\n",
           .status = 2},
          {.name = "an unreadable directory ends the command",
           .argv = {"rm", "-rf", "d", "f"},
           .user = ordinary_user(),
           .files = {{.name = "d/e/", .mode = 0}},
           .err = kError + "Cannot open d/e: Permission denied\n",
           .status = 2,
           .after = {{"f"}}},
          {.argv = {"rm", "-f", "-"},
           .err = kError + "Incorrect usage\nQV:rm: TO FIX: Usage: rm [-fir] file ...\n",
           .status = 2},
      },
      kFiles);
}

// Only an answer that begins with a small y is a yes: "Y" keeps f. A NUL ends an answer as a
// newline does, so "n\0y" answers two questions, and the s suffix keeps the text from being cut at
// the NUL. End of input counts as no.
TEST(Rm, AsksAboutEachFile) {
  const std::string ask_f = "rm: File f. Remove (y/n)? ";
  const std::string ask_e = "rm: Directory d/e/. Remove (y/n)? ";
  // A directory is asked about twice, before it is entered and again before it is removed. With
  // only two answers g goes and d/e/ stays; a no to the first question leaves out the other two.
  // The double slash comes from the slash at the end of the operand.
  const std::string ask_tree = ask_e + "rm: File d/e//g. Remove (y/n)? " + ask_e;
  expect_cases(
      {
          {.argv = {"rm", "-fi", "f"}, .in = "Y\n", .out = ask_f, .after = {{"f"}}},
          {.argv = {"rm", "-i", "f", "f"}, .in = "n\0y"s, .out = ask_f + ask_f, .absent = {"f"}},
          {.argv = {"rm", "-ri", "d/e/"}, .in = "yes\ny\ny\n", .out = ask_tree, .absent = {"d/e"}},
          {.argv = {"rm", "-ri", "d/e/"}, .in = "y\ny\n", .out = ask_tree, .after = {{"d/e/"}}},
          {.argv = {"rm", "-ri", "d/e/"}, .in = "n\ny\n", .out = ask_e, .after = {{"d/e/g"}}},
          {.argv = {"rm", "-i", "f"},
           .in_file = "d",
           .out = ask_f,
           .err = kError + "Read error in stdin: Is a directory\n",
           .status = 2},
          {.argv = {"rm", "-i", "f"},
           .out_file = "/dev/full",
           .err = kError + "Write error: No space left on device\n",
           .status = 2},
      },
      kFiles);
}

// The first question is about a, so link and c went without one, although link leads to the
// protected a. Both answers are sent at once: no for a, yes for b, which has no write permission
// either. The mode is shown without its set-user-id bit, 444 for 04444, and a no leaves the status
// at 0.
TEST(Rm, AsksOnATerminalAboutAProtectedFile) {
  const Scratch scratch({{"a", "", 04444}, {"b", "", 0400}, {"c"}, {.name = "link", .link = "a"}});
  scratch.give_to(ordinary_user());
  Process rm({.argv = {"rm", "link", "c", "a", "b"}, .user = ordinary_user(), .terminal = true});
  EXPECT_EQ(rm.expect("? "), "rm: a: 444 mode. Remove (y/n)? ");
  rm.send("n\ny\n");
  EXPECT_EQ(rm.wait().status, 0);
  EXPECT_EQ(names_in("."), std::vector{"a"s});
  EXPECT_EQ(run({.argv = {"rm", "-f", "a"}, .user = ordinary_user(), .terminal = true}).out, "");
  EXPECT_FALSE(exists("a"));
}

// The operand ../.. is top, which lies above the current directory. Everything beside the path is
// removed, other/ as well as here/f, while top, middle and here stay and are named in the error.
TEST(Rm, EmptiesButKeepsThePathToTheCurrentDirectory) {
  const Scratch scratch({{"top/other/f"}, {"top/middle/here/f"}});
  must(chdir("top/middle/here") == 0, "chdir");
  expect_error({.argv = {"rm", "-r", "../.."}},
               "Cannot remove any directory in the path\n\tof the current working directory\n"
               "\t../../middle/here");
  EXPECT_EQ(names_in("../.."), std::vector{"middle"s});
  EXPECT_TRUE(names_in(scratch.path() + "/top/middle/here").empty());
}

// While rm waits for an answer, d/e is moved away and a link to precious put in its place. Going
// by the name alone, rm would then delete precious/f.
TEST(Rm, DoesNotFollowALinkThatIsSwappedIn) {
  const Scratch scratch({{"d/e/f"}, {"precious/f"}});
  // Answers yes until the wanted question is on the screen and leaves that one open during the
  // swap. The four answers sent afterwards cover it and any questions that follow. At the end only
  // the link is removed and the real directory comes back, so that the tree can be used again.
  const auto swap_at = [](const std::string& question) {
    Process rm({.argv = {"rm", "-ri", "d"}});
    while (rm.expect("? ").find(question) == std::string::npos) rm.send("y\n");
    std::filesystem::rename("d/e", "moved");
    make_file({.name = "d/e", .link = "../precious"});
    rm.send("y\ny\ny\ny\n");
    EXPECT_EQ(rm.finish().status, 2);
    EXPECT_TRUE(exists("precious/f")) << question;
    std::filesystem::remove("d/e");
    std::filesystem::rename("moved", "d/e");
  };
  // This swap comes before rm enters d/e, the next one when it is already inside and about to
  // remove f. The order matters, as the second needs an f that the first left in place.
  swap_at("Directory d/e.");
  swap_at("File d/e/f.");
}

// With 20 descriptors rm cannot keep a directory open for each of 2,035 levels. The limit lies one
// level further: 2,036 one-letter names with 2,035 slashes between them make the 4,071 characters
// in the message.
TEST(Rm, GoesDeepWithFewDescriptorsUpToThePathLimit) {
  const Scratch scratch;
  const auto few_descriptors = [] {
    const rlimit limit = {20, 20};
    setrlimit(RLIMIT_NOFILE, &limit);
  };
  make_nested("d", 2035);
  expect_success({.argv = {"rm", "-r", "d/"}, .prepare = few_descriptors});
  EXPECT_FALSE(exists("d"));
  make_nested("d", 2036);
  expect_error({.argv = {"rm", "-r", "d"}}, "Path too long (4071/4072).");
}

}  // namespace
}  // namespace velmora::test
