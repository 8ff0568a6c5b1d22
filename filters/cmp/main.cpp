// cmp: compares two files byte by byte.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/block_reader.h"
#include "platform/command.h"
#include "platform/number.h"
#include "platform/options.h"
#include "platform/text.h"
#include "platform/writer.h"

namespace velmora::cmp {
namespace {

constexpr int kSame = 0;
constexpr int kDifferent = 1;
constexpr int kTrouble = 2;

constexpr std::string_view kUsage = ":29:Usage: cmp [-l|-s] [-|file1] file2 [skip1] [skip2]\n";

enum class Report { First, Every, Nothing };

// Filled and unpacked by position, in parse_command_line and in run, so the order of the fields
// matters.
struct CommandLine {
  Report report = Report::First;
  const char* file1 = nullptr;
  const char* file2 = nullptr;
  std::uint64_t skip1 = 0;
  std::uint64_t skip2 = 0;
};

// A file read through a window: peek shows the unread part of the current block and consume
// shortens it. A new block is fetched only when that part is used up, so a caller may consume less
// than it was shown.
class Input {
 public:
  // Without a file, it is standard input.
  Input(std::string_view name, Descriptor file)
      : name_(name), file_(std::move(file)), reader_(file_ ? file_.get() : STDIN_FILENO) {}

  std::string_view name() const { return name_; }

  // The next bytes; none at the end. A failed read ends the command.
  std::string_view peek() {
    if (unread_.empty()) unread_ = reader_.next();
    if (!reader_.finish(name_)) throw Exit{kTrouble};
    return unread_;
  }

  // The count must not exceed the size that peek last returned.
  void consume(std::size_t count) { unread_.remove_prefix(count); }

  // False if the input ends first.
  bool skip(std::uint64_t count) {
    // Goes block by block: a skip of 5000 over blocks of 4096 takes steps of 4096 and 904. Landing
    // exactly on the end still succeeds, and the end is then met in compare.
    while (count > 0) {
      const std::size_t step = std::min<std::uint64_t>(count, peek().size());
      if (step == 0) return false;
      consume(step);
      count -= step;
    }
    return true;
  }

 private:
  std::string_view name_;
  // Has to stay ahead of reader_, whose initializer takes the descriptor from this member.
  Descriptor file_;
  BlockReader reader_;
  std::string_view unread_;
};

std::uint64_t otoi(std::string_view text) {
  // Beyond the end of any file, yet one more digit cannot wrap it round.
  constexpr std::uint64_t kLimit = std::numeric_limits<std::uint64_t>::max() / kDecimal - 1;
  // A leading zero selects octal, so "010" skips 8 bytes and "10" skips 10.
  const int base = text.starts_with('0') ? kOctal : kDecimal;
  std::uint64_t value = 0;
  for (const char digit : take_digit_run(text)) {
    value = std::min(value, kLimit) * base + (digit - '0');
  }
  return value;
}

CommandLine parse_command_line(Arguments arguments) {
  Report report = Report::First;
  OptionParser parser(arguments, "ls");
  while (const char letter = parser.getopt()) {
    if (letter == OptionParser::kBad) fail_with_usage(kTrouble, kUsage);
    // Refuses any second option letter, even the same one again, since report has already left its
    // default.
    if (report != Report::First) fail_incorrect_usage(kTrouble, kUsage);
    report = letter == 'l' ? Report::Every : Report::Nothing;
  }
  const Arguments operands = parser.operands();
  if (operands.size() < 2 || operands.size() > 4) fail_incorrect_usage(kTrouble, kUsage);
  const auto skip = [&](std::size_t i) { return i < operands.size() ? otoi(operands[i]) : 0; };
  return {report, operands[0], operands[1], skip(2), skip(3)};
}

[[noreturn]] void barg(const char* name, Report report) {
  if (report != Report::Nothing) pfmt(Severity::Error, kCannotOpen, name, strerror(errno));
  throw Exit{kTrouble};
}

Input open_input(const char* name, Report report) {
  Descriptor file = open_file(name, O_RDONLY);
  if (!file) barg(name, report);
  return {name, std::move(file)};
}

// An input that ends early counts as a difference, not as trouble, also when it ends during the
// skip.
int earg(const Input& input) {
  pfmt(Severity::Info, ":30:EOF on %s\n", input.name());
  return kDifferent;
}

// For two stretches of one length that follow `passed` compared bytes.
void list_differences(std::string_view bytes1, std::string_view bytes2, std::uint64_t passed,
                      Writer& out) {
  constexpr std::size_t kPositionWidth = 6;
  constexpr std::size_t kByteWidth = 3;
  for (std::size_t i = 0; i < bytes1.size(); ++i) {
    if (bytes1[i] == bytes2[i]) continue;
    // Positions start at 1 with the first byte compared; skipped bytes are not counted.
    out.write_number(passed + i + 1, kPositionWidth);
    // Unsigned, so that a byte of 0xFF is listed as 377 and not as a negative number.
    for (const unsigned char byte : {bytes1[i], bytes2[i]}) {
      out.put(' ');
      out.write_number(byte, kByteWidth, kOctal);
    }
    out.put('\n');
  }
}

// The two inputs may deliver blocks of different sizes, so each round compares only the shorter
// length. With 4096 and 100 bytes at hand it compares 100, and the other 3996 stay unread for the
// next round.
int compare(Input& file1, Input& file2, Report report, Writer& out) {
  int result = kSame;
  std::uint64_t passed = 0;
  std::uint64_t line = 1;
  // Sends out the listing so far before a read that may wait. If that fails the loop ends, and run
  // turns the failed output into status 2.
  while (out.flush()) {
    const std::string_view next1 = file1.peek();
    const std::string_view next2 = file2.peek();
    const std::size_t size = std::min(next1.size(), next2.size());
    if (size == 0) {
      // Under -l, result may already be kDifferent from an earlier round.
      if (next1.empty() && next2.empty()) return result;
      return report == Report::Nothing ? kDifferent : earg(next1.empty() ? file1 : file2);
    }

    const std::string_view bytes1 = next1.substr(0, size);
    const std::string_view bytes2 = next2.substr(0, size);
    if (bytes1 != bytes2) {
      result = kDifferent;
      if (report == Report::First) {
        // The common start of the two stretches. If 4096 bytes have passed and same is "ab\nc",
        // the difference is at char 4101, one line further than the count so far.
        const std::string_view same(bytes1.begin(), std::ranges::mismatch(bytes1, bytes2).in1);
        out.write(message_text(":28:%s %s differ: char %ld, line %ld\n", file1.name(), file2.name(),
                               passed + same.size() + 1, line + count_newlines(same)));
      }
      // One difference settles the answer unless all of them are to be listed.
      if (report != Report::Every) break;
      list_differences(bytes1, bytes2, passed, out);
    }
    if (report == Report::First) line += count_newlines(bytes1);
    passed += size;
    file1.consume(size);
    file2.consume(size);
  }
  return result;
}

int run(Arguments arguments) {
  const auto [report, name1, name2, skip1, skip2] = parse_command_line(arguments);
  // Only the first operand can stand for standard input; the second is always opened by name.
  Input file1 = name1 == kStandardInput ? Input(name1, {}) : open_input(name1, report);
  Input file2 = open_input(name2, report);
  if (!file1.skip(skip1)) return earg(file1);
  if (!file2.skip(skip2)) return earg(file2);

  Writer out = Writer::standard_output();
  const int result = compare(file1, file2, report, out);
  return out.finish() ? result : kTrouble;
}

}  // namespace
}  // namespace velmora::cmp

int main(int argc, char** argv) {
  return velmora::run_command({.name = "cmp"}, argc, argv, velmora::cmp::run);
}
