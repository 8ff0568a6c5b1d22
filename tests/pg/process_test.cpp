// Pipes, saving, signals and children.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "tests/pg/session.h"
#include "tests/support/must.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

// A FIFO named "pipe" for pg's standard input, which ends when the descriptor is closed.
Descriptor feed(const std::string& text) {
  must(mkfifo("pipe", 0600) == 0, "mkfifo");
  // Opened for both directions, the FIFO doesn't make the test wait for pg to open its end. The
  // text is written before pg runs, so it must fit in the pipe's buffer.
  Descriptor pipe = open_file("pipe", O_RDWR);
  must(write_all(pipe.get(), text), "write");
  return pipe;
}

TEST(PgPipe, ReadsNoMoreThanItShowsAndGoesBack) {
  const Scratch scratch({{"g", "G\n"}});
  Descriptor pipe = feed(lines(1, 4) + "L");
  Session pg({.argv = {"-3", "-", "g"}, .in_file = "pipe"});
  EXPECT_EQ(pg.through(), lines(1, 3) + "(1)");
  must(write_all(pipe.get(), "5\n" + lines(6, 9)), "write");
  pg.expect_exchanges({
      {"\n", lines(4, 5) + "(2)"},
      {"-\n", "...skipping backward\n" + lines(1, 3) + "(1)"},
  });
  must(write_all(pipe.get(), lines(10, 11)), "write");
  pipe.reset();
  pg.expect_exchanges({
      {"n\n", "(Next file: g)"},
      {"p\n", "(Next file: -)"},
      {"$\n", "...skipping forward\n" + lines(9, 11) + "(EOF)(5)"},
  });
}

TEST(PgPipe, CanBeInterruptedWhileItWaits) {
  const Scratch scratch({{"g"}});
  const Descriptor pipe = feed(lines(1, 5));
  Session pg({.argv = {"-3", "-", "g"}, .in_file = "pipe"});
  pg.through();
  const Exchange interrupted[] = {
      {"/x\n", "\a(1)"},
      {"\n", "\aL4\n(2)"},
      {"9\n", "\a(2)"},
      {"s copy\n", "saving file copy\a" + kErase + "(2)"},
      {"n\n", "\aPiped input only partially saved(2)"},
  };
  for (const auto& [keys, shown] : interrupted) {
    pg.send(keys);
    pg.expect(kErase);
    // The terminal has its shell modes back while a command runs. Without this wait the signal
    // could arrive at the prompt, where it ends pg instead of the command.
    pg.wait_until([&] { return pg.has_shell_modes(); });
    pg.signal(SIGINT);
    EXPECT_EQ(pg.through(), shown) << keys;
  }
}

TEST(PgPipe, SaysWhenItsCopyIsCutShort) {
  const Scratch scratch({{"kept", "old"}});
  Descriptor pipe = feed(lines(1, 3));
  Session pg({.argv = {"-2"}, .in_file = "pipe", .prepare = [] {
                const rlimit small{100, 100};
                // Files may grow to 100 bytes, and the 100 lines take 392, so the copy of the pipe
                // can't be completed. With SIGXFSZ ignored the write returns an error instead of
                // killing pg.
                setrlimit(RLIMIT_FSIZE, &small);
                std::signal(SIGXFSZ, SIG_IGN);
              }});
  pg.through();
  must(write_all(pipe.get(), lines(4, 100)), "write");
  pg.expect_exchanges({
      {"s kept\n", "saving file kept" + kErase + "Write error: File too large(1)"},
  });
  EXPECT_EQ(read_file("kept"), "old");
  pg.send("q\n");
  pg.expect("QV:pg: ERROR: Write error: File too large");
  pg.expect_end(2);
}

TEST(PgSave, SavesAllOfAPipe) {
  // The old file has 27,000 bytes and the new one 4887, so a tail that was not cut off would show.
  const Scratch scratch({{"copy", repeated("old", 9000)}});
  Descriptor pipe = feed(lines(1, 5));
  Session pg({.argv = {"-3"}, .in_file = "pipe"});
  pg.through();
  must(write_all(pipe.get(), lines(6, 999)), "write");
  pipe.reset();
  pg.expect_exchanges({
      {"s  copy\n", "saving file copy" + kErase + "saved(1)"},
      {"\n", lines(4, 5) + "(2)"},
  });
  EXPECT_EQ(read_file("copy"), lines(1, 999));
}

TEST(PgSave, WaitsForTheReaderOfAFifo) {
  const Scratch scratch({{"f", lines(1, 9)}});
  must(mkfifo("fifo", 0600) == 0, "mkfifo");
  Session pg({.argv = {"-3", "f"}});
  pg.through();
  pg.send("s fifo\n");
  // type() would hang here: no prompt comes until cat opens the FIFO for reading.
  pg.expect(kErase);
  EXPECT_EQ(run({.argv = {"cat", "fifo"}}).out, lines(1, 9));
  pg.expect("saved(1)");
}

TEST(PgSave, NeverHarmsTheInputOrHidesAFailure) {
  const std::string name = "no/" + repeated("x", 60);
  const Scratch scratch({{"f", lines(1, 9)}, {.name = "same", .link = "f"}});
  Session pg({.argv = {"-3", "f"}});
  pg.through();
  // The name same is a link to the file on show. Saving to it would overwrite the input, so it
  // must be refused.
  pg.expect_exchanges({
      {"s " + name + "\n", "Cannot open " + name + ": No such file or directory(1)"},
      {"s same\n", "Cannot open same: Text file busy(1)"},
      {"scopy\n", "saving file copy" + kErase + "saved(1)"},
      {"s /dev/full\n",
       "saving file /dev/full" + kErase + "Write error: No space left on device(1)"},
  });
  EXPECT_EQ(read_file("f"), lines(1, 9));
  EXPECT_EQ(read_file("copy"), lines(1, 9));
  pg.send("q\n");
  pg.expect_end(2);
}

TEST(PgSignals, EveryWayOutRestoresTheTerminalAndLeavesNoFile) {
  REQUIRE_SANDBOX();
  // At the prompt SIGINT and SIGQUIT are a normal end, while SIGTERM and SIGHUP must still appear
  // to the parent as the cause of death.
  const std::pair<int, int> ends[] = {
      {SIGINT, 0}, {SIGQUIT, 0}, {SIGTERM, killed_by(SIGTERM)}, {SIGHUP, killed_by(SIGHUP)}};
  for (const auto& [signal, status] : ends) {
    const Scratch scratch;
    const Descriptor pipe = feed(lines(1, 99));
    // Taken before pg starts, so that a copy of the pipe left behind shows up as a new name.
    const std::vector<std::string> before = names_in("/tmp");
    Session pg({.in_file = "pipe"});
    pg.through();
    EXPECT_FALSE(pg.has_shell_modes());
    pg.signal(signal);
    pg.expect_end(status);
    EXPECT_EQ(names_in("/tmp"), before);
  }
}

TEST(PgSignals, AnInterruptStopsALongPage) {
  const Scratch scratch({{"f", lines(1, 200000)}});
  Session pg({.argv = {"-150000", "f"}});
  std::string page = pg.through("L1");
  pg.signal(SIGINT);
  page += pg.through();
  ASSERT_TRUE(page.ends_with("\n\a(1)"));
  // The number after the last L is that of the last line shown. 2z makes the window 2, so one more
  // line follows, and the page number is (last + 1 - 1) / 1, which is last.
  const int last = std::stoi(page.substr(page.rfind('L') + 1));
  EXPECT_LT(last, 150000);
  EXPECT_EQ(pg.type("2z\n"), lines(last + 1, last + 1) + "(" + std::to_string(last) + ")");
}

// Plays a job-control shell: the caller goes on as a job in the background. Each time that the job
// stops, that is announced, and a line typed brings it to the foreground.
void start_as_job() {
  // The child returns and becomes pg, while the parent stays here as the shell.
  const pid_t job = fork();
  // Both processes make this call, the child as setpgid(0, 0), so the group exists whichever of
  // them runs first.
  setpgid(job, job);
  if (job == 0) return;
  // Once the job has the terminal the shell is in the background, where tcsetpgrp would stop it
  // with this signal. The child has already returned and keeps its own setting.
  std::signal(SIGTTOU, SIG_IGN);
  close_range(3, ~0U, 0);
  int status = 0;
  while (waitpid(job, &status, WUNTRACED) == job && WIFSTOPPED(status)) {
    // The terminal has to be taken back before the read below, since a read from the background
    // would stop the shell.
    tcsetpgrp(STDOUT_FILENO, getpgrp());
    dprintf(STDOUT_FILENO, "stopped by %s;", sigabbrev_np(WSTOPSIG(status)));
    char line[8];
    read_some(STDOUT_FILENO, line);
    // This comes before SIGCONT, because a job woken in the background would be stopped again when
    // it sets the terminal's modes.
    tcsetpgrp(STDOUT_FILENO, job);
    kill(-job, SIGCONT);
  }
  // Hands pg's status on to the test, with 99 for a death by signal.
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
}

TEST(PgSignals, StopsAndGoesOn) {
  const Scratch scratch({{"f", lines(1, 9)}});
  Session pg({.argv = {"-3", "f"}, .prepare = start_as_job});
  // Started in the background, pg is stopped as soon as it tries to change the terminal's modes.
  EXPECT_EQ(pg.through(";"), "stopped by TTOU;");
  pg.send("\n");
  EXPECT_EQ(pg.through(), "\n" + lines(1, 3) + "(1)");
  for (int round = 0; round < 2; ++round) {
    pg.send("5");
    pg.expect("5");
    pg.send("\032");
    EXPECT_EQ(pg.through(";"), "stopped by TSTP;");
    EXPECT_TRUE(pg.has_shell_modes());
    EXPECT_EQ(pg.type("\n"), "(1)");
  }
  EXPECT_EQ(pg.type("l\n"), "L4\n(2)");
  pg.send("\003");
  pg.expect_end(0);
}

TEST(PgSignals, ASuspendEndsASearchButNotASave) {
  const Scratch scratch;
  Descriptor pipe = feed(lines(1, 5));
  Session pg({.argv = {"-3"}, .in_file = "pipe", .prepare = start_as_job});
  pg.through(";");
  pg.send("\n");
  pg.through();
  const auto suspend_in = [&](std::string_view keys) {
    pg.send(keys);
    pg.expect(kErase);
    pg.wait_until([&] { return pg.has_shell_modes(); });
    pg.send("\032");
    pg.expect("stopped by TSTP;");
    pg.send("\n");
  };
  suspend_in("/x\n");
  EXPECT_EQ(pg.through(), "\n\a(1)");
  suspend_in("$\n");
  EXPECT_EQ(pg.through(), "\n(1)");
  suspend_in("s copy\n");
  // The save has gone on after the stop, and the end of the input lets it finish.
  pipe.reset();
  pg.expect("saved(1)");
  EXPECT_EQ(read_file("copy"), lines(1, 5));
}

TEST(PgSignals, EndsWhenTheTerminalCannotBeRead) {
  const Scratch scratch({{"f", lines(1, 9)}});
  Session pg({.argv = {"-3", "f"}, .prepare = [] {
                // In the background, and deaf to the signals that would stop it there.
                std::signal(SIGTTOU, SIG_IGN);
                // With SIGTTIN ignored, a background read of the terminal fails with an
                // input/output error instead of stopping pg. The setting survives both fork and
                // exec.
                std::signal(SIGTTIN, SIG_IGN);
                start_as_job();
              }});
  pg.through();
  pg.send("l");
  pg.expect("Read error in /dev/tty: Input/output error");
  pg.expect_end(2);
}

TEST(PgShell, GivesTheCommandTheTerminalAndTheInterrupts) {
  const Scratch scratch;
  const Descriptor pipe = feed(lines(1, 9));
  Session pg({.argv = {"-3"}, .in_file = "pipe"});
  pg.through();
  pg.send("!read word; echo got $word\n");
  pg.expect(kErase + "!read word; echo got $word\r\n");
  pg.send("it\n");
  EXPECT_EQ(pg.through(), "it\ngot it\n!\n(1)");

  pg.send("!exec cat\n");
  pg.expect("cat\r\n");
  pg.send("twice\n");
  pg.expect("twice\r\ntwice\r\n");
  // This interrupt ends cat alone. pg returns to its prompt, where the next one ends pg itself.
  pg.send("\003");
  pg.expect("!\r\n(1)");
  EXPECT_EQ(pg.type("\n"), lines(4, 5) + "(2)");
  pg.send("\003");
  pg.expect_end(0);
}

TEST(PgShell, IsRefusedOrMissing) {
  const Scratch scratch({{"f", lines(1, 9)}});
  Session restricted({.argv = {"-r3", "f"}});
  restricted.through();
  EXPECT_EQ(restricted.type("!x\n"), "QV:pg: ERROR: !command not allowed in restricted mode.\n(1)");

  Session pg({.argv = {"-3", "f"}, .env = {"SHELL=/no"}});
  pg.through();
  EXPECT_EQ(pg.type("!x\n"),
            "!x\nQV:pg: ERROR: Cannot execute /no: No such file or directory\n!\n(1)");
}

}  // namespace
}  // namespace velmora::test
