// ed: the line editor.

#include <csignal>
#include <cstdlib>

#include "ed/session.h"
#include "platform/command.h"
#include "platform/interrupt.h"
#include "platform/options.h"
#include "platform/root.h"

namespace velmora::ed {
namespace {

constexpr std::size_t kMaxPromptLength = 15;
constexpr std::string_view kRestrictedShell = "/usr/bin/rsh";
constexpr std::string_view kUsage = ":225:Usage: ed [- | -s] [-p string] [-x] [-C] [file]\n";

// Ignoring a signal is also how its former setting is learnt, since std::signal returns it. The
// answers are kept for the children that are started later. SIGPIPE is caught straight afterwards,
// while SIGQUIT stays ignored unless -q restores its default.
IgnoredAtStart take_signals() {
  const IgnoredAtStart ignored{.oldquit = std::signal(SIGQUIT, SIG_IGN) == SIG_IGN,
                               .oldpipe = std::signal(SIGPIPE, SIG_IGN) == SIG_IGN};
  catch_signal(SIGPIPE);
  for (const int signal : {SIGHUP, SIGINT, SIGTERM}) catch_signal_unless_ignored(signal);
  return ignored;
}

// Restricted mode follows from a command name that starts with 'r', or from a SHELL that names the
// restricted shell, either as it stands or as root_path gives it.
bool restricted() {
  const char* const shell = std::getenv("SHELL");
  return invoked_name().starts_with('r') ||
         (shell != nullptr && (shell == kRestrictedShell || shell == root_path(kRestrictedShell)));
}

// Takes options up to the first operand, and gives the words from there on.
Arguments take_options(Arguments arguments, Options& options) {
  OptionParser parser(arguments, "sp:qxC");
  while (const char letter = parser.getopt()) {
    switch (letter) {
      case 's': options.vflag = false; break;
      case 'p':
        options.prompt = std::string_view(parser.optarg()).substr(0, kMaxPromptLength);
        options.shflg = true;
        break;
      case 'q':
        // This lasts only because take_signals has run before the options are parsed; in the other
        // order SIGQUIT would be ignored again.
        std::signal(SIGQUIT, SIG_DFL);
        options.vflag = true;
        break;
      case 'x': options.crflag = Decipher::IfEnciphered; break;
      case 'C': options.crflag = Decipher::Always; break;
      default: fail_with_usage(kTrouble, kUsage);
    }
  }
  return parser.operands();
}

// A lone "-" acts as -s, and option parsing starts afresh behind it: "- -p x file" sets the prompt
// to x and names file. Directly after "--", a "-" is itself the file name. The first operand of
// another kind is the file, and words after it are not looked at.
void parse_command_line(Arguments arguments, Options& options) {
  for (;;) {
    const Arguments operands = take_options(arguments, options);
    if (operands.empty()) return;
    const std::size_t taken = arguments.size() - operands.size();
    const bool after_dashes = taken > 0 && std::string_view(arguments[taken - 1]) == "--";
    if (after_dashes || std::string_view(operands.front()) != "-") {
      options.file = operands.front();
      return;
    }
    options.vflag = false;
    arguments = operands.subspan(1);
  }
}

int run(Arguments arguments) {
  Options options{.rflg = restricted(), .ignored = take_signals()};
  parse_command_line(arguments, options);
  return edit(std::move(options), Writer::standard_output());
}

}  // namespace
}  // namespace velmora::ed

int main(int argc, char** argv) {
  return velmora::run_command({.name = "ed"}, argc, argv, velmora::ed::run);
}
