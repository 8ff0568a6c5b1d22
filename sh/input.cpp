/*
 * Gives out characters from a text or a descriptor, and calls refill for the next block when rest_
 * runs out. Characters that were pushed back come first, the latest one foremost. Signals are
 * attended to while a read waits, and the role of the source decides what an end of file or a
 * failed read leads to.
 */
#include "sh/input.h"

#include <unistd.h>

#include <utility>

#include "sh/diagnostics.h"
#include "sh/exit.h"
#include "sh/output.h"
#include "sh/state.h"
#include "sh/traps.h"
#include "sh/variables.h"

namespace velmora::sh {

// rest_ only points into the text, which must outlive the source.
InputSource::InputSource(std::string_view text, InputRole role)
    : file_{.role = role}, rest_(text) {}

InputSource::InputSource(const InputFile& file)
    : file_(file), buffer_(static_cast<char*>(heap_alloc(file.read_size))) {}

char InputSource::read_char() {
  // This character was echoed and counted when it was first read, so it skips both here.
  if (pushed_count_ != 0) return pushed_[--pushed_count_];
  char c = '\0';
  while (c == '\0') {
    if (rest_.empty() && !refill()) return kEndOfInput;
    c = rest_.front();
    rest_.remove_prefix(1);
  }
  if (shell_flags.verbose && file_.role == InputRole::Outermost) print_string({&c, 1});
  if (c == '\n') ++line_;
  return c;
}

char InputSource::read_joined_char() {
  for (;;) {
    const char c = read_char();
    if (c != '\\') return c;
    // An end of input is pushed back as well, so a final backslash is given first and the end
    // after it.
    if (const char next = read_char(); next != '\n') {
      push_back(next);
      return c;
    }
    print_ps2();
  }
}

std::string_view InputSource::read_mbchar(char first) {
  character_[0] = first;
  std::size_t length = 1;
  // Bytes are added while they may still become a character. One that does not fit is pushed back:
  // in UTF-8, the byte E2 before a plain letter is returned alone, and the letter is read next.
  for (; decode({character_.data(), length}).truncated; ++length) {
    character_[length] = read_char();
    const Character longer = decode({character_.data(), length + 1});
    if (longer.valid || longer.truncated) continue;
    push_back(character_[length]);
    break;
  }
  return {character_.data(), length};
}

std::string_view InputSource::read_piece() {
  // Since this bypasses read_char, line_ misses the newlines in the piece, and pushed-back
  // characters stay behind. The view is good only until a later refill overwrites the buffer.
  if (rest_.empty()) refill();
  return std::exchange(rest_, {});
}

void InputSource::print_ps2() const {
  if (shell_flags.prompt && file_.role == InputRole::Outermost) {
    print_string(special_text(Special::Ps2));
  }
}

bool InputSource::refill() {
  if (file_.fd < 0) at_end_ = true;
  if (at_end_) return false;
  const ssize_t count = despite_signals([&] { return read(file_.fd, buffer_, file_.read_size); },
                                        [&] { attend_to_signals(); });
  if (count > 0) {
    rest_ = {buffer_, static_cast<std::size_t>(count)};
    eof_warnings_ = 0;
    return true;
  }
  if (count == 0 && ignore_end_of_file()) return true;
  at_end_ = true;
  if (count < 0) report_read_error(errno);
  return false;
}

void InputSource::attend_to_signals() const {
  if (interrupt_pending()) {
    print_string("\n");
    abandon_command();
  }
  if (file_.role == InputRole::Data && trap_pending()) {
    print_string("\n");
    run_pending_traps();
  }
}

// Under option E an end of file is taken for an empty line, though not for ever: the terminal may
// be gone.
bool InputSource::ignore_end_of_file() {
  constexpr int kEndsInARow = 10;
  // The counter is raised only if the other conditions let the end be ignored: nine ends in a row
  // bring the message, and the tenth is taken as real.
  if (!shell_flags.ignore_eof || !shell_flags.prompt || file_.role != InputRole::Outermost ||
      ++eof_warnings_ >= kEndsInARow) {
    return false;
  }
  print_string("use \"exit\" or \"logout\"\n");
  rest_ = "\n";
  return true;
}

// Commands that were read only in part must not be run.
void InputSource::report_read_error(int error) {
  poll_signals();  // a terminal that hangs up sends both
  const bool data = file_.role == InputRole::Data;
  print_message(data ? "read" : kShell, Severity::Error,
                message_text(kReadError, made_visible(file_.name), strerror(error)));
  if (data) return fail_builtin();
  if (file_.role == InputRole::Outermost && shell_flags.prompt) shell_flags.exiting = true;
  shell_exit(kFailure);
}

}  // namespace velmora::sh
