/*
 * Runs the commands of -exec and -ok, once for one name or once for a batch of names gathered
 * beforehand. Both ways build an argument vector and hand it to run_to_end, which starts the
 * child, waits for it and sorts the result into an Outcome. A batch keeps account of its remaining
 * room as names come in, and starts afresh after a run.
 */
#include "find/exec.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "find/status.h"
#include "platform/answer.h"
#include "platform/message.h"
#include "platform/process.h"

namespace velmora::find {
namespace {

// A batch is measured as the system lays arguments out, so it is as long on every host.
constexpr std::ptrdiff_t kArgumentSpace = 19480;
constexpr std::ptrdiff_t kSlot = 4;
constexpr std::ptrdiff_t kOverhead = 7 * kSlot;  // counts, end marks and the batch's own record
constexpr std::ptrdiff_t kReserve = 2 * kSlot;   // for one more name and the end mark

// The characters, the NUL and one slot: "a.c" takes 3 + 1 + 4 = 8.
std::ptrdiff_t space_of(std::string_view word) { return std::ssize(word) + 1 + kSlot; }

std::ptrdiff_t environment_space() {
  std::ptrdiff_t space = 0;
  for (char** entry = environ; *entry != nullptr; ++entry) space += space_of(*entry);
  return space;
}

Outcome run_to_end(std::vector<const char*>& argv) {
  argv.push_back(nullptr);
  const std::optional<pid_t> child = start_command(argv.data());
  if (!child) {
    pfmt(Severity::Error, kCannotExecute, argv.front(), strerror(errno));
    return Outcome::NotStarted;
  }
  const std::optional<WaitStatus> status = wait_for(*child);
  return status && status->succeeded() ? Outcome::Succeeded : Outcome::Failed;
}

// The word must be the placeholder as a whole: "{}.bak" stays as it is.
const char* filled_in(const char* word, const char* name) {
  return word == kPlaceholder ? name : word;
}

}  // namespace

Outcome runexec(const char* name, Arguments command) {
  std::vector<const char*> argv;
  argv.reserve(command.size() + 1);
  for (const char* word : command) argv.push_back(filled_in(word, name));
  return run_to_end(argv);
}

bool confirmed(const char* name, Arguments command) {
  pfmt(Severity::Plain, ":249:< %s ... %s >?   ", filled_in(command.front(), name), name);
  const Answer answer = read_answer();
  if (answer.complete) return answer.yes;
  throw Exit{kNoAnswer};
}

Batch::Batch(Arguments command)
    : command_(command),
      capacity_(kArgumentSpace - kOverhead - environment_space() - std::ssize(command) * kSlot),
      room_(capacity_) {}

// The name is taken in even when the answer is false, so the caller must not add it again after
// the run.
bool Batch::add(std::string_view name) {
  names_.append(name).push_back('\0');
  room_ -= space_of(name);
  return room_ >= kReserve;
}

Outcome Batch::run() {
  std::vector<const char*> argv(command_.begin(), command_.end());
  // The pointers lead into names_, which must not change until the command has ended. Taken in
  // add, they could be left dangling when the string grows.
  for (std::size_t start = 0; start < names_.size(); start = names_.find('\0', start) + 1) {
    argv.push_back(&names_[start]);
  }
  const Outcome outcome = run_to_end(argv);
  names_.clear();
  room_ = capacity_;
  return outcome;
}

}  // namespace velmora::find
