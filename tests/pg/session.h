// A conversation with pg on a pseudo-terminal.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/scratch.h"

namespace velmora::test {

// The lines "L1", "L2" and so on from `first` to `last`.
inline std::string lines(int first, int last) {
  std::string text;
  for (int number = first; number <= last; ++number) text += "L" + std::to_string(number) + "\n";
  return text;
}

// How the terminal type of these tests erases the prompt line.
inline const std::string kErase = "\r\033[K\r";

// What is typed, and all that appears after its echo up to the end of the next prompt.
struct Exchange {
  std::string keys;
  std::string shown;
};

// The prompt is the page number in parentheses, as in "(1)". Since that of the next file ends
// alike, a session waits for ")" unless it is told otherwise.
class Session : public Process {
 public:
  explicit Session(Invocation invocation) : Process(on_terminal(std::move(invocation))) {}

  // The output through `end`, with the terminal's line ends as newlines.
  std::string through(std::string_view end = ")") {
    std::string text = expect(end);
    if (end == ")" && text.ends_with("(EOF)")) text += expect(end);
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; ++at) {
      text.erase(at, 1);
    }
    return text;
  }

  std::string type(std::string_view keys) {
    send(keys);
    expect(kErase);
    return through();
  }

  void expect_exchanges(const std::vector<Exchange>& exchanges) {
    for (const auto& [keys, shown] : exchanges) ASSERT_EQ(type(keys), shown) << "after " << keys;
  }

  // Waits for the end, which must leave the terminal as a shell needs it.
  void expect_end(int status) {
    EXPECT_EQ(wait().status, status);
    EXPECT_TRUE(has_shell_modes());
  }

  bool has_shell_modes() const { return (modes().c_lflag & (ICANON | ECHO)) == (ICANON | ECHO); }

 private:
  static Invocation on_terminal(Invocation invocation) {
    invocation.argv.insert(invocation.argv.begin(), {"pg", "-p(%d)"});
    invocation.env.insert(invocation.env.begin(), "TERM=ansi");
    invocation.terminal = true;
    return invocation;
  }
};

}  // namespace velmora::test
