// cp, ln, mv: copy, link or move files, by the name that the program runs under.

#include <sys/stat.h>

#include <new>
#include <string>

#include "files/cp/actions.h"
#include "files/cp/options.h"
#include "platform/command.h"
#include "platform/message.h"
#include "platform/options.h"
#include "platform/path.h"

namespace velmora::cp {
namespace {

// Picks one of three behaviours by the invoked name and applies it to each source operand in turn.
// The chosen table row supplies the option letters for the parser, the action for the checks, the
// function that handles one file, and the usage text. A source that fails turns the exit status
// into kTrouble without stopping those after it, while wrong usage or lack of memory ends the run
// at once.
struct Personality {
  std::string_view name;
  Action action;
  bool (*process_file)(const std::string& source, const std::string& target, const Options&);
  std::string_view letters;
  std::string_view usage_options;
  std::string_view usage_last_line;
};

// The cp row has to stay first, since personality() falls back on it. A letter missing from a row
// leaves its flag false under that name.
constexpr Personality kPersonalities[] = {
    {"cp", Action::Copy, copy_tree, "iprP", " [-i] [-p]",
     ":351:                      cp [-i] [-p] [-r] d1 d2\n"},
    {"ln", Action::Link, link_file, "fns", " [-f] [-n] [-s]",
     ":350:                      ln [-f] [-n] [-s] d1 d2\n"},
    {"mv", Action::Move, move_file, "fisP", " [-f] [-i]",
     ":349:                      mv [-f] [-i] d1 d2\n"},
};

// Under a name that it does not know, the program is cp.
const Personality& personality() {
  for (const Personality& candidate : kPersonalities) {
    if (candidate.name == invoked_name()) return candidate;
  }
  return kPersonalities[0];
}

// The options are passed twice because both synopsis lines show them; the last line is separate
// since it differs by command.
[[noreturn]] void usage() {
  const std::string_view prog = invoked_name();
  const std::string_view options = personality().usage_options;
  pfmt(Severity::Action, ":348:Usage: %s%s f1 f2\n                      %s%s f1 ... fn d1\n", prog,
       options, prog, options);
  pfmt(Severity::Plain, personality().usage_last_line);
  throw Exit{kTrouble};
}

struct CommandLine {
  Options options;
  Arguments sources;
  const char* target;
};

CommandLine parse_command_line(Arguments arguments) {
  Options options{.action = personality().action};
  OptionParser parser(arguments, personality().letters);
  while (const char letter = parser.getopt()) {
    switch (letter) {
      case 'f': options.fflg = true; break;
      case 'i': options.iflg = true; break;
      case 'n': options.nflg = true; break;
      case 'p': options.pflg = true; break;
      case 'r': options.rflg = true; break;
      case 's': options.sflg = true; break;
      case 'P': options.Pflg = true; break;
    }
  }
  if (parser.failed()) usage();

  // Done before the operands are taken, so that a skipped dash does not count towards the two that
  // are required.
  if (options.action == Action::Move) parser.skip_lone_dash();
  const Arguments operands = parser.operands();
  if (operands.size() < 2) {
    pfmt(Severity::Error, kIncorrectUsage);
    usage();
  }
  // For `a b d` the sources are a and b, and the target is d. The check above ensures at least one
  // source.
  return {options, operands.first(operands.size() - 1), operands.back()};
}

void require_directory(const char* target) {
  struct stat status {};
  if (stat(target, &status) != 0) fail(kTrouble, kCannotAccess, target, strerror(errno));
  if (S_ISDIR(status.st_mode)) return;
  pfmt(Severity::Error, ":335:Target %s must be a directory\n", target);
  usage();
}

int run(Arguments arguments) try {
  const auto [options, sources, last_operand] = parse_command_line(arguments);
  // Several sources need a directory to get a name each; in a plain file's place, each would
  // replace the one before.
  if (sources.size() > 1) require_directory(last_operand);
  const std::string target(without_trailing_slashes(last_operand));

  int status = 0;
  for (const char* operand : sources) {
    const std::string source(without_trailing_slashes(operand));
    if (!personality().process_file(source, target, options)) status = kTrouble;
  }
  return status;
} catch (const std::bad_alloc&) {
  fail(kNoMemory, kNotEnoughMemory, strerror(ENOMEM));
}

}  // namespace
}  // namespace velmora::cp

int main(int argc, char** argv) {
  using namespace velmora;
  return run_command({.name = cp::personality().name, .failure = cp::kNoMemory}, argc, argv,
                     cp::run);
}
