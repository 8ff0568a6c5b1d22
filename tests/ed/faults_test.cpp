// Each system call of an editing run is made to fail in turn, or to meet a signal.

#include "tests/support/faults.h"

#include <csignal>

#include "platform/format.h"
#include "tests/ed/scripts.h"

namespace velmora::test {
namespace {

using Names = std::vector<std::string>;

const std::string kEdited = repeated(kFive, 6000);  // more than one write
// The script's 1d takes "first" off again, so a plain w leaves exactly kEdited, which is 24 * 6000
// = 144000 bytes.
const std::string kOld = "first\n" + kEdited;
constexpr mode_t kMode = 0664;

struct Job {
  std::string command;
  std::string result;     // what "f" is to hold
  bool in_place = false;  // so that a failure may leave a part of that
};

// W appends the edited buffer to the old text, hence kOld + kEdited; both forms of w leave the
// buffer alone in f, one of them by way of the link.
const Job kJobs[] = {{"w", kEdited}, {"w link", kEdited, true}, {"W", kOld + kEdited, true}};

// TMPDIR points into the stage, where expect_no_temporary_files() looks for leftovers.
const Invocation kEdit = {.argv = {"ed"}, .env = {"TMPDIR=tmp"}, .in_file = "script"};

// A run changes f, so every run needs a stage of its own. The member scratch is built before the
// constructor's body runs, so the script is added to files that are already in place.
struct Stage {
  explicit Stage(const std::string& command) {
    make_file({"script", "H\ne f\n1d\n" + command + "\nq\n"});
  }

  const Scratch scratch = {{"f", kOld, kMode}, {.name = "link", .link = "f"}, {"tmp/"}};
};

// Of a run of like calls, such as those for the pages of the buffer, the first and the last.
std::vector<Call> calls_of(const Job& job) {
  const Stage stage(job.command);
  std::vector<Call> calls;
  for (const Call& call : test::calls_of(kEdit)) {
    const auto alike = [&](std::size_t back) {
      return calls.size() >= back && calls[calls.size() - back].name == call.name &&
             calls[calls.size() - back].file == call.file;
    };
    // When the last two calls are like this one, the later of them gives way to it. Calls a1 to a4
    // leave a1; a1 a2; a1 a3; and at last a1 a4.
    if (alike(1) && alike(2)) calls.pop_back();
    if (!call.name.starts_with("unlink")) calls.push_back(call);
  }
  return calls;
}

// The text must be whole, old or new. Where a part is allowed, any beginning of the result will
// do, even an empty one.
void expect_no_loss(const Job& job, bool part_allowed) {
  const std::string text = read_file("f");
  EXPECT_TRUE(text == kOld || text == job.result || (part_allowed && job.result.starts_with(text)));
  EXPECT_EQ(status_of("f").st_mode & ALLPERMS, kMode);
}

void expect_no_temporary_files() {
  EXPECT_EQ(names_in("."), (Names{"f", "link", "script", "tmp", "trace"}));
  EXPECT_EQ(names_in("tmp"), Names{});
}

TEST(EdFaults, AreReportedAndLoseNoFile) {
  for (const Job& job : kJobs) {
    std::string previous;
    for (const Call& call : calls_of(job)) {
      SCOPED_TRACE(formatted("%s: %s %d", job.command, call.name, call.nth));
      const Stage stage(job.command);
      const Outcome outcome = run_with_fault(kEdit, call, "error=EIO");
      // An error from a close that follows a write may be the late report of that write, so it
      // counts as a loss. Other failing closes, and a failing fchmod, must pass unnoticed.
      const bool harmless = call.name == "fchmod" || (call.name == "close" && previous != "write");
      EXPECT_EQ(outcome.status, harmless ? 0 : 2);
      EXPECT_EQ((outcome.out + outcome.err).find("ERROR") == std::string::npos, harmless);
      EXPECT_TRUE(!harmless || read_file("f") == job.result);
      expect_no_loss(job, job.in_place);
      // The new file is complete when its rename fails. front() finds it only if its name sorts
      // before "f".
      if (call.name.starts_with("rename")) {
        EXPECT_TRUE(read_file(names_in(".").front()) == job.result);  // left for the user
      } else {
        expect_no_temporary_files();
      }
      previous = call.name;
    }
  }
}

TEST(EdFaults, OnlyAKillLeavesWorkHalfDone) {
  for (const Job& job : kJobs) {
    for (const Call& call : calls_of(job)) {
      SCOPED_TRACE(formatted("%s: %s %d", job.command, call.name, call.nth));
      {
        // The inner block ends this stage before the one for SIGTERM is set up.
        const Stage stage(job.command);
        EXPECT_EQ(run_with_fault(kEdit, call, "signal=KILL").status, killed_by(SIGKILL));
        expect_no_loss(job, job.in_place);
      }
      const Stage stage(job.command);
      run_with_fault(kEdit, call, "signal=TERM");
      // Unlike a kill, SIGTERM may not leave a part even where the file is written in place.
      expect_no_loss(job, false);
      expect_no_temporary_files();
    }
  }
}

TEST(EdFaults, OfChildrenAreReported) {
  // The pattern matches clone, clone3, fork and vfork, so it does not matter which of them starts
  // the child.
  const std::string no_fork = "--inject=/^(clone3?|v?fork)$:error=EAGAIN";
  const struct {
    std::string command;
    std::string injection;
    std::string error;
  } cases[] = {
      {"!:", no_fork, "fork() failed - try again"},
      {"w !cat >f", no_fork, "Write or open on pipe failed"},
      {"w !cat >/dev/null", "--inject=write:error=EIO:when=3", "Write error"},
      {"X\nkey\nw", no_fork, "Encryption facility not available\n"},
      {"X\nkey\nw", "--inject=write:error=EIO:when=4", "Encryption of string failed"},
  };
  for (const auto& [command, injection, error] : cases) {
    SCOPED_TRACE(command + ", " + injection);
    const Stage stage(command);
    const Outcome outcome = run_traced(kEdit, {injection});
    // The failed command leaves the deletion unsaved, so the q that follows it in the script draws
    // the warning.
    EXPECT_TRUE(outcome.out.ends_with(refusal(error) + kUnsaved)) << outcome.out;
    EXPECT_TRUE(read_file("f") == kOld);
    expect_no_temporary_files();
  }
}

TEST(EdFaults, NoInterruptComesBetweenTheKeyAndTheFile) {
  const Scratch scratch({{"f", kFive}});
  const Invocation edit = {.argv = {"ed", "-x", "f"}, .in = "key\n"};
  // No "?" may come between the prompt and 24, the size of kFive: the file is read whole in spite
  // of the signal.
  EXPECT_EQ(run_traced(edit, {"--inject=pipe2:signal=INT:when=2"}).out, "Enter key:\n24\n");
}

}  // namespace
}  // namespace velmora::test
