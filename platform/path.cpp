/*
 * Takes path names apart as views that own nothing, and builds the making and removing of
 * directories on that. mkdirp works from the topmost component down and remove_path from the last
 * one up, and both stop at the first step that fails. mkdirp also reads errno to decide whether
 * parents are missing, so its helper has to keep that value intact.
 */
#include "platform/path.h"

#include <unistd.h>

#include <climits>

#include "platform/file_mode.h"

namespace velmora {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool ensure_directory(const std::string& path, mode_t mode) {
  if (make_directory(path.c_str(), mode)) return true;
  // The stat below may fail with a reason of its own. For a dangling link mkdir gives EEXIST but
  // stat ENOENT, which mkdirp would take for a missing parent.
  const ErrnoKeeper keeper;
  struct stat status {};
  return errno == EEXIST && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool is_current_directory(const std::string& path) {
  struct stat named {};
  struct stat current {};
  // lstat does not follow a link in the last component, so a link to the current directory does
  // not count as that directory.
  return lstat(path.c_str(), &named) == 0 && stat(".", &current) == 0 &&
         FileId(named) == FileId(current);
}

}  // namespace

std::string_view without_trailing_slashes(std::string_view path) {
  while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
  return path;
}

std::string_view basename(std::string_view path) {
  path = without_trailing_slashes(path);
  const std::size_t slash = path.rfind('/');
  return slash == kNone || path == "/" ? path : path.substr(slash + 1);
}

std::string_view dirname(std::string_view path) {
  const std::size_t slash = without_trailing_slashes(path).rfind('/');
  // The slash is kept in the cut so that "/a" gives "/" and not an empty text; for "a//b" the cut
  // "a//" is then trimmed to "a".
  return slash == kNone ? "." : without_trailing_slashes(path.substr(0, slash + 1));
}

std::string joined_path(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && !path.ends_with('/')) path += '/';
  return path.append(name);
}

std::optional<std::string> read_link(int directory, const char* name) {
  char text[PATH_MAX];  // the host makes no link that fills it
  const ssize_t length = readlinkat(directory, name, text, sizeof text);
  if (length < 0) return std::nullopt;
  return std::string(text, static_cast<std::size_t>(length));
}

std::optional<AnchoredPath> anchor_path(const char* path) {
  AnchoredPath place{.rest = path};
  for (std::string_view rest = path; rest.size() >= PATH_MAX;) {
    // A step is at most PATH_MAX - 1 bytes long, which leaves room for its terminating null.
    const std::size_t slash = rest.substr(0, PATH_MAX - 1).rfind('/');
    if (slash == kNone) break;  // a name that no file has: the caller's own call will say so
    const std::string step(rest.substr(0, slash + 1));
    // The new anchor is opened relative to the old one, which is replaced only after the call has
    // returned.
    place.anchor = open_at(place.directory(), step.c_str(), O_PATH | O_DIRECTORY);
    if (!place.anchor) return std::nullopt;
    const std::size_t next = rest.find_first_not_of('/', slash);
    // When only slashes are left, "." names the anchor itself. Either way `rest` runs to the end
    // of a null-terminated text, so its data can serve as a C string.
    rest = next == kNone ? "." : rest.substr(next);
    place.rest = rest.data();
  }
  return place;
}

std::vector<FileId> ancestry(const char* directory) {
  std::vector<FileId> ids;
  struct stat status {};
  for (Descriptor level = open_file(directory, O_PATH | O_DIRECTORY);
       level && fstat(level.get(), &status) == 0;
       level = open_at(level.get(), "..", O_PATH | O_DIRECTORY)) {
    if (!ids.empty() && ids.back() == FileId(status)) break;  // the root is its own parent
    ids.emplace_back(status);
  }
  return ids;
}

bool make_directory(const char* path, mode_t mode) {
  if (mkdir(path, mode) != 0) return false;
  const mode_t set_id = mode & kSetIdBits;
  if (set_id == 0) return true;
  struct stat status {};
  // The mode is read back so that what the umask removed stays removed: 02777 under a umask of 022
  // becomes 0755 and then 02755.
  return lstat(path, &status) == 0 &&
         change_mode_unless_link(AT_FDCWD, path, (status.st_mode & ALLPERMS) | set_id);
}

bool mkdirp(std::string_view path, mode_t mode) {
  const std::string whole(without_trailing_slashes(path));
  if (ensure_directory(whole, mode)) return true;
  if (errno != ENOENT) return false;
  // The search starts at index 1, so a leading slash never yields an empty prefix. For "a/b/c"
  // this makes "a" and "a/b", and the last call makes the whole.
  for (std::size_t slash = 0; (slash = whole.find('/', slash + 1)) != kNone;) {
    if (!ensure_directory(whole.substr(0, slash), mode)) return false;
  }
  return ensure_directory(whole, mode);
}

PathRemoval remove_path(std::string& path) {
  do {
    path.resize(without_trailing_slashes(path).size());
    const std::string_view name = basename(path);
    if (name == "." || name == "..") return PathRemoval::DotOrDotDot;
    if (is_current_directory(path)) return PathRemoval::CurrentDirectory;
    if (rmdir(path.c_str()) != 0) return PathRemoval::Failed;
    // Cuts off only the name, so "a/b" becomes "a/" and the next round trims the slash. Nothing
    // but slashes left means that no parent remains.
    path.resize(path.size() - name.size());
  } while (path.find_first_not_of('/') != kNone);
  path.clear();
  return PathRemoval::Whole;
}

}  // namespace velmora
