/*
 * Runs kmq on a terminal against tables that the test writes, and compares its listing and errors.
 * The terminal turns each newline into `\r\n` and mixes both output streams in `out`.
 */
#include "platform/root.h"
#include "tests/support/cases.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

TEST(Kmq, ListsTheEntriesOfTheModule) {
  REQUIRE_SANDBOX();
  const Mount etc = Mount::over_root("/etc");
  const Outcome without_table = run({.argv = {"kmq"}, .terminal = true});
  EXPECT_EQ(without_table.out, "");
  EXPECT_EQ(without_table.status, 0);

  // The line without a second tab is left out and takes no number, while an empty description is
  // listed. A leading 1 shows as an asterisk; names are cut to 15 characters and descriptions to
  // 63.
  make_file({root_path("/etc/kmp"), "# note\n0\tus\tPlain keys\n1\tno description\n1\tde\t\n1\t" +
                                        repeated("n", 20) + "\t" + repeated("d", 70)});
  const Outcome listed = run({.argv = {"kmq", "-ignored"}, .terminal = true});
  EXPECT_EQ(listed.out, " 1  us               (Plain keys)\r\n 2* de               ()\r\n 3* " +
                            repeated("n", 15) + "  (" + repeated("d", 63) + ")\r\n");
  EXPECT_EQ(listed.status, 0);

  const Outcome lost = run({.argv = {"kmq"}, .terminal = true, .out_file = "/dev/full"});
  EXPECT_EQ(lost.out, "QV:kmq: ERROR: Write error: No space left on device\r\n");
  EXPECT_EQ(lost.status, 1);

  // Covers the first mount, so `kmp` can be made again, this time as a directory.
  const Mount other_etc = Mount::over_root("/etc");
  make_file({root_path("/etc/kmp/")});
  const Outcome unreadable = run({.argv = {"kmq"}, .terminal = true});
  EXPECT_EQ(unreadable.out, "QV:kmq: ERROR: Cannot push `kmp': Is a directory\r\n");
  EXPECT_EQ(unreadable.status, 1);
}

TEST(Kmq, NeedsATerminal) {
  expect_cases({{.argv = {"kmq"},
                 .err = "QV:kmq: ERROR: Cannot push `kmp': Inappropriate ioctl for device\n",
                 .status = 1}});
}

}  // namespace
}  // namespace velmora::test
