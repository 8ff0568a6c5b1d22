/*
 * Runs `du` as an ordinary user on small trees and compares its lines, in units of 512 bytes, with
 * sums worked out from file sizes. `line` builds an expected line, `own` gives a directory's
 * share, and `du` returns output followed by messages as one string. The directories are measured
 * when the test runs, because their size varies between file systems.
 */
#include <sys/vfs.h>
#include <unistd.h>

#include "tests/support/cases.h"
#include "tests/support/must.h"

namespace velmora::test {
namespace {

std::string line(off_t blocks, const std::string& path) {
  return std::to_string(blocks) + "\t" + path + "\n";
}

// What a small directory counts by itself, which depends on the file system.
off_t own(const std::string& directory) { return (status_of(directory).st_size + 511) / 512; }

std::string du(std::vector<std::string> argv, int status = 0) {
  argv.insert(argv.begin(), "du");
  // An ordinary user is needed for the unreadable directory below, since root could list it.
  const Outcome outcome = run({.argv = argv, .user = ordinary_user()});
  EXPECT_EQ(outcome.status, status) << testing::PrintToString(argv);
  return outcome.out + outcome.err;
}

TEST(Du, EstimatesFromSizes) {
  const Scratch scratch({{"f"}});
  struct statfs system {};
  must(statfs(".", &system) == 0, "statfs");
  if (system.f_bsize != 4096) GTEST_SKIP() << "needs a file system with blocks of 4 KiB";
  // The extra blocks follow from the size: none up to 12 blocks, then one per 1,024 begun beyond
  // them, one per two begun of those after the first, and one more past 1,049,612. For 1,037
  // blocks, 1,025 lie beyond the 12, which gives 2 + 1.
  const std::pair<off_t, off_t> estimates[] = {
      {0, 0},
      {1, 1},
      {6144, 12},
      {6145, 14},
      {512 * 1036, 1036 + 1},
      {512 * 1037, 1037 + 2 + 1},
      {512 * 1049612, 1049612 + 1025 + 512},
      {512 * 1049613, 1049613 + 1026 + 513 + 1},
      {off_t{1} << 41, (off_t{1} << 32) + (1 << 22) + (1 << 21) + 1},
  };
  for (const auto& [size, blocks] : estimates) {
    // The file is extended without writing data, so the blocks really in use would not give these
    // numbers.
    must(truncate("f", size) == 0, "truncate");
    EXPECT_EQ(du({"-s", "f"}), line(blocks, "f")) << size;
  }
}

TEST(Du, PrintsTheLinesAskedFor) {
  const Scratch scratch({{"d/e/f", "x"}, {"empty/"}});
  const off_t e = own("d/e") + 1;
  const off_t d = own("d") + e;
  // A file named directly prints nothing without `-a` or `-s`, and twice with both. The slash of
  // `d/` is gone from its line, while the empty directory keeps its own.
  EXPECT_EQ(du({"d"}), line(e, "d/e") + line(d, "d"));
  EXPECT_EQ(du({"-a", "d/"}), line(1, "d/e/f") + line(e, "d/e") + line(d, "d"));
  EXPECT_EQ(du({"-s", "d/", "empty/"}), line(d, "d") + line(own("empty"), "empty/"));
  EXPECT_EQ(du({"-s"}), line(own(".") + d + own("empty"), "."));
  EXPECT_EQ(du({"d/e/f"}), "");
  EXPECT_EQ(du({"-as", "d/e/f"}), repeated(line(1, "d/e/f"), 2));
}

TEST(Du, CountsLinksOnceAndEndsOnCycles) {
  const Scratch scratch({{"f", repeated("x", 1024)},
                         {.name = "l", .link = "f"},
                         {.name = "broken", .link = "nowhere"},
                         {.name = "d/up", .link = "."}});
  must(link("f", "g") == 0, "link");
  // `g` is a second name for the file `f`, so it gets no line. Without `-L` a symbolic link counts
  // one block for itself; with it, `l` counts the two blocks of its target.
  EXPECT_EQ(du({"-a", "broken", "f", "g", "l"}), line(1, "broken") + line(2, "f") + line(1, "l"));
  EXPECT_EQ(du({"-La", "l", "g"}), line(2, "l"));
  // `d/up` leads back to `d` itself, so following it would never end.
  EXPECT_EQ(du({"-Lr", "d"}, 1),
            line(own("d"), "d") + "QV:du: ERROR: d/up: Too many levels of symbolic links\n");
}

TEST(Du, FailsSilentlyUnlessAsked) {
  // Mode 0300 lacks read permission, so `shut` cannot be listed and adds nothing to `d`. The
  // status is 1 either way; `-r` adds the message.
  const Scratch scratch({{"d/shut/", "", 0300}});
  EXPECT_EQ(du({"d"}, 1), line(own("d"), "d"));
  EXPECT_EQ(du({"-r", "d"}, 1), line(own("d"), "d") + "QV:du: ERROR: d/shut: Permission denied\n");
  EXPECT_EQ(du({"-rs", "no"}, 1), "0\tno\nQV:du: ERROR: no: No such file or directory\n");
  EXPECT_EQ(du({"-k"}, 2),
            "QV:du: ERROR: Illegal option -- k\nQV:du: TO FIX: Usage: du [-Lars] [name ...]\n");
  expect_cases({{.argv = {"du"},
                 .out_file = "/dev/full",
                 .err = "QV:du: ERROR: Write error: No space left on device\n",
                 .status = 1}});
}

}  // namespace
}  // namespace velmora::test
