/*
 * Starts a program in a forked child and drives it from the parent over non-blocking descriptors.
 * The constructor returns once the child has a session of its own; the child goes on through
 * execute to the exec. Sending, expecting and waiting are loops around pump, which writes unsent
 * input, gathers output, records the exit and throws after the deadline. Text moves only while one
 * of these loops runs.
 */
#include "tests/support/process.h"

#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <stdexcept>

#include "platform/root.h"
#include "tests/support/must.h"
#include "tests/support/paths.h"
#include "tests/support/scratch.h"

namespace velmora::test {
namespace {

// Only a program that hangs meets it, so it can be long enough for any load.
constexpr std::chrono::seconds kTimeLimit(60);
constexpr std::size_t kOutputLimit = std::size_t{256} << 20;
// wait_until relies on this short sleep: its condition need not wake any descriptor, so the
// timeout brings it to be tested again.
constexpr int kPollMilliseconds = 10;
constexpr int kCannotStart = 126;
constexpr uid_t kNobody = 65534;

using StandardDescriptors = std::array<int, 3>;

Pipe new_pipe() {
  std::optional<Pipe> pipe = make_pipe();
  must(pipe.has_value(), "pipe");
  return std::move(*pipe);
}

void set_environment(const std::vector<std::string>& settings) {
  clearenv();
  setenv("PATH", root_path("/usr/bin").c_str(), 1);
  setenv("HOME", std::filesystem::current_path().c_str(), 1);
  setenv("TZ", "UTC0", 1);
  for (const std::string& setting : settings) {
    const std::size_t equals = setting.find('=');
    if (equals == std::string::npos) {
      unsetenv(setting.c_str());
    } else {
      // For `CFTIME=` the value begins at the string's terminating null, so the variable is set
      // but empty; the bare name `CFTIME` would remove it.
      setenv(setting.substr(0, equals).c_str(), &setting[equals + 1], 1);
    }
  }
}

// Ignored signals, the signal mask and resource limits survive an exec, so the program would
// otherwise inherit the test runner's.
void reset_signals() {
  for (int signal = 1; signal < NSIG; ++signal) std::signal(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  rlimit core{};
  getrlimit(RLIMIT_CORE, &core);
  core.rlim_cur = 0;
  setrlimit(RLIMIT_CORE, &core);
}

void redirect(int fd, const std::string& path, int flags) {
  if (path.empty()) return;
  must(dup2(open_file(path.c_str(), flags).get(), fd) == fd, "open " + path);
}

// The groups go first, since setuid gives up the right to change them. The terminal is reached
// through standard error because the other two may be files by now.
void become(uid_t user, bool on_terminal) {
  if (user == getuid()) return;
  if (on_terminal) must(fchown(STDERR_FILENO, user, user) == 0, "chown the terminal");
  must(setgroups(0, nullptr) == 0 && setgid(user) == 0 && setuid(user) == 0, "change user");
}

// The terminal is taken after setsid, as only a session leader can, and before standard input may
// become a file. Files are opened before the change of user, so with the runner's rights. A
// failure ends the child with _exit, so that it never runs on as a second test runner.
[[noreturn]] void execute(Invocation invocation, StandardDescriptors standard) try {
  setsid();
  for (int fd = 0; fd < 3; ++fd) dup2(standard[static_cast<std::size_t>(fd)], fd);
  // Closes the inherited pipe ends, among them the one whose closing the constructor awaits. A
  // kept write end of its own input would also deny the program an end of file.
  close_range(3, ~0U, 0);
  if (invocation.terminal) must(ioctl(STDIN_FILENO, TIOCSCTTY, 0) == 0, "take the terminal");
  redirect(STDIN_FILENO, invocation.in_file, O_RDONLY);
  redirect(STDOUT_FILENO, invocation.out_file, O_WRONLY | O_CREAT | O_TRUNC);
  set_environment(invocation.env);
  reset_signals();
  if (invocation.user) become(*invocation.user, invocation.terminal);
  if (invocation.prepare) invocation.prepare();

  std::string& name = invocation.argv.front();
  // Taken before argv0 overwrites the first word, which `name` refers to.
  const std::string path = name.find('/') == std::string::npos ? program(name) : name;
  if (!invocation.argv0.empty()) name = invocation.argv0;
  std::vector<char*> argv;
  for (std::string& word : invocation.argv) argv.push_back(word.data());
  argv.push_back(nullptr);
  execv(path.c_str(), argv.data());
  throw std::system_error(errno, std::generic_category(), "execute " + path);
} catch (const std::exception& error) {
  dprintf(STDERR_FILENO, "%s\n", error.what());
  _exit(kCannotStart);
}

}  // namespace

uid_t ordinary_user() { return getuid() == 0 ? kNobody : getuid(); }

Process::Process(const Invocation& invocation)
    : unsent_(invocation.in), deadline_(std::chrono::steady_clock::now() + kTimeLimit) {
  Pipe in = new_pipe();
  Pipe out = new_pipe();
  Pipe err = new_pipe();
  StandardDescriptors standard = {in.read_end.get(), out.write_end.get(), err.write_end.get()};
  if (invocation.terminal) {
    open_terminal();
    standard.fill(terminal_.get());
  } else {
    in_ = std::move(in.write_end);
    out_.fd = std::move(out.read_end);
    err_.fd = std::move(err.read_end);
  }
  for (const int fd : {in_.get(), out_.fd.get(), err_.fd.get()}) fcntl(fd, F_SETFL, O_NONBLOCK);

  Pipe started = new_pipe();
  must((pid_ = fork()) >= 0, "fork");
  if (pid_ == 0) execute(invocation, standard);
  exit_notice_.reset(static_cast<int>(syscall(SYS_pidfd_open, pid_, 0)));
  // Until the child has a session of its own, the destructor could not kill it.
  started.write_end.reset();
  read_to_end(started.read_end.get());
}

// The negative number addresses the process group that setsid gave the child, so whatever it left
// running there dies too.
Process::~Process() {
  kill(-pid_, SIGKILL);
  if (!status_) waitpid(pid_, nullptr, 0);
}

void Process::open_terminal() {
  const winsize size{.ws_row = 24, .ws_col = 80};
  int master = -1;
  int slave = -1;
  must(openpty(&master, &slave, nullptr, nullptr, &size) == 0, "openpty");
  out_.fd.reset(master);
  in_.reset(dup(master));
  terminal_.reset(slave);
}

bool Process::asleep() const {
  return read_file("/proc/" + std::to_string(pid_) + "/stat").find(") S ") != std::string::npos;
}

// Returns when the kernel has taken all the text, not when the program has read it. An empty text
// flushes what is left of the invocation's input.
void Process::send(std::string_view text) {
  unsent_ += text;
  while (!unsent_.empty()) pump("room for its input");
}

void Process::signal(int host_signal) const { must(kill(pid_, host_signal) == 0, "kill"); }

// With `one$ two$` received, waiting for `$` gives `one$`; a second wait starts at the space and
// gives ` two$`.
std::string Process::expect_on(Stream& stream, std::string_view text) {
  std::size_t place = 0;
  while ((place = stream.text.find(text, stream.seen)) == std::string::npos) {
    if (status_ && !stream.fd) deadline_ = {};  // nothing more can come
    pump(text);
  }
  const std::size_t start = std::exchange(stream.seen, place + text.size());
  return stream.text.substr(start, stream.seen - start);
}

void Process::wait_until(const std::function<bool()>& condition) {
  while (!condition()) pump("a condition");
}

// On pipes it also waits for both ends of file, which come only when descendants have closed them
// too. A terminal gives none while terminal_ is open, so there the exit suffices and the last loop
// collects what is left.
Outcome Process::wait() {
  while (!status_ || (!terminal_ && (out_.fd || err_.fd))) pump("its end");
  while (out_.read()) continue;
  return {.out = out_.text, .err = err_.text, .status = *status_};
}

Outcome Process::finish() {
  send("");
  if (!terminal_) in_.reset();
  return wait();
}

termios Process::modes() const {
  termios current{};
  must(tcgetattr(out_.fd.get(), &current) == 0, "tcgetattr");
  return current;
}

void Process::resize(unsigned short rows, unsigned short columns) const {
  const winsize size{.ws_row = rows, .ws_col = columns};
  must(ioctl(out_.fd.get(), TIOCSWINSZ, &size) == 0, "resize");
}

bool Process::Stream::read() {
  char block[65536];
  const ssize_t count = fd ? read_some(fd.get(), block) : 0;
  if (count > 0) text.append(block, static_cast<std::size_t>(count));
  if (count == 0) fd.reset();
  return count > 0;
}

// Moves what can be moved in each direction, after a short wait for that.
void Process::pump(std::string_view awaited) {
  // The deadline is set once, in the constructor, so all waits of one process share its 60
  // seconds.
  if (std::chrono::steady_clock::now() > deadline_ ||
      out_.text.size() + err_.text.size() > kOutputLimit) {
    constexpr std::size_t kShown = 4000;
    throw std::runtime_error("waited in vain for \"" + std::string(awaited) +
                             "\"\nout: " + out_.text.substr(out_.seen, kShown) +
                             "\nerr: " + err_.text.substr(err_.seen, kShown));
  }
  // poll skips negative descriptors. Input with nothing to send, or the notice of an exit already
  // recorded, would be ready every time and turn the wait into a busy loop.
  pollfd watched[] = {{unsent_.empty() ? -1 : in_.get(), POLLOUT},
                      {out_.fd.get(), POLLIN},
                      {err_.fd.get(), POLLIN},
                      {status_ ? -1 : exit_notice_.get(), POLLIN}};
  poll(watched, std::size(watched), kPollMilliseconds);

  if (!unsent_.empty()) {
    const ssize_t count = write(in_.get(), unsent_.data(), unsent_.size());
    if (count >= 0) unsent_.erase(0, static_cast<std::size_t>(count));
    if (count < 0 && errno != EAGAIN) unsent_.clear();
  }
  out_.read();
  err_.read();
  if (int status = 0; !status_ && waitpid(pid_, &status, WNOHANG) == pid_) {
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : killed_by(WTERMSIG(status));
  }
}

}  // namespace velmora::test
