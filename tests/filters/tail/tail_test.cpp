/*
 * Runs `tail` on generated text and compares its output, messages and exit status with what the
 * text says they must be. In that text line N holds the number N, so a wrong starting point shows
 * at once. Tables of options go through shared helpers, while tests that depend on a file offset,
 * a pipe or a growing file set up the process themselves. Where a process is driven step by step
 * the order matters: start it, wait for a sign that it is ready, then write.
 */
#include "platform/format.h"
#include "tests/filters/tail/expect.h"
#include "tests/support/must.h"

namespace velmora::test {
namespace {

// The lines `first` to `last`, counting up or down.
std::string numbers(int first, int last) {
  // The loop stops one step past `last`, so both ends are included: numbers(12, 10) gives 12, 11
  // and 10.
  const int step = first <= last ? 1 : -1;
  std::string lines;
  for (int number = first; number != last + step; number += step) {
    lines += std::to_string(number) + "\n";
  }
  return lines;
}

TEST(Tail, CopiesThePartAskedFor) {
  const std::string text = numbers(1, 12);
  expect_cases({{.argv = {"tail", "f"}, .files = {{"f", text}}, .out = numbers(3, 12)}});
  // A count with `-` measures from the end, one with `+` names the first line or byte to copy: the
  // text begins "1\n2\n", so `+3c` starts at the 2. A bare `+` skips ten lines. The twenty-digit
  // counts do not fit in 64 bits and must act as very large ones. `-r` without a count reverses
  // the whole text, and `+2r` yields three lines.
  expect_from_file_and_pipe(text, {{"-", numbers(3, 12)},
                                   {"-3l", numbers(10, 12)},
                                   {"-0", ""},
                                   {"-99999999999999999999", text},
                                   {"-99999999999999999999b", text},
                                   {"-4c", "\n12\n"},
                                   {"+", numbers(11, 12)},
                                   {"+0", text},
                                   {"+1", text},
                                   {"+3", numbers(3, 12)},
                                   {"+20", ""},
                                   {"+3c", numbers(2, 12)},
                                   {"+99999999999999999999c", ""},
                                   {"-r", numbers(12, 1)},
                                   {"-2lrf", numbers(12, 11)},
                                   {"+2r", numbers(12, 10)}});
  // Lines are counted by their newlines, so the unfinished "c" comes on top of the one line that
  // `-1` asks for. Reversed output counts it as a line and gives it a newline, so `-2r` yields "c"
  // and the empty line.
  expect_from_file_and_pipe("a\n\nc", {{"-2", "a\n\nc"}, {"-1", "\nc"}, {"-2r", "c\n\n"}});
  expect_from_file_and_pipe("", {{"-r", ""}, {"-1", ""}});
}

TEST(Tail, HasNoLimit) {
  const std::string text = numbers(1, 300'000);
  // The text is 1,988,895 bytes long, so 1,500,000 bytes still fall inside it. A `b` is 512 bytes:
  // `-2b` gives the last 1024, while `+2b` begins at byte 1024, which is index 1023.
  expect_from_file_and_pipe(text, {{"-2", numbers(299'999, 300'000)},
                                   {"-299999", numbers(2, 300'000)},
                                   {"-300001", text},
                                   {"-1500000c", text.substr(text.size() - 1'500'000)},
                                   {"-2b", text.substr(text.size() - 1024)},
                                   {"+2b", text.substr(1023)},
                                   {"+200000c", text.substr(199'999)},
                                   {"+200000", numbers(200'000, 300'000)},
                                   {"-2r", numbers(300'000, 299'999)},
                                   {"-r", numbers(300'000, 1)}});
}

TEST(Tail, ReadsOnlyTheEndOfAFile) {
  const Scratch scratch;
  const Descriptor file = open_file("huge", O_WRONLY | O_CREAT);
  // The newline after the hole closes the line of zeros, so the last two lines are just a and b.
  // It is byte 1099511627777 counted from one, which puts the b at 1099511627780.
  must(write_all_at(file.get(), "\na\nb\n", off_t{1} << 40), "write a sparse file");
  EXPECT_EQ(run({.argv = {"tail", "-2", "huge"}}).out, "a\nb\n");
  EXPECT_EQ(run({.argv = {"tail", "+1099511627780c", "huge"}}).out, "b\n");
}

// Bytes fewer than the file holds are its last, even those before where standard input was left;
// more, and lines, begin there. Bytes skipped from the start are counted from the file's start.
// Larger files are read from the end, smaller ones through.
TEST(Tail, CountsTheBytesOfAFileWhereverItWasLeft) {
  const std::string small = numbers(1, 5);
  const std::string large = numbers(1, 300'000);
  const auto rest = [&](off_t offset) { return large.substr(static_cast<std::size_t>(offset)); };
  const auto last = [&](std::size_t count) { return large.substr(large.size() - count); };
  // The last 100 bytes hold about fourteen lines, fewer than the 30 asked for below.
  const off_t near_end = std::ssize(large) - 100;
  const Scratch scratch{{"small", small}, {"large", large}};
  struct Left {
    std::string name;
    off_t offset;
    std::string option;
    std::string out;
  };
  // `small` has ten bytes, so `-9c` reaches back before offset 2, but `-10c` starts at the offset.
  // `+3c` from offset 6 goes back to index 2, whereas `+1c` skips nothing and stays at 6.
  for (const Left& left : {
           Left{"small", 2, "-9c", "\n2\n3\n4\n5\n"},
           Left{"small", 2, "-10c", "2\n3\n4\n5\n"},
           Left{"small", 2, "-20c", "2\n3\n4\n5\n"},
           Left{"small", 2, "-3c", "\n5\n"},
           Left{"small", 20, "-3c", "\n5\n"},
           Left{"small", 2, "-9", "2\n3\n4\n5\n"},
           Left{"small", 8, "-3", "5\n"},
           Left{"large", near_end, "-200c", last(200)},
           Left{"large", near_end, "-1b", last(512)},
           Left{"large", near_end, "-5000b", rest(near_end)},
           Left{"large", near_end, "-1500000c", last(1'500'000)},
           Left{"large", 1000, formatted("-%zuc", large.size()), rest(1000)},
           Left{"large", near_end, "-30", rest(near_end)},
           Left{"large", 1000, "-2", numbers(299'999, 300'000)},
           Left{"small", 6, "+3c", "2\n3\n4\n5\n"},
           Left{"small", 6, "+1c", "4\n5\n"},
           Left{"small", 2, "+2", "3\n4\n5\n"},
           Left{"large", near_end, "+2b", large.substr(1023)},
       }) {
    const Outcome outcome = run_left_at(left.option, left.name, left.offset);
    EXPECT_EQ(outcome.status, 0);
    // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of text; the size is
    // shown instead.
    EXPECT_TRUE(outcome.out == left.out) << left.name << " from " << left.offset << " with "
                                         << left.option << ": " << outcome.out.size() << " bytes";
  }
}

TEST(Tail, ReadsANamedPipe) {
  const Scratch scratch;
  must(mkfifo("pipe", 0600) == 0, "mkfifo");
  for (const char* option : {"-2c", "+3c"}) {
    Process tail({.argv = {"tail", option, "pipe"}});
    Descriptor pipe;
    // A non-blocking open for writing fails until a reader has the pipe open, so success shows
    // that tail is there.
    tail.wait_until([&] { return bool(pipe = open_file("pipe", O_WRONLY | O_NONBLOCK)); });
    // Closing the writing end gives tail the end of input it needs to finish.
    must(write_all(pipe.get(), "abcd") && pipe.close(), "write to the pipe");
    EXPECT_EQ(tail.finish().out, "cd");
  }
}

TEST(Tail, FollowsAFileButNotAPipe) {
  const Scratch scratch{{"f", "a\nb\n"}};
  Process named({.argv = {"tail", "-1f", "f"}});
  Process standard({.argv = {"tail", "+2f"}, .in_file = "f"});
  // The first output must be seen before the append, or the new text could belong to the initial
  // copy and following would go untested.
  for (Process* tail : {&named, &standard}) EXPECT_EQ(tail->expect("\n"), "b\n");
  must(write_all(open_file("f", O_WRONLY | O_APPEND).get(), "c\nd"), "append");
  for (Process* tail : {&named, &standard}) EXPECT_EQ(tail->expect("d"), "c\nd");
  expect_cases({{.argv = {"tail", "-f"}, .in = "a\n", .out = "a\n"}});
}

TEST(Tail, ReportsTrouble) {
  // These break the pattern of a count, one unit, then `r` or `f`: two units, a unit after `r`,
  // `r` with bytes, an unknown letter, or a count after its unit.
  for (const char* option : {"-5cl", "-5lc", "-5ll", "-5bc", "-5rb", "-cr", "-rl", "-n", "-l5"}) {
    expect_cases({{.argv = {"tail", option},
                   .err = "QV:tail: ERROR: Incorrect usage\n"
                          "QV:tail: TO FIX: Usage:\ttail [+/-[n][lbc][f]] [file]\n"
                          "\t\t\ttail [+/-[n][l][r|f]] [file]\n",
                   .status = 2}});
  }
  // The failed open of 5 is reported and not the bad `-n`, so the file is opened before the option
  // is judged. /dev/zero never ends, so that case finishes through the failed write.
  expect_cases({
      {.argv = {"tail", "-n", "5"},
       .err = "QV:tail: ERROR: Cannot open 5: No such file or directory\n",
       .status = 2},
      {.argv = {"tail", "-f", "."}, .err = "QV:tail: ERROR: <.> is a directory\n", .status = 2},
      {.argv = {"tail", "."},
       .err = "QV:tail: ERROR: Read error in .: Is a directory\n",
       .status = 2},
      {.argv = {"tail", "+1f", "/dev/zero"},
       .out_file = "/dev/full",
       .err = "QV:tail: ERROR: Write error: No space left on device\n",
       .status = 2},
  });
}

}  // namespace
}  // namespace velmora::test
