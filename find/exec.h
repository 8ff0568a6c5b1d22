// The commands of -exec and -ok. The caller flushes its own output before one is run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/command.h"

namespace velmora::find {

constexpr std::string_view kPlaceholder = "{}";

enum class Outcome {
  Succeeded,
  Failed,
  NotStarted,  // which has been reported
};

// Runs the command to its end, with `name` for each word that is the placeholder.
Outcome runexec(const char* name, Arguments command);

// Asks whether to run the command. Ends find if the input ends before the answer does.
bool confirmed(const char* name, Arguments command);

// A command that takes many names at a time.
class Batch {
 public:
  explicit Batch(Arguments command);

  // Adds a name, and tells whether there is room for more. If not, the batch must be run.
  [[nodiscard]] bool add(std::string_view name);

  bool empty() const { return names_.empty(); }

  // Runs the command with the names, and forgets them.
  Outcome run();

 private:
  Arguments command_;
  std::string names_;  // each ended by a NUL
  std::ptrdiff_t capacity_;
  std::ptrdiff_t room_;
};

}  // namespace velmora::find
