/*
 * Turns a command name into the directories to try, joins the two into a file name, and ranks
 * whether that file can be used. The list stays one colon-separated view that ColonList cuts up
 * entry by entry. A name with a slash gets an empty list, so path_candidate hands it back
 * unchanged.
 */
#include "sh/search_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/root.h"
#include "sh/diagnostics.h"
#include "sh/memory.h"
#include "sh/state.h"
#include "sh/tilde.h"
#include "sh/variables.h"

namespace velmora::sh {
namespace {

std::string_view default_path() {
  // Built at the first call and kept, because callers hold a view into it.
  static const char* const path = heap_strdup(root_search_path("/usr/net:/usr/bin:/usr/ucb"));
  return path;
}

// Must directly follow the failed call, while errno is still its own.
Access failed_access() { return errno == EACCES ? Access::Denied : Access::NotFound; }

bool is_system_directory(std::string_view directory, std::string_view name) {
  return directory.ends_with(name) && (directory == name || directory == root_path(name));
}

}  // namespace

std::string_view search_path_for(std::string_view name) {
  if (is_one_of('/', name)) {
    if (shell_flags.restricted) fatal_error(kShell, name, kRestricted);
    return {};
  }
  const char* const value = special_variable(Special::Path).value;
  if (value == nullptr) return default_path();

  // A last colon stands for the current directory only after a name, in a list of some length.
  constexpr std::size_t kShortestWithLastEntry = 3;
  std::string_view list = value;
  // So ":" becomes empty and "a:" becomes "a", while "/bin:" stays whole and "/bin::" becomes
  // "/bin:".
  if (list.ends_with("::") || (list.ends_with(':') && list.size() < kShortestWithLastEntry)) {
    list.remove_suffix(1);
  }
  return list;
}

std::string path_candidate(std::string_view directory, std::string_view name) {
  std::string path;
  if (shell_flags.tilde && directory.starts_with('~')) path = tilde_expand(directory.substr(1));
  // Also the fallback when the tilde expands to nothing.
  if (path.empty()) path = directory;
  if (!path.empty()) path += '/';
  return path.append(name);
}

// Position 3 skips two entries and takes the third; one past the end gives the bare name.
std::string path_at(int position, std::string_view name) {
  ColonList directories(search_path_for(name));
  while (--position > 0) directories.next();
  return path_candidate(directories.next().value_or(""), name);
}

Access can_access(const char* path, int mode) {
  return faccessat(AT_FDCWD, path, mode, AT_EACCESS) == 0 ? Access::Granted : failed_access();
}

Access can_execute(const char* path) {
  struct stat status {};
  if (stat(path, &status) != 0) return failed_access();
  // Directories carry execute bits too, so the file type is checked first.
  return S_ISREG(status.st_mode) ? can_access(path, X_OK) : Access::NotAProgram;
}

bool ucb_first() {
  ColonList directories(search_path_for({}));
  while (const auto directory = directories.next()) {
    if (is_system_directory(*directory, "/usr/ucb")) return true;
    // The first of these settles it: /usr/net:/usr/bin:/usr/ucb gives false.
    if (is_system_directory(*directory, "/usr/bin") || is_system_directory(*directory, "/bin")) {
      break;
    }
  }
  return false;
}

}  // namespace velmora::sh
