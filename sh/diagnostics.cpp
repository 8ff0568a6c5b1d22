/*
 * Prints the shell's diagnostics and decides what an error does to the shell. Errors and warnings
 * meet in print_message, which flushes pending output and sets the label before it builds the
 * line; usage texts take the same steps on their own. The fatal functions then leave through
 * shell_exit, while the builtin ones go through fail_builtin, which leaves only where errexit
 * applies and otherwise just sets the status.
 */
#include "sh/diagnostics.h"

#include <climits>
#include <cstdint>

#include "sh/exit.h"
#include "sh/output.h"
#include "sh/state.h"
#include "sh/text.h"

namespace velmora::sh {
namespace {

bool names_script() { return !shell_flags.prompt && shell.script_name != nullptr; }

void print_text(std::string_view who, Severity severity, Text text) {
  print_message(who, severity, std::string(text.get()) + '\n');
}

void print_error(std::string_view who, std::string_view name, Text text) {
  print_message(who, Severity::Error,
                made_visible(name).append(kSeparator.get()).append(text.get()) + '\n');
}

void print_usage(std::string_view who, Text usage) {
  // Flushed first, so that earlier output appears before the message.
  flush_output();
  set_message_label(who);
  print_string(diagnostic(Severity::Error, kIncorrectUsage) +
               diagnostic(Severity::Action, ":527:Usage: %s\n", usage.get()));
}

}  // namespace

// Tries the label with the script's whole path, then with its last part: "QV:test (/a/run)", then
// "QV:test (run)". False means that both were too long and the plain label stands, so
// print_message puts the name into the line instead.
bool set_message_label(std::string_view who) {
  const std::string base = std::string("QV:").append(who);
  setlabel(base);
  if (!names_script()) return true;
  const std::string_view script = shell.script_name;
  for (const std::string_view name : {script, path_tail(script)}) {
    const std::string label = formatted("%s (%s)", base, name);
    if (label.size() > kMaxLabelLength) continue;
    setlabel(label);
    return true;
  }
  return false;
}

std::string script_prefix() {
  return names_script() ? made_visible(shell.script_name).append(kSeparator.get()) : "";
}

void print_message(std::string_view who, Severity severity, std::string_view line) {
  flush_output();
  const bool script_named = set_message_label(who);
  std::string message = diagnostic_prefix(severity);
  if (!script_named) message += script_prefix();
  print_string(message.append(line));
}

void fatal_error(std::string_view who, std::string_view name, Text text) {
  print_error(who, name, text);
  shell_exit(kFailure);
}

void fatal_message(std::string_view who, Text text) {
  print_text(who, Severity::Error, text);
  shell_exit(kFailure);
}

void builtin_error(std::string_view who, std::string_view name, Text text) {
  print_error(who, name, text);
  fail_builtin();
}

// Can return to the builtin, which must then stop by itself, as getopts_builtin does.
void builtin_message(std::string_view who, Text text) {
  print_text(who, Severity::Error, text);
  fail_builtin();
}

void warning_message(std::string_view who, Text text) { print_text(who, Severity::Warning, text); }

void fail_builtin() {
  // Must come before the status is set, as shell_exit takes the failure along itself.
  if (errexit_applies()) shell_exit(kFailure);
  set_status(kFailure);
}

void usage_error(std::string_view who, Text usage) {
  print_usage(who, usage);
  fail_builtin();
}

void usage_exit(std::string_view who, Text usage) {
  print_usage(who, usage);
  shell_exit(kFailure);
}

void out_of_memory() { fatal_message(kShell, {":49", "Out of memory"}); }

// Reads the leading digits and ignores what follows: "12x" gives 12, while "-1" and empty text are
// fatal. The result is therefore never negative.
int parse_number(std::string_view text, int base) {
  if (text.empty() || !is_digit(text.front())) fatal_message(kShell, kBadNumber);
  std::int64_t value = 0;
  for (const char digit : text) {
    if (!is_digit(digit)) break;
    value = value * base + (digit - '0');
    // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
    if (value > INT_MAX) fatal_message(kShell, kBadNumber);
  }
  return static_cast<int>(value);
}

}  // namespace velmora::sh
