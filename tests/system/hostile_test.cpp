// Every installed name, with its output lost, a directory for its input, and the like.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <set>

#include "platform/root.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"
#include "tests/support/scratch.h"

namespace velmora::test {
namespace {

using Words = std::vector<std::string>;

// Runs a table of commands with one thing spoiled at a time, and checks that those that depend on
// it fail with a small status and a message while the others still succeed. The habits of a job
// say what it depends on; expect_failure_of() takes one habit and a function that spoils the
// Invocation, and the tests supply the pairs. A newly installed command must be added to the table
// or to the names tested apart, or the comparison with /usr/bin fails. The filling file system and
// the ignored child signal have job lists of their own.
enum Habit : unsigned {
  kSilent = 0,         // writes nothing on standard output
  kPrints = 1,         // does write there
  kReadsStdin = 2,     // needs its standard input
  kReadsLastWord = 4,  // needs the contents of its last operand, "file"
  // The values are bits, so a filter is 1 | 2 = 3 and must fail both when its output is spoiled
  // and when its input is.
  kFilter = kPrints | kReadsStdin,
  kReader = kPrints | kReadsLastWord,
};

struct Job {
  Words argv;
  // Habits joined with | give a plain number, not a Habit, hence the type.
  unsigned habits;
  std::string in = "text\n";
};

// Each of these works when nothing is in its way.
const std::vector<Job> kJobs = {
    {{"awk", "1"}, kFilter},
    {{"awk", "1", "file"}, kReader},
    {{"awk", "-f", "file"}, kReadsLastWord},
    {{"cat"}, kFilter},
    {{"cat", "file"}, kReader},
    {{"cat", "-v", "file"}, kReader},
    {{"chgrp", std::to_string(getgid()), "file"}, kSilent},
    {{"chmod", "600", "file"}, kSilent},
    {{"chown", std::to_string(getuid()), "file"}, kSilent},
    {{"cmp", "same", "file"}, kReadsLastWord},
    {{"cp", "file", "new"}, kSilent},
    {{"crypt", "-p"}, kFilter, "password"},  // a key, which it answers
    {{"date"}, kPrints},
    {{"dd"}, kFilter},
    {{"du"}, kPrints},
    {{"ed", "-s", "file"}, kFilter | kReadsLastWord, "p\n"},
    {{"expr", "1"}, kPrints},
    {{"find", ".", "-print"}, kPrints},
    {{"grep", "."}, kFilter},
    {{"grep", ".", "file"}, kReader},
    {{"jsh", "-c", "echo text"}, kPrints},
    {{"kc"}, kPrints},
    {{"ln", "file", "new"}, kSilent},
    {{"ls", "-l"}, kPrints},
    {{"mkdir", "new"}, kSilent},
    {{"mv", "file", "new"}, kSilent},
    {{"pg"}, kFilter},
    {{"pg", "file"}, kReader},
    {{"ps", "-e"}, kPrints},
    {{"pwd"}, kPrints},
    {{"rm", "file"}, kSilent},
    {{"rmdir", "-p", "dir"}, kPrints},
    {{"rsh", "-c", "echo text"}, kPrints},
    {{"sed", "p"}, kFilter},
    {{"sed", "p", "file"}, kReader},
    {{"settime", "-f", "same", "file"}, kSilent},
    {{"sh"}, kFilter, "echo text\n"},
    {{"sh", "file"}, kReadsLastWord},
    {{"sh", "-c", "read line && echo $line"}, kFilter},
    {{"sleep", "0"}, kSilent},
    {{"sort"}, kFilter},
    {{"sort", "file"}, kReader},
    {{"sort", "-m", "file"}, kReader},
    {{"tail"}, kFilter},
    {{"tail", "file"}, kReader},
    {{"tail", "+1", "file"}, kReader},
    {{"tee", "new"}, kFilter},
    {{"touch", "file"}, kSilent},
    {{"tr", "a", "b"}, kFilter},
    {{"wc"}, kFilter},
    {{"wc", "file"}, kReader},
};

// These need a terminal or a password; their own tests give them one.
const std::set<std::string> kTestedApart = {"kmq", "su", "zor"};

// Runs every job with one thing changed. Those with the habit must then fail and say so, and all
// others must go on working.
void expect_failure_of(Habit habit, const std::function<void(Invocation&)>& spoil) {
  for (const Job& job : kJobs) {
    SCOPED_TRACE(testing::PrintToString(job.argv));
    // Made anew for each job, since jobs such as rm and mv use the files up. The text is a comment
    // to both awk and sh, so "file" also serves as a program that does nothing, and "same" equals
    // it so that cmp succeeds.
    const Scratch scratch({{"file", "# text\n"}, {"same", "# text\n"}, {"dir/"}});
    Invocation invocation{.argv = job.argv, .in = job.in};
    const bool affected = (job.habits & habit) != 0;
    // The last word is replaced only where it names a file to be read; "expr 1" would otherwise
    // become "expr dir", which proves nothing. The other changes are made to unaffected jobs too,
    // which must not mind them.
    if (affected || habit != kReadsLastWord) spoil(invocation);

    const Outcome outcome = run(invocation);
    if (affected) {
      // Failing is not enough: 127, a shell's status for a command that was not found, would be
      // refused here.
      EXPECT_TRUE(outcome.status > 0 && outcome.status < 5) << "status " << outcome.status;
      EXPECT_NE(outcome.out + outcome.err, "");
    } else {
      EXPECT_EQ(outcome.status, 0) << outcome.err;
    }
  }
}

TEST(Hostile, TheTableHasEveryInstalledName) {
  // The set sorts the names and merges repeats, such as the three jobs of awk, so the list can be
  // compared with the directory's as it is.
  std::set<std::string> names = kTestedApart;
  for (const Job& job : kJobs) names.insert(job.argv.front());
  EXPECT_EQ(Words(names.begin(), names.end()), names_in(root_path("/usr/bin")));
}

TEST(Hostile, OutputOnAFullDisk) {
  expect_failure_of(kPrints, [](Invocation& job) { job.out_file = "/dev/full"; });
}

TEST(Hostile, OutputClosed) {
  // With descriptor 1 free, the next file a command opens can get that number, and output written
  // there would seem to succeed.
  expect_failure_of(kPrints, [](Invocation& job) { job.prepare = [] { close(STDOUT_FILENO); }; });
}

// Unlike /dev/full, a file system that fills up takes a part of the write that meets its end.
TEST(Hostile, OutputOnAFileSystemThatFills) {
  REQUIRE_SANDBOX();
  std::string text;
  // The lines come to 208,890 bytes, over three times the 61,440 that the small file system holds.
  for (int line = 0; line < 20'000; ++line) text += "line " + std::to_string(line) + '\n';
  // Block sizes matter here: "dd bs=100k" asks for 102,400 bytes at once, so its first write
  // already crosses the end and is cut short.
  const Words jobs[] = {
      {"awk", "1"},
      {"awk", R"({ print >"small/copy" })"},
      {"cat"},
      {"cat", "-v"},
      {"dd"},
      {"dd", "bs=100k"},
      {"grep", "."},
      {"pg"},
      {"sed", "p"},
      {"sed", "-n", "w small/copy"},
      {"sh", "-c", "echo ,p | ed -s file"},
      {"sh", "-c", "while read line; do echo $line; done"},
      {"sort"},
      {"sort", "-o", "small/copy"},
      {"tail", "+1"},
      {"tail", "-r"},
      {"tee", "small/copy"},
      {"tr", "a", "b"},
  };
  for (const Words& argv : jobs) {
    SCOPED_TRACE(testing::PrintToString(argv));
    const Scratch scratch({{"file", text}, {"small/"}});
    // Declared after the scratch directory that holds its mount point, and so destroyed before it.
    const Mount small = Mount::tmpfs("small", "size=60k");
    const Outcome outcome = run({.argv = argv, .in_file = "file", .out_file = "small/out"});
    EXPECT_TRUE(outcome.status > 0 && outcome.status < 5) << "status " << outcome.status;
    // Standard output goes to the full file system, so the message has to be on standard error.
    EXPECT_NE(outcome.err, "");
  }
}

TEST(Hostile, DirectoryAsStandardInput) {
  expect_failure_of(kReadsStdin, [](Invocation& job) { job.in_file = "dir"; });
}

TEST(Hostile, DirectoryAsOperand) {
  expect_failure_of(kReadsLastWord, [](Invocation& job) { job.argv.back() = "dir"; });
}

// An ignored SIGCHLD is inherited through exec, and the kernel then discards the status of
// children that end, so wait() has nothing to return. The expected output depends on those
// statuses: 3 from the subshell, 1 from "expr 0", and success from sleep before find prints.
TEST(Hostile, ChildSignalLeftIgnored) {
  const Scratch scratch;
  const std::pair<Words, std::string> jobs[] = {
      {{"awk", R"(BEGIN { print system("exit 3") })"}, "3\n"},
      {{"find", ".", "-exec", "sleep", "0", ";", "-print"}, ".\n"},
      {{"sh", "-c", "(exit 3); echo $?; expr 0; echo $?"}, "3\n0\n1\n"},
  };
  for (const auto& [argv, out] : jobs) {
    EXPECT_EQ(run({.argv = argv, .prepare = [] { std::signal(SIGCHLD, SIG_IGN); }}).out, out);
  }
}

}  // namespace
}  // namespace velmora::test
