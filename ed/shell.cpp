/*
 * Runs shell commands for the editor in two ways. oberalcom reads a command, remembers it in
 * savcmd and waits until it has run; open_command starts one behind a pipe in files.io and leaves
 * its child for await_command to collect. Both refuse in restricted mode, and both have the child
 * treat SIGQUIT as ed found it at start-up.
 */
#include "ed/shell.h"

#include "ed/address.h"

namespace velmora::ed {
namespace {

constexpr std::size_t kMaxCommandLength = 511;

struct ShellCommand {
  std::string text;
  bool echo = false;  // it is not as it was typed
};

// A command that is cut short may do something else altogether, so none is run in part.
ShellCommand read_command(Editor& editor) {
  Input& input = editor.input;
  ShellCommand command;
  // What follows is appended to the remembered command: with "ls" remembered, "!! -l" gives "ls
  // -l".
  if (input.take('!')) {
    if (editor.savcmd.empty()) error(Error::NoRememberedCommand);
    command = {editor.savcmd, true};
  }
  for (int c = 0; (c = input.getchr()) != '\n';) {
    if (c == '%') {
      if (editor.files.savedfile.empty()) error(Error::BadFileName);
      command.text += editor.files.savedfile;
      command.echo = true;
    } else {
      // Only "\%" loses its backslash and stands for a plain "%". Before other characters the
      // backslash is kept, even before a newline, which then does not end the command.
      if (c == '\\' && (c = input.getchr()) != '%') command.text += '\\';
      if (c == kEndOfInput) error(Error::EndOfLineExpected);
      command.text += static_cast<char>(c);
    }
    if (command.text.size() > kMaxCommandLength) error(Error::LineTooLong);
  }
  return command;
}

// While this exists, a child that is started takes a signal as the editor took it at start-up.
class InheritedSignal {
 public:
  InheritedSignal(int signal, bool was_ignored, ChildSetup& setup) {
    if (was_ignored) {
      // A started program inherits an ignored signal as ignored, so it is enough to ignore it
      // during the start. Where ed ignores or catches a signal only for its own sake, the child
      // has it reset to the default instead.
      ignored_.emplace(signal);
    } else {
      setup.default_signals.push_back(signal);
    }
  }

 private:
  std::optional<IgnoredSignal> ignored_;
};

void await(pid_t child) {
  if (!wait_interruptibly(child)) check_signals();
}

void run_escape(Editor& editor) {
  // ed ignores the interrupt while the command runs, but the child gets the default back unless it
  // was already ignored, so an interrupt ends the command and not ed.
  const IgnoredSignal interrupt(SIGINT);
  ChildSetup setup;
  if (!interrupt.was_ignored()) setup.default_signals.push_back(SIGINT);
  const InheritedSignal quit(SIGQUIT, editor.options.ignored.oldquit, setup);
  if (const std::optional<pid_t> child = start_shell(kUserShell, editor.savcmd.c_str(), setup)) {
    await(*child);
  } else if (errno == EAGAIN || errno == ENOMEM) {
    error(Error::ForkFailed);
  }
}

}  // namespace

void oberalcom(Editor& editor) {
  setnoaddr(editor);
  if (editor.options.rflg) error(Error::Restricted);
  ShellCommand command = read_command(editor);
  if (command.echo) editor.display.puts(command.text);
  // Stored only once the whole line has been read, so a command that fails to parse leaves the old
  // one remembered.
  editor.savcmd = std::move(command.text);
  editor.share_standard_files();
  run_escape(editor);
  if (editor.options.vflag) editor.display.puts("!");
}

void open_command(Editor& editor, PipeDirection direction) {
  if (editor.options.rflg) error(Error::Restricted);
  editor.share_standard_files();
  ChildSetup setup{.default_signals = {SIGINT}};
  const InheritedSignal quit(SIGQUIT, editor.options.ignored.oldquit, setup);
  const InheritedSignal broken_pipe(SIGPIPE, editor.options.ignored.oldpipe, setup);
  std::optional<ShellPipe> started =
      open_shell_pipe(kUserShell, editor.files.file.c_str(), direction, setup);
  if (!started) error(Error::PipeFailed);
  editor.files.io = std::move(started->pipe);
  editor.files.child = started->child;
}

void await_command(Editor& editor) {
  // The child is forgotten before the wait, so that report does not wait again if this wait is
  // broken off by a signal.
  if (const std::optional<pid_t> child = std::exchange(editor.files.child, {})) await(*child);
}

}  // namespace velmora::ed
