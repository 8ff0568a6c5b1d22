// The beginning and the end that the commands share.
#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "platform/message.h"

namespace velmora {

// Words of a command line. A null pointer follows the last word of the whole line, so any tail of
// it can be handed to exec.
using Arguments = std::span<char* const>;

// Takes the first word off; null if there is none.
inline char* take_word(Arguments& words) {
  return words.empty() ? nullptr : std::exchange(words, words.subspan(1)).front();
}

// The operand that stands for standard input, in the commands that have one.
constexpr std::string_view kStandardInput = "-";

struct Command {
  std::string_view name;  // for the label, after "QV:"
  std::string_view catalog = "qvcore.abi";
  int failure = 2;  // the exit status when memory runs out
};

// Sets the locale from the environment, the catalog and the label; then calls `run` with the words
// after the command's name, and gives the exit status.
int run_command(const Command& command, int argc, char** argv, int (*run)(Arguments));

// The last component of the name that the program was started under.
std::string_view invoked_name();

// The exit status for a count of failures: 256 of them must not look like none.
constexpr int status_for_failures(std::size_t count) {
  constexpr int kHighestStatus = 255;
  return count < kHighestStatus ? static_cast<int>(count) : kHighestStatus;
}

// Thrown to end the command: unlike exit, it lets destructors flush output and remove files.
struct Exit {
  int status;
};

// Reports an error and ends the command.
template <typename... Values>
[[noreturn]] void fail(int status, std::string_view reference, const Values&... values) {
  pfmt(Severity::Error, reference, values...);
  throw Exit{status};
}

// Prints the usage line and ends the command.
[[noreturn]] void fail_with_usage(int status, std::string_view usage);

// The same after "Incorrect usage", for a mistake that no message has named yet.
[[noreturn]] void fail_incorrect_usage(int status, std::string_view usage);

}  // namespace velmora
