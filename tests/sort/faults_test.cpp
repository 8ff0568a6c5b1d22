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

std::vector<Job> jobs() {
  const std::string merged = "1\n2\n3\n4\n";
  return {{{"b", "a"}, "b", merged},
          {{"big", "a"}, "a", "1\n4\n" + repeated("x\n", kPairs) + repeated("y\n", kPairs)},
          {{"-m", "a", "b"}, "new", merged},
          {{"-m", "a", "b"}, "b", merged}};
}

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
    EXPECT_TRUE(read_file(file.name) == file.contents) << file.name;
  }
  return {.outcome = outcome,
          .complete = exists(job.output) && read_file(job.output) == job.result,
          .tidy = names_in("tmp").empty()};
}

std::vector<Call> calls_of(const Job& job) {
  const Stage stage;
  return test::calls_of(job.invocation());
}

void for_each_call(auto check) {
  for (const Job& job : jobs()) {
    for (const Call& call : calls_of(job)) {
      SCOPED_TRACE(formatted("%s to %s: %s %d, of %s", job.operands.front(), job.output, call.name,
                             call.nth, call.file));
      check(job, call);
    }
  }
}

TEST(SortFaults, FailuresAreReported) {
  REQUIRE_SANDBOX();
  std::set<std::string> being_written;
  for_each_call([&](const Job& job, const Call& call) {
    if (call.name.starts_with("unlink")) return;
    if (call.name == "write") being_written.insert(call.file);
    // Closing a file that was only read can lose nothing, whereas giving up for that could.
    const bool harmless = call.name == "close" && being_written.erase(call.file) == 0;
    const auto [outcome, complete, tidy] = expect_no_loss(job, call, "error=EIO");
    EXPECT_EQ(outcome.status, harmless ? 0 : 1);
    EXPECT_TRUE(harmless ? complete : outcome.err.ends_with("Input/output error\n")) << outcome.err;
    EXPECT_TRUE(tidy);
  });
}

TEST(SortFaults, ASignalLeavesNoTemporaryFile) {
  REQUIRE_SANDBOX();
  for_each_call([](const Job& job, const Call& call) {
    const Aftermath aftermath = expect_no_loss(job, call, "signal=TERM");
    EXPECT_EQ(aftermath.outcome.status, 1);
    EXPECT_EQ(aftermath.outcome.err, "");
    EXPECT_TRUE(aftermath.tidy);
  });
}

TEST(SortFaults, AKillCostsOnlyTheOutput) {
  REQUIRE_SANDBOX();
  for_each_call([](const Job& job, const Call& call) {
    EXPECT_EQ(expect_no_loss(job, call, "signal=KILL").outcome.status, killed_by(SIGKILL));
  });
}

// If it did, a full pipe could keep it waiting with the signal spent.
TEST(SortFaults, WritesNothingAfterASignal) {
  REQUIRE_SANDBOX();
  const Stage stage;
  const Invocation sort{.argv = {"sort", "-m", "a", "b"}};
  for (const Call& call : test::calls_of(sort)) {
    if (call.name == "read") {
      EXPECT_EQ(run_with_fault(sort, call, "signal=TERM").out, "") << call.nth;
    }
  }
}

}  // namespace
}  // namespace velmora::test
