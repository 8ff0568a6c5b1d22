/*
 * Plays a user at a terminal, who types lines and keys to a shell and compares the exact text that
 * appears before the next prompt. Terminal keeps both sides in step: enter and press wait for a
 * prompt, while start waits until a running command says that it is ready. Nothing may be typed
 * ahead of these signs, or the wrong process could read it. The tests cover prompts, interrupts
 * and mail, and then jobs that are stopped, resumed and reported.
 */
#include <regex>

#include "tests/sh/scripts.h"

namespace velmora::test {
namespace {

// Must not occur in the output of a command, where it would pass for the next prompt.
constexpr std::string_view kPrompt = "@ ";
const std::string kInterruptKey = "\003";
const std::string kEndKey = "\004";
const std::string kSuspendKey = "\032";

// A user at a terminal that neither echoes nor adds carriage returns.
class Terminal : public Process {
 public:
  explicit Terminal(std::vector<std::string> argv, std::vector<std::string> env = {})
      : Process({.argv = std::move(argv),
                 .env = with_prompt(std::move(env)),
                 .terminal = true,
                 .prepare = quieten}) {
    // The shell is ready for input only once its first prompt has appeared.
    expect(kPrompt);
  }

  // Gives all that appears before the next prompt.
  std::string press(const std::string& keys) {
    send(keys);
    const std::string shown = expect(kPrompt);
    // What expect returns ends with the prompt itself, which is cut off here.
    return shown.substr(0, shown.size() - kPrompt.size());
  }

  std::string enter(const std::string& line) { return press(line + '\n'); }

  // Starts a command that says "ready" once it has the terminal.
  void start(const std::string& line) {
    // No prompt is awaited, because the command now holds the terminal. A reader gets "ready" as
    // its first input line, so seeing it come back proves that it is reading.
    send(line + '\n');
    expect("ready\n");
  }

  // The same for a command that copies its input.
  void start_reader(const std::string& line) { start(line + "\nready"); }

  // Presses return until the shell has something to report.
  std::string next_report(std::string shown) {
    while (shown.empty()) shown = enter("");
    return shown;
  }

 private:
  static std::vector<std::string> with_prompt(std::vector<std::string> env) {
    env.push_back("PS1=" + std::string(kPrompt));
    return env;
  }

  static void quieten() {
    termios modes{};
    tcgetattr(0, &modes);
    // Without ECHO the typed keys stay out of the compared text. NOFLSH keeps waiting input and
    // output from being thrown away when an interrupt or suspend key is pressed.
    modes.c_lflag = (modes.c_lflag & ~tcflag_t{ECHO}) | NOFLSH;
    // Otherwise each newline would arrive as a carriage return and a newline.
    modes.c_oflag &= ~tcflag_t{OPOST};
    tcsetattr(0, TCSANOW, &modes);
  }
};

std::string without_ids(const std::string& text) {
  // Takes the number after the bracket and its spaces, so "[1] 4711" becomes "[1] PID" and the job
  // number stays.
  return std::regex_replace(text, std::regex(R"((\] +)[0-9]+)"), "$1PID");
}

std::string job_line(const std::string& start, std::string status, const std::string& command) {
  // The status column is 28 wide, so "Running" is followed by 21 spaces.
  status.resize(28, ' ');
  return start + status + command + '\n';
}

TEST(Interactive, PromptsAndSurvivesErrors) {
  const Scratch scratch{{"a/b/"}};
  Terminal user({"sh"});
  // Seven lines are typed, and each of the first six leaves the command open, which gives six
  // secondary prompts. The cat reads its document and not the pipe.
  EXPECT_EQ(user.enter("if :\nthen echo 'a\nb' |\ncat <<E\nc\nE\nfi"), "> > > > > > c\n");
  EXPECT_EQ(user.enter("; echo dropped"), "QV:sh: ERROR: Syntax error: `;' unexpected\n");
  EXPECT_EQ(user.enter("echo $?; no; echo $?"), "2\nQV:sh: ERROR: no: Not found\n1\n");
  // An error in a builtin drops the rest of the line, even from inside two functions and a
  // redirection.
  EXPECT_EQ(user.enter("set a; f() { cd no; }; g() { f x >out; }; g y; echo dropped"),
            "QV:cd: ERROR: no: Does not exist\n");
  EXPECT_EQ(user.enter("x=kept; exec no"), "QV:sh: ERROR: no: Not found\n");
  // The interactive shell survives the signal from kill. The parameters are those from `set a`
  // again, though f and g were abandoned halfway, and x outlived the failed exec.
  EXPECT_EQ(user.enter("kill $$; echo $* $x"), "a kept\n");
  EXPECT_EQ(user.enter("f() { f; }; f"), "QV:sh: ERROR: Out of memory\n");
  EXPECT_EQ(user.enter("CDPATH=a; cd b"), scratch.path() + "/a/b\n");
  EXPECT_TRUE(
      user.enter("kill -l").starts_with("HUP\tINT\tQUIT\tILL\tTRAP\tABRT\tEMT\tFPE\tKILL\tBUS\n"));
  EXPECT_EQ(user.enter("sh -c 'kill -ALRM $$'"), "Alarm Clock\n");
  // Sent without waiting, as no prompt follows an exit.
  user.send("exit 3\n");
  EXPECT_EQ(user.wait().status, 3);
}

TEST(Interactive, InterruptsLeadBackToThePrompt) {
  Terminal user({"sh"});
  user.send("echo 'open\n");
  user.expect("> ");
  EXPECT_EQ(user.press(kInterruptKey), "\n");
  // The echo after the loop must not run, since an interrupt drops the whole line.
  user.start("echo ready; while :; do :; done; echo no");
  EXPECT_EQ(user.press(kInterruptKey), "");
  user.start_reader("cat; echo no");
  EXPECT_EQ(user.press(kInterruptKey), "");
  // 128 plus 2, the number of SIGINT.
  EXPECT_EQ(user.enter("echo $?"), "130\n");
}

TEST(Interactive, OptionEIgnoresNineEndsOfFile) {
  Terminal user({"sh", "-E"});
  // The command at the start of each round resets the count. Without that, 3 and 9 would add up to
  // 12 and the shell would have ended within the second round.
  for (const int count : {3, 9}) {
    user.enter(":");
    for (int i = 0; i < count; ++i) EXPECT_EQ(user.press(kEndKey), "use \"exit\" or \"logout\"\n");
  }
  user.send(kEndKey);
  EXPECT_EQ(user.wait().status, 0);
}

TEST(Interactive, AnnouncesMailOnce) {
  const Scratch scratch{{"old", "read already"}};
  // With MAILCHECK=0 the shell looks for mail before each prompt, so the tests need not wait.
  Terminal user({"sh"}, {"MAILCHECK=0", "MAIL=box"});
  EXPECT_EQ(user.enter("echo hello >box"), "You have mail\n");
  // The file old is there already when the path is set, so it is not announced. The text after %
  // replaces the usual message for new.
  EXPECT_EQ(user.enter("MAILPATH='old:new%Post'"), "");
  EXPECT_EQ(user.enter("echo hello >new"), "Post\n");
  EXPECT_EQ(user.enter(""), "");
}

TEST(JobControl, ListsNamesAndReportsJobs) {
  const Scratch scratch;
  Terminal user({"jsh"});
  EXPECT_EQ(user.enter("fg"), "QV:fg: ERROR: No current job\n");
  EXPECT_EQ(without_ids(user.enter("sleep 100 > /dev/null &")), "[1] PID\n");
  user.enter("sleep 200 | cat &");
  user.enter("if :; then sleep 300; fi &");
  const std::string first = "sleep 100 1>/dev/null";
  EXPECT_EQ(user.enter("jobs"), job_line("[1]   ", "Running", first) +
                                    job_line("[2] - ", "Running", "sleep 200 | cat") +
                                    job_line("[3] + ", "Running", "if :; then; sleep 300; fi"));
  EXPECT_EQ(without_ids(user.enter("jobs -l %?100")),
            job_line("[1]   PID ", "Running", first + " (wd: " + scratch.path() + ")"));
  // Both sides give the process id of the last job twice, so it does not matter which one is
  // evaluated first.
  EXPECT_EQ(user.enter("jobs -p %if; jobs -x echo %+"), user.enter("echo $!; echo $!"));
  // Jobs 1 and 2 both begin with sleep.
  EXPECT_EQ(user.enter("jobs %sleep"), "QV:jobs: ERROR: Ambiguous\n");
  EXPECT_EQ(user.enter("bg %4"), "QV:bg: ERROR: No such job\n");
  EXPECT_TRUE(user.enter("jobs -l -p").starts_with("QV:jobs: ERROR: Incorrect usage\n"));
  EXPECT_EQ(user.enter("exec cat"), "QV:sh: WARNING: There are running jobs\n");

  // The change of state may come after the next prompt, so the report can take some more returns
  // to appear.
  EXPECT_EQ(user.next_report(user.enter("stop %1")), job_line("[1]   ", "Stopped (signal)", first));
  EXPECT_EQ(user.enter("bg %1"), "[1] " + first + " &\n");
  EXPECT_EQ(user.next_report(user.enter("kill %1")), job_line("[1] + ", "Terminated", first));
  // The wait on the same line lets the job finish before the prompt, so its report is sure to be
  // there.
  EXPECT_EQ(without_ids(user.enter("(exit 3) & wait $!")),
            "[1] PID\n" + job_line("[1] + ", "Done(3)", "(exit 3)"));
  // The remaining jobs would otherwise sleep on for minutes.
  user.enter("kill -9 %2 %3");
}

// The reader is the very process that the shell waits for: any other might not have stopped yet
// when the prompt appears, and would take the next line.
TEST(JobControl, StopsAndResumesTheForegroundJob) {
  Terminal user({"jsh"});
  const std::string job = "cat";
  user.start_reader(job);
  EXPECT_EQ(user.press(kSuspendKey), job_line("[1] + ", "Stopped (user)", job));
  EXPECT_EQ(user.enter("echo $?"), "152\n");
  // The shell stays after the first end of file while jobs are stopped. A second one directly
  // after it ends the shell, as the last lines of this test show.
  EXPECT_EQ(user.press(kEndKey), "QV:sh: WARNING: There are stopped jobs\n");
  // fg gives no prompt until the job ends, so its announcement is awaited instead.
  user.send("fg\n");
  user.expect("[1] " + job + "\n");
  EXPECT_EQ(user.press("text\n" + kEndKey), "text\n");

  user.start_reader(job);
  user.press(kSuspendKey);
  user.press(kEndKey);
  user.send(kEndKey);
  EXPECT_EQ(user.wait().status, 152);
}

TEST(JobControl, ASubshellGoesOnWhereItWasStopped) {
  // The loop runs until the file go exists. It is created just before fg, so the job can end only
  // after it has been resumed, and "end 0" shows that the subshell went on too.
  const Scratch scratch{{"busy", "echo ready; until [ -f go ]; do :; done"}};
  Terminal user({"jsh"});
  user.start("(sh busy; echo end $?)");
  user.press(kSuspendKey);
  EXPECT_EQ(user.enter(": >go; fg"), "[1] (sh busy; echo end $?)\nend 0\n");
}

TEST(JobControl, WorksWhateverBecameOfTheStopSignals) {
  // A job would inherit an ignored TSTP and never stop, so the shell must undo that for its jobs.
  // Its own traps must not keep it from taking the terminal back either.
  for (const std::string prelude : {"jsh", "set -m; trap '' TSTP", "set -m; trap : TSTP TTOU"}) {
    Terminal user({"sh"});
    user.enter(prelude);
    user.start_reader("cat");
    EXPECT_EQ(user.press(kSuspendKey), job_line("[1] + ", "Stopped (user)", "cat")) << prelude;
    EXPECT_EQ(user.enter("echo heard"), "heard\n") << prelude;
  }
}

TEST(JobControl, AFunctionWithRedirectedInputCanBeInterrupted) {
  Terminal user({"jsh"});
  // The input of the function is /dev/null, but cat reads the terminal directly. The key must
  // still reach it and also drop the echo behind it.
  user.start_reader("f() { cat /dev/tty; }; f </dev/null; echo no");
  EXPECT_EQ(user.press(kInterruptKey), "");
}

TEST(JobControl, AnAnnouncementThatIsLostFailsNoBuiltin) {
  Terminal user({"sh"});
  // Writes to /dev/full fail, so the announcement of the job is lost. The status goes to standard
  // error, where it can still be seen.
  EXPECT_EQ(user.enter("exec >/dev/full; : & wait; echo $? >&2"), "0\n");
}

TEST(JobControl, AStoppedJobKeepsItsTerminalModes) {
  Terminal user({"jsh"});
  // Gives the test its own descriptor for the terminal of the shell, through which it changes the
  // modes as the job would.
  const Descriptor terminal =
      open_file(("/proc/" + std::to_string(user.pid()) + "/fd/0").c_str(), O_RDWR);
  user.start("(echo ready; cat)");
  const termios shells = user.modes();
  termios changed = shells;
  changed.c_cc[VKILL] = '!';
  // Flips both flags, so that each differs from the shell's and the checks below can tell whose
  // value came back.
  changed.c_lflag ^= IEXTEN | TOSTOP;
  ASSERT_EQ(tcsetattr(terminal.get(), TCSANOW, &changed), 0);
  user.press(kSuspendKey);
  // The shell has put its own modes back while the job is stopped.
  EXPECT_NE(user.modes().c_cc[VKILL], '!');
  user.send("fg\n");
  user.expect("cat)\n");
  // The job's own modes come back, but how it may be stopped is still the shell's to say.
  const termios resumed = user.modes();
  EXPECT_EQ(resumed.c_cc[VKILL], '!');
  EXPECT_EQ(resumed.c_lflag & TOSTOP, changed.c_lflag & TOSTOP);
  EXPECT_EQ(resumed.c_lflag & IEXTEN, shells.c_lflag & IEXTEN);
}

TEST(JobControl, AnInnerShellCanSuspendItself) {
  Terminal user({"jsh"});
  user.enter("jsh");
  // Both shells show the same prompt, which comes from the environment, so x tells which of them
  // answers.
  user.enter("x=inner; (:) & wait");
  EXPECT_EQ(user.enter("suspend"), job_line("[1] + ", "Stopped (signal)", "jsh"));
  // The inner shell prints its prompt again as soon as it is resumed, which is what ends this
  // step.
  EXPECT_EQ(user.enter("echo ${x-outer}; fg"), "outer\n[1] jsh\n");
  EXPECT_EQ(user.enter("echo $x; exit"), "inner\n");
  EXPECT_EQ(user.enter("echo ${x-outer}"), "outer\n");
}

}  // namespace
}  // namespace velmora::test
