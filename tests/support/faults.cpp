/*
 * Runs a program under strace, first undisturbed to list its system calls, then again with one of
 * them failing or met by a signal. run_traced builds the strace command, trace_of reads the
 * resulting "trace" file, calls_of and calls_where turn its lines into Call values, and
 * run_with_fault turns such a value back into an injection. The number in a Call is useful only if
 * the second run repeats the calls of the first, so both need the same starting files.
 */
#include "tests/support/faults.h"

#include <gtest/gtest.h>
#include <sys/personality.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "platform/format.h"
#include "tests/support/paths.h"
#include "tests/support/scratch.h"

namespace velmora::test {
namespace {

std::optional<std::string> between(const std::string& line, const std::string& opening,
                                   char closing) {
  const std::size_t place = line.find(opening);
  // Only a missing opening gives nullopt. Without the closing character, substr gets a huge length
  // and returns the rest of the line.
  if (place == std::string::npos) return std::nullopt;
  const std::size_t start = place + opening.size();
  return line.substr(start, line.find(closing, start) - start);
}

// The trace shows a descriptor as 3</its/path>, and a name in quotes.
std::optional<std::string> file_in(const std::string& line, const std::string& call) {
  if (line.starts_with(call + "(\"")) return between(line, "\"", '"');
  const std::optional<std::string> below =
      between(line, '<' + std::filesystem::current_path().string(), '>');
  if (!below) return std::nullopt;
  // Nothing after the directory's path means the directory itself. Otherwise the leading slash
  // goes: "/tmp/x" becomes "tmp/x".
  return below->empty() ? "." : below->substr(1);
}

struct TracedCall {
  std::string name;
  int nth;
  std::string line;
};

std::vector<TracedCall> trace_of(const Invocation& invocation, const std::string& names) {
  const Outcome outcome = run_traced(invocation, {"--trace=" + names});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  std::vector<TracedCall> calls;
  std::map<std::string, int> counts;
  std::istringstream trace(read_file("trace"));
  for (std::string line; std::getline(trace, line);) {
    const std::string name = line.substr(0, line.find('('));
    // Counts from 1 separately for each name, as strace's when= does.
    calls.push_back({name, ++counts[name], line});
  }
  return calls;
}

}  // namespace

// How many reads a sanitizer makes at the start depends on the addresses that it is given. So those
// are fixed where the host allows it, and reads are counted by file where its name is foreseeable.

Outcome run_traced(Invocation invocation, const std::vector<std::string>& options) {
  std::vector<std::string>& argv = invocation.argv;
  // Must come before the insertions, after which the front is no longer the program. The command
  // ends up as strace, its own flags, `options`, then the program and its arguments.
  argv.front() = program(argv.front());
  argv.insert(argv.begin(), options.begin(), options.end());
  argv.insert(argv.begin(), {host_program("strace"), "-yo", "trace"});
  // The old hook is captured by value because the assignment replaces it.
  invocation.prepare = [prepare = invocation.prepare] {
    personality(ADDR_NO_RANDOMIZE);
    if (prepare) prepare();
  };
  return run(invocation);
}

std::vector<Call> calls_of(const Invocation& invocation) {
  // Listed before the run, so files that the program creates are not counted by name.
  // binary_search below needs this list sorted.
  const std::vector<std::string> given = names_in(".");
  const std::string names =
      "/^(p?(read|write)(64)?|close|fchmod|utimensat|(rename|link|unlink)(at2?)?)$";
  std::vector<Call> calls;
  std::map<std::string, int> reads_of;
  for (const auto& [name, nth, line] : trace_of(invocation, names)) {
    const std::optional<std::string> file = file_in(line, name);
    // Skipped calls have already been counted in nth, so if four reads are passed over here, the
    // next is still number 5, as strace will count it.
    if (!file) continue;
    const bool on_file = name == "read" && std::ranges::binary_search(given, *file);
    calls.push_back({name, on_file ? ++reads_of[*file] : nth, *file, on_file});
  }
  EXPECT_FALSE(calls.empty());
  return calls;
}

std::vector<Call> calls_where(const Invocation& invocation,
                              const std::function<bool(const std::string& line)>& wanted) {
  std::vector<Call> calls;
  for (const auto& [name, nth, line] : trace_of(invocation, "all")) {
    if (wanted(line)) calls.push_back({name, nth});
  }
  EXPECT_FALSE(calls.empty());
  return calls;
}

Outcome run_with_fault(const Invocation& invocation, const Call& call, std::string_view fault) {
  // For example "--inject=write:error=EIO:when=2" makes the second write fail.
  const std::string injection = formatted("--inject=%s:%s:when=%d", call.name, fault, call.nth);
  if (!call.counted_on_file) return run_traced(invocation, {injection});
  // -P limits tracing to calls about this file, so when= counts only those. The quiet option keeps
  // strace's note about the resolved path out of the program's standard error.
  return run_traced(invocation, {injection, "--quiet=path-resolution", "-P" + call.file});
}

}  // namespace velmora::test
