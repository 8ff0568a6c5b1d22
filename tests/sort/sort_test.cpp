/*
 * Runs the sort program as a process of its own and checks its output, messages, exit status and
 * the files it leaves. Fixed inputs with fixed results go through expect_cases, while tests that
 * need bulky text, a signal at a certain moment or a special mount set up a Scratch directory and
 * run or steer the program themselves. Several of them send temporary files to "tmp" inside that
 * directory, so that listing it afterwards shows whether any were left behind.
 */
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <random>

#include "platform/format.h"
#include "tests/support/cases.h"
#include "tests/support/messages.h"
#include "tests/support/must.h"
#include "tests/support/paths.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

using namespace std::string_literals;

// Counted without the newline: 1,048,570 characters pass in ReadsAndWritesFiles, and one more
// gives "Record too large" in ReportsTrouble.
constexpr std::size_t kLongestLine = 1'048'570;

std::string error(const std::string& text) { return error_line("sort", text); }

// Callers append the source: "input file open\n" for the operand open, but just "file\n" for
// standard input.
const std::string kNewlineAdded = "QV:sort: WARNING: Missing NEWLINE added at end of ";

// Lines that begin with the numbers below `count`, each `copies` times.
struct Numbers {
  std::string shuffled;
  std::string sorted;
};

// Integer division makes neighbouring lines share a number: with 3 copies, i of 27 to 29 all give
// 9. The copies are identical, so `sorted` is the only right answer, and with one copy it is also
// what -nu must give.
Numbers numbers(int count, int copies, std::size_t padding) {
  Numbers text;
  std::vector<std::string> lines;
  for (int i = 0; i < count * copies; ++i) {
    text.sorted += lines.emplace_back(formatted("%d %s\n", i / copies, std::string(padding, 'x')));
  }
  // A default-constructed mt19937 has a fixed seed, so every run of the test gets the same
  // shuffle.
  std::ranges::shuffle(lines, std::mt19937());
  for (const std::string& line : lines) text.shuffled += line;
  return text;
}

// In the first case the second "-" finds standard input already used up, so b comes out once. In
// the second, a is read twice and is also the output, so it must be read in full before it is
// overwritten. No input at all must still create an empty output.
TEST(Sort, ReadsAndWritesFiles) {
  const std::string longest = repeated("x", kLongestLine) + "\n";
  expect_cases(
      {
          {.argv = {"sort", "a", "-y", "-", "-y64r", "-", "-T"}, .in = "b\n", .out = "c\nb\na\n"},
          {.argv = {"sort", "-oa", "a", "a"}, .after = {{"a", "a\na\nc\nc\n"}}},
          {.argv = {"sort", "-o", "new"}, .after = {{"new", ""}}},
          {.argv = {"sort", "open", "-"},
           .files = {{"open", "b"}},
           .in = "a",
           .out = "a\nb\n",
           .err = kNewlineAdded + "input file open\n" + kNewlineAdded + "file\n"},
          {.argv = {"sort", "-", "a"}, .in = longest, .out = "a\nc\n" + longest},
      },
      {{"a", "c\na\n"}});
}

TEST(Sort, SortsInOneRunOrMany) {
  const struct {
    int count;
    std::size_t padding;
  } sizes[] = {{10, 0}, {11, 0}, {3000, 0}, {8000, 100}, {3400, 2000}};
  // With three copies of each number the inputs range from 30 short lines to 10,200 lines of about
  // 2,006 bytes, some 20 MB.
  for (const auto [count, padding] : sizes) {
    SCOPED_TRACE(count);
    const Numbers text = numbers(count, 3, padding);
    const Scratch scratch{{"in", text.shuffled}, {"tmp/"}};
    // EXPECT_EQ would print both texts on a failure, which can be megabytes.
    EXPECT_TRUE(run({.argv = {"sort", "-n", "-T", "tmp", "in"}}).out == text.sorted);
    EXPECT_TRUE(run({.argv = {"sort", "-nu", "in"}}).out == numbers(count, 1, padding).sorted);
    EXPECT_TRUE(names_in("tmp").empty());
  }
}

TEST(Sort, KeepsAParticularOneOfEqualLines) {
  std::string two_to_a_block;
  std::string firsts;
  // From 10 to 41 all numbers have two digits, so their text order is their numeric order and the
  // 64 lines arrive already sorted by key.
  for (int i = 10; i < 42; ++i) {
    two_to_a_block += formatted("%d z\n%d a\n", i, i);
    firsts += formatted("%d z\n", i);
  }
  // The key +0 -1 covers only the first field, so lines such as "k 2" and "k 3" are equal, and
  // what follows the key reveals which of them -u kept.
  expect_cases({
      {.name = "the middle one of three",
       .argv = {"sort", "-u", "+0", "-1"},
       .in = "k 2\nk 3\nk 1\n",
       .out = "k 3\n"},
      {.name = "the later of two",
       .argv = {"sort", "-u", "+0", "-1"},
       .in = "k 2\nk 1\n",
       .out = "k 1\n"},
      {.name = "the first within a block",
       .argv = {"sort", "-u", "+0", "-1"},
       .in = two_to_a_block,
       .out = firsts},
      {.name = "that of the first file",
       .argv = {"sort", "-mu", "+0", "-1", "a", "b"},
       .files = {{"a", "k 2\nk 3\n"}, {"b", "k 1\n"}},
       .out = "k 2\n"},
      {.name = "that of a file which keeps coming first",
       .argv = {"sort", "-mu", "+0", "-1", "a", "b", "c"},
       .files = {{"a", "3 a\n"}, {"b", "1 b\n2 b\n3 b\n"}, {"c", "3 c\n"}},
       .out = "1 b\n2 b\n3 b\n"},
  });
}

// A merge compares only the next line of each input, so the unsorted 3, 2 merged with 1, 4 gives
// 1, 3, 2, 4. Where b or a is both input and output, its old lines must still reach the result.
TEST(Sort, Merges) {
  // With its newline this is 1,023 bytes, which pass by default. One more x makes 1,024, which is
  // too long unless -z raises the limit.
  const std::string longest = repeated("x", 1022) + "\n";
  expect_cases(
      {
          {.argv = {"sort", "-m", "a", "/dev/null", "-"},
           .in = "3\n2",
           .out = "1\n3\n2\n4\n",
           .err = kNewlineAdded + "file\n"},
          {.argv = {"sort", "-m", "a", "b", "-o", "b"}, .after = {{"b", "1\n2\n4\n"}}},
          {.argv = {"sort", "-m", "-", "b", "-oa"}, .in_file = "a", .after = {{"a", "1\n2\n4\n"}}},
          {.name = "lines that hold NUL bytes",
           .argv = {"sort", "-m", "-", "b"},
           .in = "1\0z\n3\0\n"s,
           .out = "1\0z\n2\n3\0\n"s},
          {.argv = {"sort", "-m"}, .in = longest, .out = longest},
          {.argv = {"sort", "-m"}, .in = "x" + longest, .err = error("Line too long"), .status = 1},
          {.argv = {"sort", "-mz1025"}, .in = "x" + longest, .out = "x" + longest},
          {.argv = {"sort", "-m", "-z", "4096"}, .in = "x" + longest, .out = "x" + longest},
      },
      {{"a", "1\n4\n"}, {"b", "2\n"}});
}

TEST(Sort, MergesAnyNumberOfFilesIntoOneOfThem) {
  // The last count takes more temporary files than two letters can name.
  for (const int count : {16, 17, 30, 31, 11'000}) {
    const Scratch scratch{{"a", "a\n"}, {"out", "b\n"}, {"tmp/"}};
    std::vector<std::string> argv(count - 1, "a");
    // The first "out" belongs to -o and the second is an operand, so there are `count` inputs: for
    // 16, fifteen times a and once out, whose b must survive being overwritten.
    argv.insert(argv.begin(), {"sort", "-m", "-T", "tmp", "-o", "out", "out"});
    EXPECT_EQ(run({.argv = argv}).status, 0);
    EXPECT_TRUE(read_file("out") == repeated("a\n", count - 1) + "b\n") << count;
    EXPECT_TRUE(names_in("tmp").empty());
  }
}

// Equal neighbours such as 10 and 10 count as sorted unless -u is given. With -f, A equals a, so
// -cuf reports it.
TEST(Sort, Checks) {
  expect_cases({
      {.argv = {"sort", "-c"}},
      {.argv = {"sort", "-cn"}, .in = "9\n10\n10\n"},
      {.argv = {"sort", "-c"}, .in = "b\na\n", .err = "QV:sort: INFO: disorder: a\n", .status = 1},
      {.argv = {"sort", "-cuf"},
       .in = "a\nA\n",
       .err = "QV:sort: INFO: non-unique: A\n",
       .status = 1},
  });
}

TEST(Sort, ReportsTrouble) {
  const std::string deep = repeated("d", 89);
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"-k2"}, "Incorrect usage"},
      {{"--"}, "Incorrect usage"},
      {{"-uo", "f"}, "Incorrect usage"},
      {{"-yr"}, "Incorrect usage"},
      {{"-z", "f"}, "Incorrect usage"},
      {{"-o"}, "Cannot identify output file"},
      {{"-Tdir", deep}, "Path name too long: " + deep},
      {{"-c", "-", "-"}, "Can check only 1 file"},
      {{"f", "no", "-of"}, "Cannot open no: No such file or directory"},
      {{"f", "-o."}, "Cannot create .: Is a directory"},
      {{"."}, "Read error in .: Is a directory"},
      {{"-m"}, "Read error on stdin: Is a directory"},
      {{"/dev/zero"}, "Record too large"},
      {{"-c", "/dev/zero"}, "Line too long"},
      {{"f", "-o/dev/full"}, "Write error while sorting: No space left on device"},
      {{"-m", "f", "-o/dev/full"}, "Write error while merging: No space left on device"},
  };
  for (auto [argv, text] : cases) {
    argv.insert(argv.begin(), "sort");
    const std::vector<File> files = {{"f", "b\na\n"}};
    // Standard input is a directory, so reading it fails; the row with -m alone relies on that.
    // Listing the files under `after` checks that f keeps its contents in each row, even where it
    // is named as the output.
    expect_cases({{.argv = argv, .in_file = ".", .err = error(text), .status = 1, .after = files}},
                 files);
  }
  expect_cases({{.argv = {"sort"},
                 .in = repeated("x", kLongestLine + 1) + "\n",
                 .err = error("Record too large"),
                 .status = 1}});
}

TEST(Sort, RemovesOnlyItsOwnTemporaryFilesOnASignal) {
  for (const int signal : {SIGHUP, SIGINT, SIGTERM, SIGPIPE}) {
    const Scratch scratch{{"tmp/"}};
    // Process 123 with "ab" gives "tmp/stm00123ab".
    const auto name = [](pid_t pid, const char* letters) {
      return formatted("tmp/stm%05d%s", pid, letters);
    };
    // Before sort starts, its process plants a link under the first name sort would choose; the
    // process id stays the same when the program is loaded. Sort must pass over "aa" and use "ab".
    // Writing through the link would create prey.
    Process sort(
        {.argv = {"sort", "-T", "tmp"}, .in = repeated("a line\n", 100'000), .prepare = [&] {
           make_file({.name = name(getpid(), "aa"), .link = "../prey"});
         }});
    sort.send("");  // once it reads, its trial of the directory, under the same name, is over
    sort.wait_until([&] { return exists(name(sort.pid(), "ab")); });
    EXPECT_EQ(status_of(name(sort.pid(), "ab")).st_mode & ALLPERMS, 0600U);
    sort.signal(signal);
    EXPECT_EQ(sort.wait().status, 1);
    // The planted link must be all that remains. substr(4) drops "tmp/", as names_in gives bare
    // names.
    EXPECT_EQ(names_in("tmp"), std::vector{name(sort.pid(), "aa").substr(4)});
    EXPECT_FALSE(exists("prey"));
  }
}

TEST(Sort, HeedsASignalWhereverItWaits) {
  const Scratch scratch{{"big", repeated("a line\n", 100'000)}, {"tmp/"}};
  must(mkfifo("lonely", 0600) == 0 && mkfifo("stuck", 0600) == 0, "mkfifo");
  // Holding both ends open lets sort open this pipe at once, but reading then finds no data and
  // writing blocks when the pipe is full. Nobody holds "lonely", so there the opening itself
  // blocks. The four words thus cover waits in open and in transfer, for input and for output.
  const Descriptor stuck = open_file("stuck", O_RDWR);
  for (const char* word : {"lonely", "stuck", "-olonely", "-ostuck"}) {
    Process sort({.argv = {"sort", "-T", "tmp", "big", word}});
    // The signal must come when there is a temporary file to remove and sort is blocked, not
    // merely busy.
    sort.wait_until([&] { return !names_in("tmp").empty() && sort.asleep(); });
    sort.signal(SIGTERM);
    const Outcome outcome = sort.wait();
    EXPECT_EQ(outcome.status, 1) << word;
    EXPECT_EQ(outcome.err, "") << word;
    EXPECT_TRUE(names_in("tmp").empty()) << word;
  }
}

TEST(Sort, LeavesSignalsIgnoredButNotABrokenPipe) {
  Process sort({.argv = {"sort"}, .prepare = [] { std::signal(SIGHUP, SIG_IGN); }});
  // These 230,000 bytes exceed the 65,536 that a Linux pipe holds by default, so sort must be
  // reading before all of them can be sent.
  sort.send(repeated("more than a pipe holds\n", 10'000));
  sort.signal(SIGHUP);
  EXPECT_EQ(sort.finish().status, 0);

  const Outcome broken = run({.argv = {"sort"}, .in = "a\n", .prepare = [] {
                                std::signal(SIGPIPE, SIG_IGN);
                                // The pipe object lasts only for this statement, which leaves
                                // standard output as a pipe without a reader. Sort must then end
                                // with status 1 and no message, although it was started with
                                // SIGPIPE ignored.
                                dup2(make_pipe().value().write_end.get(), STDOUT_FILENO);
                              }});
  EXPECT_EQ(broken.err, "");
  EXPECT_EQ(broken.status, 1);
}

TEST(Sort, CopesWithUnfitTemporaryDirectories) {
  REQUIRE_SANDBOX();
  const std::string text = repeated("a line\n", 100'000);
  const Scratch scratch{{"f", text}, {"small/"}};
  // A missing directory is no error: sort finds another place for its temporary files.
  EXPECT_TRUE(run({.argv = {"sort", "-T", "missing", "f"}}).out == text);

  // The 700,000 bytes of f cannot fit in 64k, so sort fails before it touches its output, which is
  // f itself. Being declared after scratch, the mount is destroyed before it.
  const Mount small = Mount::tmpfs("small", "size=64k");
  const Outcome full = run({.argv = {"sort", "-T", "small", "f", "-of"}});
  EXPECT_EQ(full.err, error("Write error while sorting: No space left on device"));
  EXPECT_EQ(full.status, 1);
  EXPECT_TRUE(names_in("small").empty());
  EXPECT_TRUE(read_file("f") == text);

  make_file({"sort", read_file(program("sort")), 0755});  // the root may lie under /tmp
  // The root directory of the new file system takes its single inode, so no file can be created in
  // /tmp.
  const Mount closed = Mount::tmpfs("/tmp", "nr_inodes=1");
  EXPECT_EQ(run({.argv = {"./sort", "-T", "missing"}}).err,
            error("Cannot locate temporary file: No space left on device"));
}

}  // namespace
}  // namespace velmora::test
