// Each system call that moves data or names is made to fail in turn, or to be the program's last.

#include <csignal>
#include <map>
#include <sstream>

#include "platform/format.h"
#include "tests/support/cases.h"
#include "tests/support/paths.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

const std::string kNew = repeated("new ", 50'000);  // more than one read
const std::string kOld = "old";

struct Job {
  std::string command;
  std::string target;
};

const Job kJobs[] = {
    {"cp", "new"}, {"ln", "near"}, {"mv", "near"}, {"mv", "far/new"}, {"mv", "far/old"}};

// The `nth` call of this name that the process makes.
struct Call {
  std::string name;
  int nth;
};

std::string contents_of(const std::string& path) { return exists(path) ? read_file(path) : ""; }

struct Stage {
  Stage() { make_file({"far/old", kOld}); }

  const Scratch scratch = {{"source", kNew}, {"near", kOld}, {"far/"}};
  const Mount far = Mount::tmpfs("far");
};

Outcome run_traced(const Job& job, const std::string& expression) {
  return run({.argv = {host_program("strace"), "-yo", "trace", "-e", expression,
                       program(job.command), "source", job.target}});
}

// The calls of an undisturbed run that are about the job's files, which the loader's are not.
std::vector<Call> calls_of(const Job& job) {
  const Stage stage;
  EXPECT_EQ(run_traced(job, "trace=/^(read|write|close|(rename|link|unlink)(at2?)?)$").status, 0);
  std::vector<Call> calls;
  std::map<std::string, int> counts;
  std::istringstream trace(read_file("trace"));
  for (std::string line; std::getline(trace, line);) {
    const std::string name = line.substr(0, line.find('('));
    const int nth = ++counts[name];
    if (line.find('<' + stage.scratch.path()) != std::string::npos ||
        line.starts_with(name + "(\"")) {
      calls.push_back({name, nth});
    }
  }
  EXPECT_FALSE(calls.empty());
  return calls;
}

Outcome expect_no_loss(const Job& job, const Call& call, const std::string& fault) {
  const Stage stage;
  const std::string before = contents_of(job.target);
  Outcome outcome = run_traced(job, formatted("inject=%s:%s:when=%d", call.name, fault, call.nth));
  const std::string after = contents_of(job.target);
  EXPECT_TRUE(contents_of("source") == kNew || (job.command == "mv" && after == kNew));
  EXPECT_TRUE(after == before || after == kNew || job.command == "cp");
  return outcome;
}

TEST(Faults, LoseNoFileAndAreReported) {
  REQUIRE_SANDBOX();
  for (const Job& job : kJobs) {
    for (const Call& call : calls_of(job)) {
      SCOPED_TRACE(formatted("%s to %s, %s %d", job.command, job.target, call.name, call.nth));
      const Outcome failure = expect_no_loss(job, call, "error=EIO");
      EXPECT_EQ(failure.status, 2);
      EXPECT_TRUE(failure.err.ends_with("Input/output error\n")) << failure.err;
      EXPECT_EQ(expect_no_loss(job, call, "signal=KILL").status, killed_by(SIGKILL));
    }
  }
}

TEST(Faults, MoveWorksWhereNamesCannotBeExchanged) {
  REQUIRE_SANDBOX();
  const Stage stage;
  EXPECT_EQ(run_traced({"mv", "far/old"}, "inject=renameat2:error=EINVAL").status, 0);
  EXPECT_TRUE(read_file("far/old") == kNew);
  EXPECT_FALSE(exists("source"));
}

}  // namespace
}  // namespace velmora::test
