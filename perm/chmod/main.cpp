// chmod: changes the permissions of files, and with -R of all that lies below them.

#include <sys/stat.h>

#include <string_view>

#include "perm/chmod/mode.h"
#include "platform/command.h"
#include "platform/file_mode.h"
#include "platform/message.h"
#include "platform/walk.h"

namespace velmora::chmod {
namespace {

constexpr int kFailure = 1;

constexpr std::string_view kUsage = ":15:Usage: chmod [-R] [ugoa][+-=][rwxlstugo] file ...\n";

// Any other word with a '-' in front is a mode, such as -w.
bool is_option(std::string_view word) {
  return word.starts_with('-') && word.find_first_not_of('R', 1) == std::string_view::npos;
}

bool warn(std::string_view reference, const char* name, int error) {
  pfmt(Severity::Warning, reference, name, strerror(error));
  return false;
}

// An operand that is a link stands for its target; a link inside a tree is left alone.
bool chmod_file(const WalkEntry& file, std::string_view operand) {
  const bool top = file.depth == 0;
  struct stat status = file.status;
  if (S_ISLNK(status.st_mode)) {
    if (!top) return true;
    if (stat(file.name, &status) != 0) return warn(kCannotAccess, file.name, errno);
  }
  const mode_t mode = parse_mode(operand, status.st_mode, file.name);
  const bool changed = top ? ::chmod(file.name, mode) == 0
                           : change_mode_unless_link(file.directory, file.name, mode);
  return changed || warn(kChmodFailed, file.name, errno);
}

// A directory is changed before it is opened: the new mode may be what lets us in.
bool chmod_tree(const char* top, std::string_view operand, bool recursive) {
  bool succeeded = true;
  for (TreeWalk walk(top, {.must_search = true}); const WalkEntry* file = walk.next();) {
    switch (file->visit) {
      case Visit::File:
      case Visit::Enter: {
        const bool changed = chmod_file(*file, operand);
        if (!changed || !recursive) walk.skip();
        succeeded &= changed;
        break;
      }
      case Visit::Leave: break;
      case Visit::NoStatus: succeeded = warn(kCannotAccess, file->name, file->error); break;
      default: succeeded = warn(kNamedError, file->name, file->error);
    }
  }
  return succeeded;
}

int run(Arguments arguments) {
  bool recursive = false;
  for (; !arguments.empty() && is_option(arguments.front()); arguments = arguments.subspan(1)) {
    recursive |= arguments.front() != std::string_view("-");
  }
  if (arguments.size() < 2) fail_incorrect_usage(kFailure, kUsage);

  std::size_t failures = 0;
  for (const char* name : arguments.subspan(1)) {
    if (!chmod_tree(name, arguments.front(), recursive)) ++failures;
  }
  return status_for_failures(failures);
}

}  // namespace
}  // namespace velmora::chmod

int main(int argc, char** argv) {
  using namespace velmora;
  return run_command({.name = "chmod", .failure = chmod::kFailure}, argc, argv, chmod::run);
}
