// Here-documents and forks, with the shell's system calls going wrong.

#include "tests/support/faults.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>

#include "platform/format.h"
#include "tests/sh/scripts.h"

namespace velmora::test {
namespace {

// Five files are written: three bodies, and two expansions of the function's.
constexpr int kFilesWritten = 5;
// The first call of f finds a empty and reads 1, the second expands $a and its own argument to 12.
// The quoted \E keeps $3 as plain text. The last document goes to a background cat, so a fork and
// a wait are covered too, and -e turns a failing command into a failing script.
const Invocation kDocuments{.argv = {"sh", "-ec", R"(
f() { read a <<E
$a`echo $1`
E
}
f 1; f 2
read b <<\E
$3
E
cat <<E &
$a $b
E
wait $!)"}};
const std::string kOutput = "12 $3\n";

// The injected result makes each sleep return at once, so a fork that is tried again costs no
// time.
const std::string kNoSleep = "--inject=clock_nanosleep:retval=0";

// What follows `opening` up to `closing`, for each time that it stands in the last trace.
std::vector<std::string> traced(const std::string& opening, char closing) {
  const std::string trace = read_file("trace");
  std::vector<std::string> found;
  for (std::size_t at = 0; (at = trace.find(opening, at)) != std::string::npos;) {
    // Moving past the opening keeps the next search from finding the same place again.
    at += opening.size();
    // If the closing character is missing, the length becomes huge and substr stops at the end of
    // the trace.
    found.push_back(trace.substr(at, trace.find(closing, at) - at));
  }
  return found;
}

// Removes the temporary files that the last run has left, and tells how many there were.
auto remove_leftovers() {
  // A name stands in the trace once for each call that used it, but unlink succeeds only once, so
  // a file is counted once. Files that the shell has removed itself fail here and do not count.
  return std::ranges::count_if(traced("\"/tmp/sh", '"'), [](const std::string& number) {
    return unlink(("/tmp/sh" + number).c_str()) == 0;
  });
}

std::vector<Call> calls_around_documents() {
  // The tests run the script again for each call found here, with that one call disturbed.
  return calls_where(kDocuments, [](const std::string& line) {
    // "link" has no parenthesis so that linkat is taken as well. Lines must start with these
    // names, so unlink is left out.
    constexpr std::array kTransfers = {"openat(", "read(", "write(", "close(", "dup2(", "link"};
    const auto is = [&](const char* call) { return line.starts_with(call); };
    const auto names = [&](const char* file) { return line.find(file) != std::string::npos; };
    // A sanitizer has pipes of its own, which it leaves open on exec and never reads.
    return is("clone(") || (is("pipe2(") && names("O_CLOEXEC")) ||
           (is("read(") && names("pipe:")) ||
           (std::ranges::any_of(kTransfers, is) && names("/tmp/sh"));
  });
}

TEST(Faults, AFailedCallIsReportedOrDoesNoHarm) {
  const Scratch scratch;
  int closes_reported = 0;
  for (const Call& call : calls_around_documents()) {
    SCOPED_TRACE(formatted("%s %d", call.name, call.nth));
    const Outcome outcome = run_traced(
        kDocuments, {formatted("--inject=%s:error=EIO:when=%d", call.name, call.nth), kNoSleep});
    // A fault may pass unnoticed only if the output is still complete. Otherwise the shell must
    // report an error and exit with 1.
    if (outcome.status == 0) {
      EXPECT_EQ(outcome.out, kOutput);
    } else {
      EXPECT_EQ(outcome.status, 1);
      EXPECT_NE(outcome.err.find("ERROR: "), std::string::npos);
      EXPECT_NE(call.name, "clone") << "a fork is tried again";
      if (call.name == "close") ++closes_reported;
    }
    EXPECT_EQ(remove_leftovers(), 0);
  }
  // A failed close matters after writing, when data may be lost, so there must be exactly one
  // report for each written file and none for files that were only read.
  EXPECT_EQ(closes_reported, kFilesWritten);
}

TEST(Faults, OnlyAKillLeavesATemporaryFile) {
  const Scratch scratch;
  for (const Call& call : calls_around_documents()) {
    SCOPED_TRACE(formatted("%s %d", call.name, call.nth));
    EXPECT_EQ(run_with_fault(kDocuments, call, "signal=HUP").status, killed_by(SIGHUP));
    // This reads the trace of the last run, so it has to come before the next run.
    EXPECT_EQ(remove_leftovers(), 0);
    EXPECT_NE(run_with_fault(kDocuments, call, "signal=TERM").status, 0);
    EXPECT_EQ(remove_leftovers(), 0);
    EXPECT_EQ(run_with_fault(kDocuments, call, "signal=KILL").status, killed_by(SIGKILL));
    // SIGKILL cannot be caught, so a file may remain. The count is ignored, and the call just
    // clears up for the next round.
    remove_leftovers();
  }
}

TEST(Faults, AForkIsTriedSixTimes) {
  const Scratch scratch;
  for (const auto& [reason, text] :
       {std::pair{"EAGAIN", "too many processes"}, std::pair{"ENOMEM", "no swap space"}}) {
    for (const char* script : {"cat <<E &\nE\n", "cat"}) {
      // Without a `when` the fault hits each clone, so no attempt can succeed.
      const Outcome outcome =
          run_traced({.argv = {"sh", "-c", script}},
                     {formatted("--inject=/^clone:error=%s", reason), kNoSleep});
      EXPECT_EQ(outcome.err, error(formatted("fork() failed: %s", text)));
      EXPECT_EQ(outcome.status, 1);
      // The pauses double from 2 to 32 seconds. Five pauses lie between six attempts, and none
      // follows the last one.
      EXPECT_EQ(traced("clock_nanosleep(CLOCK_REALTIME, 0, {tv_sec=", ','),
                (std::vector<std::string>{"2", "4", "8", "16", "32"}));
      EXPECT_EQ(remove_leftovers(), 0);
    }
  }
}

// The failed exec must leave the document of f in place, as f still prints it afterwards. The exec
// that succeeds replaces the shell, so the file must be gone by then.
TEST(Faults, AnInteractiveShellKeepsItsDocumentsUntilAnExecSucceeds) {
  const Scratch scratch;
  // These newlines are there to be lost in place of the commands that follow them.
  const std::string rest_of_block = repeated("\n", 128);  // is dropped after an error
  const Outcome outcome = run_traced(
      {.argv = {"sh", "-i"},
       .in = "f() { cat <<E\nkept\nE\n}\nexec no\n" + rest_of_block + "f; exec cat /dev/null\n"},
      {});
  EXPECT_EQ(outcome.out, "kept\n");
  EXPECT_EQ(remove_leftovers(), 0);
}

}  // namespace
}  // namespace velmora::test
