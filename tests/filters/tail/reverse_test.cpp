// tail -r: its output over many inputs, and the memory and temporary file that it uses.

#include <algorithm>
#include <random>

#include "platform/format.h"
#include "tests/support/cases.h"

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
  for (const auto& [option, count] : options) {
    const std::string out = reversed(text, count);
    expect_cases({
        {.argv = {"tail", option, "f"}, .files = {{"f", text}}, .out = out},
        {.argv = {"tail", option}, .in = text, .out = out},
    });
  }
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
      case 0: case 1: case 2: return 0;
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

TEST(TailReverse, PrintsTheSameFromLargeInputs) {
  Lines lines(16);
  for (const std::size_t longest : {std::size_t{0}, std::size_t{300}, 5 * kMebibyte}) {
    const std::string text = lines.text(10 * kMebibyte, longest);
    SCOPED_TRACE(longest);
    expect_reversed(text, {{"-r", kAll}, {"-1000r", 1000}, {"-4r", 4}});
  }
  const std::string one_line(12 * kMebibyte, 'x');
  expect_reversed(one_line, {{"-r", kAll}});
  expect_reversed("a\n" + one_line + "\nb\n", {{"-r", kAll}, {"-2r", 2}});
}

}  // namespace
}  // namespace velmora::test
