// tail from the end: -r over many inputs, and for every unit the memory and temporary file that
// large inputs take.

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>

#include "platform/format.h"
#include "tests/filters/tail/expect.h"
#include "tests/support/messages.h"
#include "tests/support/paths.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

constexpr std::size_t kAll = std::string::npos;
constexpr std::size_t kMebibyte = std::size_t{1} << 20;

// The last `count` lines, the last first; a last line without a newline gets one.
std::string reversed(std::string text, std::size_t count) {
  if (!text.empty() && !text.ends_with('\n')) text += '\n';
  std::string lines;
  for (std::size_t end = text.size(); end > 0 && count > 0; --count) {
    std::size_t start = end - 1;
    while (start > 0 && text[start - 1] != '\n') --start;
    lines.append(text, start, end - start);
    end = start;
  }
  return lines;
}

// The last `count` lines, an unterminated last line beside them.
std::string last_lines(const std::string& text, std::size_t count) {
  std::size_t start = text.ends_with('\n') ? text.size() : text.rfind('\n') + 1;
  for (; count > 0 && start > 0; --count) {
    const std::size_t newline = start >= 2 ? text.rfind('\n', start - 2) : std::string::npos;
    start = newline == std::string::npos ? 0 : newline + 1;
  }
  return text.substr(start);
}

std::string last_bytes(const std::string& text, std::size_t count) {
  return text.substr(text.size() - std::min(count, text.size()));
}

struct Reversal {
  std::string option;
  std::size_t count;  // of lines printed
};

// The option words that mean the same, for a count.
std::vector<Reversal> reversals(std::size_t count) {
  return {{formatted("-%zur", count), count},
          {formatted("-%zulr", count), count},
          // A count from the start is one more line from the end.
          {formatted("+%zur", count), count + 1}};
}

void expect_reversed(const std::string& text, const std::vector<Reversal>& options) {
  std::vector<Part> parts;
  for (const auto& [option, count] : options) parts.push_back({option, reversed(text, count)});
  expect_from_file_and_pipe(text, parts);
}

// Lines of every length the generator can make, most short, some empty, a few long.
class Lines {
 public:
  explicit Lines(unsigned seed) : random_(seed) {}

  std::string text(std::size_t size, std::size_t longest) {
    std::string text;
    while (text.size() < size) {
      const std::size_t count = length(longest);
      text.append(count, 'a' + static_cast<char>(text.size() % 26));
      if (count > 0 && pick(8) == 0) text.back() = '\0';
      text += '\n';
    }
    if (pick(3) == 0) text.pop_back();  // an unfinished last line
    return text;
  }

  std::size_t pick(std::size_t below) {
    return std::uniform_int_distribution<std::size_t>(0, below - 1)(random_);
  }

 private:
  std::size_t length(std::size_t longest) {
    switch (pick(10)) {
      case 0:
      case 1:
      case 2: return 0;
      case 3: return pick(longest + 1);
      default: return pick(80);
    }
  }

  std::mt19937 random_;
};

TEST(TailReverse, PrintsTheLastLinesLastFirst) {
  expect_reversed("", {{"-r", kAll}, {"+r", kAll}, {"-3r", 3}});
  expect_reversed("\n\n", {{"-r", kAll}, {"-1r", 1}});
  expect_reversed("a", {{"-r", kAll}, {"+0r", 1}});
  expect_reversed("a\nb", {{"-r", kAll}, {"-1r", 1}, {"-0r", 0}});
  Lines lines(15);
  for (int round = 0; round < 40; ++round) {
    const std::string text = lines.text(lines.pick(3000), 300);
    const auto count = static_cast<std::size_t>(std::ranges::count(text, '\n'));
    SCOPED_TRACE(round);
    expect_reversed(text, reversals(lines.pick(count + 3)));
  }
}

TEST(TailEnd, PrintsTheSameFromLargeInputs) {
  Lines lines(16);
  for (const std::size_t longest : {std::size_t{0}, std::size_t{300}, 5 * kMebibyte}) {
    const std::string text = lines.text(10 * kMebibyte, longest);
    SCOPED_TRACE(longest);
    expect_reversed(text, {{"-r", kAll}, {"-1000r", 1000}, {"-4r", 4}});
    expect_from_file_and_pipe(text, {{"-4", last_lines(text, 4)},
                                     {"-100000", last_lines(text, 100'000)},
                                     {"-3000000", text},
                                     {"-3c", last_bytes(text, 3)},
                                     {"-5000000c", last_bytes(text, 5'000'000)},
                                     {"-9000b", last_bytes(text, 9000 * 512)}});
  }
  const std::string one_line(12 * kMebibyte, 'x');
  expect_reversed(one_line, {{"-r", kAll}});
  expect_reversed("a\n" + one_line + "\nb\n", {{"-r", kAll}, {"-2r", 2}});
  expect_from_file_and_pipe("a\n" + one_line + "\nb", {{"-1", one_line + "\nb"}});
}

// What was read of standard input before tail began is not printed, whether the rest is read
// backwards or kept.
TEST(TailReverse, BeginsWhereStandardInputWasLeft) {
  const std::string small = "a\nbc\nd";
  const std::string large = Lines(19).text(kMebibyte, 300);
  const Scratch scratch{{"small", small}, {"large", large}};
  struct Start {
    std::string name;
    off_t offset;
  };
  for (const Start& start : {Start{"small", 2}, Start{"small", 3}, Start{"large", 1},
                             Start{"large", 500'000}, Start{"large", std::ssize(large) - 2}}) {
    const std::string rest =
        (start.name == "small" ? small : large).substr(static_cast<std::size_t>(start.offset));
    for (const Reversal& reversal : {Reversal{"-r", kAll}, Reversal{"-2r", 2}}) {
      const Outcome outcome = run_left_at(reversal.option, start.name, start.offset);
      EXPECT_EQ(outcome.status, 0);
      EXPECT_TRUE(outcome.out == reversed(rest, reversal.count))
          << start.name << " from " << start.offset << " with " << reversal.option;
    }
  }
}

// The memory that tail may take beside its program, and more than the inputs below would need.
constexpr rlim_t kMemoryLimit = 8 << 20;

TEST(TailEnd, TakesLittleMemoryWhateverTheInput) {
#ifdef VELMORA_SANITIZE
  GTEST_SKIP() << "the sanitizer itself cannot run under these limits";
#endif
  const auto limit_memory = [] {
    const rlimit limit{kMemoryLimit, kMemoryLimit};
    setrlimit(RLIMIT_DATA, &limit);
  };
  const std::string short_lines = Lines(17).text(40 * kMebibyte, 20);
  const std::string long_line = "a\n" + std::string(20 * kMebibyte, 'x') + "\nb";
  for (const std::string* text : {&short_lines, &long_line}) {
    const Scratch scratch{{"f", *text}};
    const std::string all_reversed = reversed(*text, kAll);
    struct Run {
      bool from_file;
      std::string option;
      std::string out;
    };
    for (const Run& part : {Run{true, "-r", all_reversed}, Run{false, "-r", all_reversed},
                            Run{false, "-2", last_lines(*text, 2)},
                            Run{false, "-1000000", last_lines(*text, 1'000'000)},
                            Run{false, "-30000000c", last_bytes(*text, 30'000'000)},
                            Run{false, "-50000b", last_bytes(*text, 50'000 * 512)}}) {
      Invocation invocation{.argv = {"tail", part.option}, .prepare = limit_memory};
      if (part.from_file) {
        invocation.argv.emplace_back("f");
      } else {
        invocation.in = *text;
      }
      const Outcome outcome = run(invocation);
      EXPECT_EQ(outcome.err, "");
      EXPECT_EQ(outcome.status, 0);
      EXPECT_TRUE(outcome.out == part.out)
          << part.option << " from " << (part.from_file ? "a file" : "a pipe");
    }
  }
}

// Enough to go to a temporary file, for the parts below.
std::string big_input() { return Lines(18).text(6 * kMebibyte, 100); }

struct Spill {
  std::string option;
  std::string out_of_small;  // what it prints of "a\nb\n", which needs no temporary file
};

const Spill kSpills[] = {
    {"-r", "b\na\n"}, {"-100000", "a\nb\n"}, {"-3000000c", "a\nb\n"}, {"-6000b", "a\nb\n"}};

TEST(TailEnd, LeavesNoTemporaryFileBehind) {
  REQUIRE_SANDBOX();
  const std::string text = big_input();
  for (const Spill& spill : kSpills) {
    Process tail({.argv = {"tail", spill.option}});
    tail.send(text);
    const std::string descriptors = formatted("/proc/%d/fd", tail.pid());
    const auto holds_temporary = [&] {
      for (const auto& entry : std::filesystem::directory_iterator(descriptors)) {
        std::error_code ignored;
        if (read_symlink(entry.path(), ignored).string().starts_with("/var/tmp/")) return true;
      }
      return false;
    };
    tail.wait_until(holds_temporary);
    EXPECT_EQ(names_in("/var/tmp"), std::vector<std::string>{});
    tail.signal(SIGTERM);
    EXPECT_EQ(tail.wait().status, killed_by(SIGTERM));
    EXPECT_EQ(names_in("/var/tmp"), std::vector<std::string>{});
  }
}

// Run from a copy: the system's root may lie under /tmp, which some tests cover.
void expect_temporary_failure(const std::string& message, std::optional<uid_t> user = {}) {
  const std::string text = big_input();
  for (const Spill& spill : kSpills) {
    const Outcome outcome = run({.argv = {"./tail", spill.option}, .user = user, .in = text});
    EXPECT_EQ(outcome.out, "") << spill.option;
    EXPECT_EQ(outcome.err, error_line("tail", message)) << spill.option;
    EXPECT_EQ(outcome.status, 2) << spill.option;
    // What fits in memory needs no temporary file.
    EXPECT_EQ(run({.argv = {"./tail", spill.option}, .user = user, .in = "a\nb\n"}).out,
              spill.out_of_small);
  }
  // Nor does a short part of a large input, which is all that memory keeps of it.
  EXPECT_TRUE(run({.argv = {"./tail", "-5"}, .user = user, .in = text}).out == last_lines(text, 5));
  EXPECT_TRUE(run({.argv = {"./tail", "-5b"}, .user = user, .in = text}).out ==
              last_bytes(text, 5 * 512));
}

TEST(TailEnd, ReportsATemporaryFileThatCannotBeWritten) {
  REQUIRE_SANDBOX();
  const Scratch scratch{{"tail", read_file(program("tail")), 0755}};
  {
    const Mount full = Mount::tmpfs("/var/tmp", "size=1m");
    expect_temporary_failure("Write error in /var/tmp: No space left on device");
  }
  const Mount no_room = Mount::tmpfs("/var/tmp", "nr_inodes=1");
  // The other place is tried too.
  const std::string text = big_input();
  EXPECT_TRUE(run({.argv = {"./tail", "-r"}, .in = text}).out == reversed(text, kAll));
  EXPECT_TRUE(run({.argv = {"./tail", "-100000"}, .in = text}).out == last_lines(text, 100'000));
  const Mount none_either = Mount::tmpfs("/tmp", "nr_inodes=1");
  expect_temporary_failure("Cannot create temp file: No space left on device");
}

TEST(TailEnd, ReportsTemporaryDirectoriesThatItsUserCannotWrite) {
  REQUIRE_SANDBOX();
  REQUIRE_ROOT();
  const Scratch scratch{{"tail", read_file(program("tail")), 0755}};
  scratch.give_to(ordinary_user());
  const Mount closed = Mount::tmpfs("/var/tmp", "mode=755");
  const Mount closed_too = Mount::tmpfs("/tmp", "mode=755");
  expect_temporary_failure("Cannot create temp file: Permission denied", ordinary_user());
}

}  // namespace
}  // namespace velmora::test
