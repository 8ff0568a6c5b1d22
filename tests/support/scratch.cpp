/*
 * Gives a test a fresh current directory under /tmp and removes it afterwards, with helpers that
 * make and inspect files there or elsewhere. The helpers throw when something fails, while the
 * destructor carries on regardless. Each Scratch goes back to the directory it found, so nested
 * ones must end in reverse order, as scopes do.
 */
#include "tests/support/scratch.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/descriptor.h"
#include "platform/walk.h"
#include "tests/support/must.h"

namespace velmora::test {

namespace fs = std::filesystem;

Scratch::Scratch(const std::vector<File>& files)
    : path_("/tmp/velmora-XXXXXX"), previous_(fs::current_path()) {
  must(mkdtemp(path_.data()) != nullptr, "mkdtemp");
  // mkdtemp makes the directory with mode 0700, which a program run as another user could not
  // enter.
  fs::permissions(path_, fs::perms(0755));
  fs::current_path(path_);
  for (const File& file : files) make_file(file);
}

Scratch::~Scratch() {
  std::error_code ignored;
  fs::current_path(previous_, ignored);
  for (TreeWalk walk(path_); const WalkEntry* entry = walk.next();) {
    // A directory is opened up on the way in, since a test may have taken away the rights needed
    // to list or empty it. Its own removal has to wait until its contents are gone.
    if (entry->visit == Visit::Enter) {
      fchmodat(entry->directory, entry->name, 0700, 0);
    } else {
      unlinkat(entry->directory, entry->name, entry->visit == Visit::File ? 0 : AT_REMOVEDIR);
    }
  }
}

void Scratch::give_to(uid_t user) const {
  if (user == getuid()) return;
  for (TreeWalk walk(path_); const WalkEntry* entry = walk.next();) {
    must(fchownat(entry->directory, entry->name, user, user, AT_SYMLINK_NOFOLLOW) == 0, "chown");
    // A change of owner clears the set-id bits.
    if (!S_ISLNK(entry->status.st_mode)) {
      // fchmodat would follow a link and change its target, hence the check.
      must(fchmodat(entry->directory, entry->name, entry->status.st_mode, 0) == 0, "chmod");
    }
  }
}

// For `a/b/` the parent path is `a/b`, so creating the parents already makes the directory itself.
// The mode comes last: a file without write permission can still be filled, and the umask does not
// reduce a mode that is given.
void make_file(const File& file) {
  const fs::path path = file.name;
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  if (!file.link.empty()) {
    fs::create_symlink(file.link, path);
  } else if (!file.name.ends_with('/')) {
    const Descriptor fd = open_file(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    must(fd && write_all(fd.get(), file.contents), "write " + file.name);
  }
  if (file.mode) fs::permissions(path, fs::perms(*file.mode));
}

std::string read_file(const std::string& path) {
  const Descriptor fd = open_file(path.c_str(), O_RDONLY);
  const std::optional<std::string> contents = fd ? read_to_end(fd.get()) : std::nullopt;
  must(contents.has_value(), "read " + path);
  return *contents;
}

bool exists(const std::string& path) { return fs::exists(fs::symlink_status(path)); }

struct stat status_of(const std::string& path) {
  struct stat status {};
  must(lstat(path.c_str(), &status) == 0, "lstat " + path);
  return status;
}

void set_times(const std::string& path, timespec access, timespec modification) {
  const timespec times[] = {access, modification};
  must(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0, "set times of " + path);
}

// Each step starts from a descriptor of the directory just made, so no path handed to the kernel
// is longer than one name. A depth of 0 makes nothing.
void make_nested(const std::string& name, std::size_t depth) {
  for (Descriptor parent = open_file(".", O_PATH); depth > 0; --depth) {
    must(mkdirat(parent.get(), name.c_str(), 0755) == 0, "mkdir " + name);
    parent = open_at(parent.get(), name.c_str(), O_PATH);
  }
}

std::vector<std::string> names_in(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename());
  }
  std::ranges::sort(names);
  return names;
}

std::string repeated(std::string_view text, std::size_t count) {
  std::string result;
  for (; count > 0; --count) result += text;
  return result;
}

}  // namespace velmora::test
