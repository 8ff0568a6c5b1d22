// Each system call that moves data or names is made to fail in turn, or to meet a signal.

#include "tests/support/faults.h"

#include <csignal>
#include <set>

#include "platform/format.h"
#include "tests/support/cases.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

constexpr std::size_t kPairs = 76'000;  // of short lines: just too many for one run

std::vector<File> files() {
  return {{"a", "1\n4\n"}, {"b", "2\n3\n"}, {"big", repeated("y\nx\n", kPairs)}};
}

struct Job {
  std::vector<std::string> operands;
  std::string output;
  std::string result;

  Invocation invocation() const {
    Invocation sort{.argv = {"sort", "-T", "tmp", "-o", output}};
    sort.argv.insert(sort.argv.end(), operands.begin(), operands.end());
    return sort;
  }
};

struct Stage {
  Stage() { make_file({"tmp/"}); }

  const Scratch scratch{files()};
};

struct Aftermath {
  Outcome outcome;
  bool complete = false;
  bool tidy = false;
};

// Only the output may suffer, and not even that while runs are still being written.
Aftermath expect_no_loss(const Job& job, const Call& call, std::string_view fault) {
  const Stage stage;
  const Outcome outcome = run_with_fault(job.invocation(), call, fault);
  const bool writing_run = call.name == "write" && call.file != job.output;
  for (const File& file : files()) {
    if (file.name == job.output && !writing_run) continue;
    EXPECT_TRUE(read_file(file.name) == file.contents) << file.name << " after " << fault;
  }
  return {.outcome = outcome,
          .complete = exists(job.output) && read_file(job.output) == job.result,
          .tidy = names_in("tmp").empty()};
}

void expect_failure_to_be_handled(const Job& job, const Call& call, bool harmless) {
  const auto [outcome, complete, tidy] = expect_no_loss(job, call, "error=EIO");
  EXPECT_EQ(outcome.status, harmless ? 0 : 1);
  EXPECT_TRUE(harmless ? complete : outcome.err.ends_with("Input/output error\n")) << outcome.err;
  EXPECT_TRUE(tidy);
}

void expect_signals_to_end_it(const Job& job, const Call& call) {
  const Aftermath caught = expect_no_loss(job, call, "signal=TERM");
  EXPECT_EQ(caught.outcome.status, 1);
  EXPECT_EQ(caught.outcome.err, "");
  EXPECT_TRUE(caught.tidy);
  EXPECT_EQ(expect_no_loss(job, call, "signal=KILL").outcome.status, killed_by(SIGKILL));
}

void expect_to_withstand_faults(const Job& job) {
  const std::vector<Call> calls = [&] {
    const Stage stage;
    return calls_of(job.invocation());
  }();
  std::set<std::string> being_written;
  for (const Call& call : calls) {
    SCOPED_TRACE(formatted("to %s: %s %d, of %s", job.output, call.name, call.nth, call.file));
    if (call.name == "write") being_written.insert(call.file);
    // Closing a file that was only read can lose nothing, whereas giving up for that could.
    const bool harmless = call.name == "close" && being_written.erase(call.file) == 0;
    if (!call.name.starts_with("unlink")) expect_failure_to_be_handled(job, call, harmless);
    expect_signals_to_end_it(job, call);
  }
}

TEST(SortFaults, InOneRun) {
  REQUIRE_SANDBOX();
  expect_to_withstand_faults({{"b", "a"}, "b", "1\n2\n3\n4\n"});
}

TEST(SortFaults, InSeveralRuns) {
  REQUIRE_SANDBOX();
  const std::string sorted = "1\n4\n" + repeated("x\n", kPairs) + repeated("y\n", kPairs);
  expect_to_withstand_faults({{"big", "a"}, "a", sorted});
}

// If it did, a full pipe could keep it waiting with the signal spent.
TEST(SortFaults, WritesNothingAfterASignal) {
  REQUIRE_SANDBOX();
  const Stage stage;
  const Invocation sort{.argv = {"sort", "-m", "a", "b"}};
  for (const Call& call : calls_of(sort)) {
    if (call.name == "read") {
      EXPECT_EQ(run_with_fault(sort, call, "signal=TERM").out, "") << call.nth;
    }
  }
}

TEST(SortFaults, InAMerge) {
  REQUIRE_SANDBOX();
  for (const char* output : {"new", "b"}) {
    expect_to_withstand_faults({{"-m", "a", "b"}, output, "1\n2\n3\n4\n"});
  }
}

}  // namespace
}  // namespace velmora::test
