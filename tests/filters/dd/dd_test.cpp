/*
 * Drives dd with single operands and combinations of them and compares the data, the record counts
 * and the status. Most conversions go through convert, which reads from a file because a pipe may
 * deliver short reads and change the counts. Where short reads are the subject, a terminal
 * supplies them instead. The later tests cover bad operands, failing transfers and an interrupt.
 */
#include <algorithm>
#include <csignal>

#include "tests/support/cases.h"
#include "tests/support/messages.h"

namespace velmora::test {
namespace {

using namespace std::string_literals;

// Each count has the form full+partial, so 13+1 means thirteen whole blocks and a shorter one.
std::string records(const std::string& in, const std::string& out) {
  return in + " records in\n" + out + " records out\n";
}

std::string error(const std::string& text) { return error_line("dd", text); }

// Input from a file, so that the size of every read is certain.
Outcome convert(std::vector<std::string> operands, const std::string& input) {
  const Scratch scratch{{"in", input}};
  operands.insert(operands.begin(), "dd");
  return run({.argv = operands, .in_file = "in"});
}

TEST(Dd, CopiesInBlocks) {
  const std::string big = repeated("x", 7000);
  // The 7000 bytes are 13 blocks of 512 and 344 more, or 6 of 1024 and 856 more. The operand 2x3k
  // is 6144 and overrides ibs, while 1w*2 is 4 bytes. The operands skip=1 and iseek=2 add up to
  // three blocks of 2, and count=0 sets no limit. With sync the last block 89 is padded to 4
  // bytes, then swapped to 98 and two NULs.
  expect_cases(
      {
          {.argv = {"dd"}, .err = records("0+0", "0+0")},
          {.argv = {"dd", "if=big"}, .out = big, .err = records("13+1", "13+1")},
          {.argv = {"dd", "if=big", "ibs=1k", "obs=1b"}, .out = big, .err = records("6+1", "13+1")},
          {.argv = {"dd", "if=big", "bs=2x3k", "ibs=1"}, .out = big, .err = records("1+1", "1+1")},
          {.argv = {"dd", "if=f", "ibs=1w*2", "obs=3", "count=2"},
           .out = "01234567",
           .err = records("2+0", "2+1")},
          {.argv = {"dd", "if=f", "bs=2", "skip=1", "iseek=2", "count=0"},
           .out = "6789",
           .err = records("2+0", "2+0")},
          {.name = "the output is emptied even with seek",
           .argv = {"dd", "of=f", "obs=2", "seek=1"},
           .in = "a",
           .err = records("0+1", "0+1"),
           .after = {{"f", "\0\0a"s}}},
          {.argv = {"dd", "if=f", "bs=4", "conv=swabsync"},
           .out = "1032547698\0\0"s,
           .err = records("2+1", "3+0")},
      },
      {{"f", "0123456789"}, {"big", big}});
}

TEST(Dd, SeeksBeyondFourGigabytes) {
  const Scratch scratch;
  run({.argv = {"dd", "of=f", "bs=1024k", "oseek=5000"}, .in = "a"});
  // 5000 blocks of 1,048,576 bytes are passed over before the single byte, an offset that does not
  // fit in 32 bits.
  EXPECT_EQ(status_of("f").st_size, 5'242'880'001);
  EXPECT_EQ(run({.argv = {"dd", "if=f", "bs=1024k", "iseek=5000"}}).out, "a");
}

TEST(Dd, GathersShortReadsUnlessOnlyBsIsGiven) {
  const auto typed = [](const std::string& operand) {
    const Scratch scratch;
    // Each \4 at the start of a line is an end of file on the terminal, and files=2 makes dd read
    // on past the first. The screen also shows the echoed input, so only its end is compared.
    const std::string screen =
        run({.argv = {"dd", "of=f", "files=2", operand}, .terminal = true, .in = "a\n\4b\n\4"}).out;
    EXPECT_EQ(read_file("f"), "a\nb\n");
    return screen;
  };
  // With bs alone each short read is written as its own partial block; with obs both are gathered
  // into one.
  EXPECT_TRUE(typed("bs=9").ends_with("0+2 records in\r\n0+2 records out\r\n"));
  EXPECT_TRUE(typed("obs=9").ends_with("0+2 records in\r\n0+1 records out\r\n"));
}

TEST(Dd, Converts) {
  // Block pads or cuts each line to cbs bytes, so with 4 the line abcdefghijk becomes abcd;
  // unblock strips the padding and puts the newlines back. With cbs at 0 lines stay as they are.
  // Of two opposing names the later one wins.
  const struct {
    std::string conversion, cbs, in, out;
  } cases[] = {
      {"ucase", "0", "az`{\xe9", "AZ`{\xe9"},
      {",ucase,,lcase", "0", "AZ@[a", "az@[a"},
      {"ebcdic", "0", "a^~\n", "\x81\x9a\x5f\x25"},
      {"ibm,ucase", "0", "a^~\xcb\xd5\xe5", "\xc1\x5f\xa1\x9a\xad\xbd"},
      {"ibm,ascii,lcase", "0", "\xc1\xf0\x40", "a0 "},
      {"block", "0", "a\nb", "a\nb"},
      {"block", "4", "a\n\nabcd\nabcdefghijk\nab", "a       abcdabcdab  "},
      {"ebcdic,lcase", "2", "A\n", "\x81\x40"},
      {"ibm", "2", "^", "\x5f\x40"},
      {"unblock,ucase", "4", "a b     abcdx ", "A B\n\nABCD\nX\n"},
      {"ascii", "2", "\x81\x40\x40\x40", "a\n\n"},
  };
  for (const auto& [conversion, cbs, in, out] : cases) {
    // Block sizes of 1 and 3 split records and lines at awkward places, so the conversion has to
    // carry its state from one read to the next.
    for (const char* sizes : {"bs=1", "bs=3", "bs=512"}) {
      EXPECT_EQ(convert({"conv=" + conversion, "cbs=" + cbs, sizes}, in).out, out)
          << conversion << ' ' << sizes;
    }
  }
  // Swapping stays inside each input block and an odd last byte keeps its place: 123 gives 213 and
  // 45 gives 54.
  EXPECT_EQ(convert({"conv=swab", "ibs=3"}, "12345").out, "21354");
}

TEST(Dd, ConvertsEveryByteToEbcdicAndBack) {
  std::string bytes(256, '\0');
  std::ranges::generate(bytes, [next = 0]() mutable { return static_cast<char>(next++); });
  EXPECT_EQ(convert({"conv=ascii"}, convert({"conv=ebcdic"}, bytes).out).out, bytes);

  // Two entries of the table that changed places would still come back right.
  std::uint32_t digest = 0;
  // Multiplying before each addition makes the digest depend on order, and unsigned overflow wraps
  // in a defined way.
  for (const unsigned char byte : convert({"conv=ascii"}, bytes).out) digest = digest * 257 + byte;
  EXPECT_EQ(digest, 1'898'187'904U);
}

TEST(Dd, CountsTruncatedRecords) {
  const std::vector<std::string> operands = {"conv=block", "cbs=2", "obs=2"};
  EXPECT_EQ(convert(operands, "ab\nabc\n").err, records("0+1", "2+0") + "1 truncated record\n");
  // The last abc has no newline but is still cut to 2 bytes and counted. The 4 bytes left fill two
  // output blocks.
  EXPECT_EQ(convert(operands, "abc\nabc").err, records("0+1", "2+0") + "2 truncated records\n");
}

TEST(Dd, RefusesBadOperands) {
  // An unknown conversion is quoted together with the rest of its list. An empty number reads as
  // zero. The size 4kkk is exactly 2 to the 32nd, and 1kkkkkkk, which is 2 to the 70th, is held at
  // the largest 64-bit value instead of wrapping.
  const std::pair<std::string, std::string> cases[] = {
      {"size=1", "Bad argument: \"size=1\""},
      {"conv=swab,foo,sync", "Bad argument: \"foo,sync\""},
      {"bs=0", "Buffer sizes cannot be zero"},
      {"obs=", "Buffer sizes cannot be zero"},
      {"cbs=80", "cbs must be zero if no block conversion requested"},
      {"bs=2x12q", "Bad numeric argument: \"2x12q\""},
      {"bs=21474836500", "Bad numeric argument: \"21474836500\""},
      {"count=214748365", "Argument out of range: \"214748365\""},
      {"bs=4kkk", "Argument out of range: \"4294967296\""},
      {"bs=1kkkkkkk", "Argument out of range: \"18446744073709551615\""},
      {"if=no", "Cannot open no: No such file or directory"},
      {"of=.", "Cannot create .: Is a directory"},
      {"iseek=1", "Input seek error: Illegal seek"},
      {"seek=1", "Output seek error: Illegal seek"},
  };
  for (const auto& [operand, text] : cases) {
    expect_cases({{.argv = {"dd", operand}, .err = error(text), .status = 2}});
  }
}

TEST(Dd, ReportsFailedTransfers) {
  const std::string read_error = error("Read error: Is a directory");
  std::string tolerated;
  // With noerror each failed read counts as a full block of NULs and prints the statistics so far.
  // The sixth failure ends the run, leaving five blocks of 2 bytes, the 10 NULs expected below.
  for (const char* count : {"0+0", "1+0", "2+0", "3+0", "4+0"}) {
    tolerated += read_error + records(count, "0+0");
  }
  expect_cases({
      {.argv = {"dd", "if=."}, .err = read_error + records("0+0", "0+0"), .status = 2},
      {.argv = {"dd", "if=.", "ibs=2", "conv=noerror"},
       .out = std::string(10, '\0'),
       .err = tolerated + read_error + records("5+0", "0+1"),
       .status = 2},
      {.argv = {"dd", "if=.", "skip=9"},
       .err = repeated(error("Read error during skip: Is a directory"), 5) +
              error("Skip failed: Is a directory"),
       .status = 2},
      {.argv = {"dd", "skip=2"},
       .in = "a",
       .err = error("Cannot skip past end-of-file: Success"),
       .status = 3},
      {.argv = {"dd", "if=/dev/zero", "of=/dev/full"},
       .err = error("Write error: No space left on device") + records("1+0", "0+0"),
       .status = 2},
  });
}

TEST(Dd, PrintsItsStatisticsOnAnInterrupt) {
  Process dd({.argv = {"dd", "bs=1"}, .in = "a"});
  // Waiting for the copied byte makes the counts certain; a signal sent sooner could find 0+0.
  dd.expect("a");
  dd.signal(SIGINT);
  const Outcome outcome = dd.wait();
  EXPECT_EQ(outcome.err, records("1+0", "1+0"));
  // The interrupt is handled, so dd exits with a status of its own and is not killed by the
  // signal.
  EXPECT_EQ(outcome.status, 2);
}

}  // namespace
}  // namespace velmora::test
