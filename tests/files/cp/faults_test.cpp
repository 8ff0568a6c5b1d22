// Each system call that moves data, names, modes or times is made to fail in turn, or to be the
// program's last.

#include "tests/support/faults.h"

#include <csignal>

#include "platform/format.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"
#include "tests/support/scratch.h"

namespace velmora::test {
namespace {

const std::string kNew = repeated("new ", 50'000);  // more than one read
const std::string kOld = "old";

// One command line to put to the test: command, option, "source" and target. The default "--" only
// ends the options, so each argv has four words, as in cp -p source new.
struct Job {
  std::string command;
  std::string target;
  std::string option = "--";

  Invocation invocation() const { return {.argv = {command, option, "source", target}}; }
};

// On the Stage, near shares a file system with source and far is a mount of its own, so an mv to
// far/ cannot be done by a rename alone. Targets called new do not exist beforehand; near and
// far/old hold kOld.
const Job kJobs[] = {{"cp", "new"},  {"cp", "new", "-p"}, {"ln", "near"},
                     {"mv", "near"}, {"mv", "far/new"},   {"mv", "far/old"}};

// An absent file reads as "", so it compares equal to an empty one.
std::string contents_of(const std::string& path) { return exists(path) ? read_file(path) : ""; }

// Members are built in order: the scratch directory provides the mount point far/, then the tmpfs
// covers it, and the constructor's body writes far/old last, so that it lies on the mount and not
// beneath it. Destruction runs the other way, the mount going before the directory under it.
struct Stage {
  Stage() { make_file({"far/old", kOld}); }

  const Scratch scratch = {{"source", kNew}, {"near", kOld}, {"far/"}};
  const Mount far = Mount::tmpfs("far");
};

// Lists the calls of an undisturbed run on a Stage of its own, so that the files it changes do not
// affect the runs with faults. The qualified name reaches the function declared directly in
// velmora::test instead of this one.
std::vector<Call> calls_of(const Job& job) {
  const Stage stage;
  return test::calls_of(job.invocation());
}

// Runs the job with one call disturbed and checks that the new text survives somewhere: in source,
// or, for mv, whole in the target. The target must be as before or whole, except for cp, where a
// half-written one is accepted. The outcome goes back to the caller, as the expected status
// depends on the fault.
Outcome expect_no_loss(const Job& job, const Call& call, const std::string& fault) {
  const Stage stage;
  const std::string before = contents_of(job.target);
  Outcome outcome = run_with_fault(job.invocation(), call, fault);
  const std::string after = contents_of(job.target);
  EXPECT_TRUE(contents_of("source") == kNew || (job.command == "mv" && after == kNew));
  EXPECT_TRUE(after == before || after == kNew || job.command == "cp");
  return outcome;
}

// Each recorded call is disturbed in two separate runs. With EIO the program goes on and has to
// report the error; SIGKILL cannot be caught, so no cleanup runs and the files must be in order at
// that very moment.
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

// The same refusal can weigh differently: a failing fchmod goes unmentioned for a plain cp, is an
// error for cp -p, and only a warning for mv, which still completes. The cp -p row exits with 2
// although near already holds the new text. Where -Pnear is given, only calls that concern near
// are traced, so when=1 and when=2 count those alone.
TEST(Faults, AreWeighedByWhatIsAtStake) {
  REQUIRE_SANDBOX();
  const std::string no_modes = "--inject=fchmod:error=EPERM";
  const std::string refused = ": Operation not permitted\n";
  const std::string broken = ": Input/output error\n";
  const struct {
    Job job;
    std::vector<std::string> tracing;
    int status;
    std::string message;  // after the label
    const std::string& target;
  } cases[] = {
      {{"cp", "new"}, {no_modes}, 0, "", kNew},
      {{"cp", "near", "-p"}, {no_modes}, 2, "ERROR: chmod() failed on near" + refused, kNew},
      {{"mv", "far/old"}, {no_modes}, 0, "WARNING: chmod() failed on far/old" + refused, kNew},
      {{"mv", "far/old"},
       {"--inject=utimensat:error=EIO"},
       2,
       "ERROR: Cannot change times on far/old" + broken,
       kOld},
      {{"mv", "far/old"}, {"--inject=renameat2:error=EINVAL"}, 0, "", kNew},
      {{"ln", "near", "-n"},
       {"--quiet=all", "-Pnear", "--inject=%%stat:error=EIO:when=1"},
       2,
       "ERROR: Cannot access near" + broken,
       kOld},
      {{"mv", "near"},
       {"--quiet=all", "-Pnear", "--inject=%%stat:error=EIO:when=2"},
       2,
       "ERROR: Cannot access near" + broken,
       kOld},
  };
  for (const auto& [job, tracing, status, message, target] : cases) {
    SCOPED_TRACE(job.command + " " + tracing.back());
    const Stage stage;
    const Outcome outcome = run_traced(job.invocation(), tracing);
    EXPECT_EQ(outcome.status, status);
    EXPECT_EQ(outcome.err, message.empty() ? "" : "QV:" + job.command + ": " + message);
    EXPECT_TRUE(read_file(job.target) == target);
    // Only an mv that returned 0 may have taken the source away; the row with a warning counts as
    // such.
    EXPECT_EQ(exists("source"), job.command != "mv" || status != 0);
  }
}

// Unlike SIGKILL, SIGTERM can be caught, so temporary files can be removed first; the status must
// still show death by the signal.
TEST(Faults, AnInterruptLeavesNoTemporaryFile) {
  REQUIRE_SANDBOX();
  for (const Job& job : {Job{"ln", "near"}, Job{"mv", "far/old"}}) {
    for (const Call& call : calls_of(job)) {
      SCOPED_TRACE(formatted("%s, %s %d", job.command, call.name, call.nth));
      const Stage stage;
      EXPECT_EQ(run_with_fault(job.invocation(), call, "signal=TERM").status, killed_by(SIGTERM));
      // Looking at the first name is enough as long as the names come sorted, since a dot sorts
      // before letters.
      EXPECT_FALSE(names_in(".").front().starts_with('.'));
      EXPECT_EQ(names_in("far").size(), 1);
      // A target that is already new rules out an interrupted write, because the text has to be
      // complete before it takes the target's name. In the other case the source must still be
      // there.
      EXPECT_TRUE(read_file(job.target) == kNew ? call.name != "write" : exists("source"));
    }
  }
}

// The first unlink fails, which makes mv undo its work, and the second rename, which would put the
// old target back, fails too. The old text must then survive under another name, and the error
// must tell which. The $ in the patterns keeps renameat2 from being matched and counted.
TEST(Faults, AnOldTargetThatCannotBePutBackIsKept) {
  REQUIRE_SANDBOX();
  const Stage stage;
  const Outcome outcome = run_traced(
      Job{"mv", "far/old"}.invocation(),
      {"--inject=/^unlink(at)?$:error=EIO:when=1", "--inject=/^rename(at)?$:error=EIO:when=2"});
  const std::string aside = "far/" + names_in("far").front();
  EXPECT_EQ(read_file(aside), kOld);
  EXPECT_TRUE(
      outcome.err.ends_with("Cannot rename " + aside + " to far/old: Input/output error\n"));
  EXPECT_EQ(outcome.status, 2);
}

}  // namespace
}  // namespace velmora::test
