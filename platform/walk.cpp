#include "platform/walk.h"

#include <utility>

namespace velmora {
namespace {

// Few enough to leave room under the lowest limit on descriptors that one meets.
constexpr std::size_t kMaxOpenLevels = 12;

}  // namespace

TreeWalk::TreeWalk(std::string_view top, WalkOptions options) : options_(options), path_(top) {}

const WalkEntry* TreeWalk::next() {
  if (pending_ == Pending::Top) {
    pending_ = Pending::Nothing;
    name_entry(0);
    examine({});
    return &entry_;
  }
  if (pending_ == Pending::Descent && !descend()) return &entry_;
  opened_.reset();
  if (levels_.empty()) return nullptr;

  Level& level = levels_.back();
  path_.resize(level.path_length);
  while (const auto listed = level.directory ? level.listing.next() : std::nullopt) {
    if (listed->is_dot_or_dot_dot()) continue;
    if (!path_.ends_with('/')) path_ += '/';
    path_ += listed->name;
    name_entry(path_.size() - listed->name.size());
    examine(*listed);
    return &entry_;
  }
  ascend();
  return &entry_;
}

void TreeWalk::skip_siblings() {
  if (!levels_.empty()) levels_.back().listing = {};
}

int TreeWalk::open() {
  if (!opened_) {
    opened_ = open_expected(entry_.directory, entry_.name, entry_.depth, FileId(entry_.status));
  }
  return opened_.get();
}

bool TreeWalk::follows_at(std::size_t depth) const {
  return options_.follow == FollowLinks::Always ||
         (options_.follow == FollowLinks::AtTop && depth == 0);
}

// Makes the entry stand for the file that path_ names, in the innermost directory.
void TreeWalk::name_entry(std::size_t name_start) {
  entry_.path = path_;
  entry_.name = path_.c_str() + name_start;
  entry_.directory = levels_.empty() ? AT_FDCWD : levels_.back().directory.get();
  entry_.depth = levels_.size();
  entry_.error = 0;
}

void TreeWalk::examine(const DirectoryEntry& listed) {
  struct stat& status = entry_.status;
  const bool follow = follows_at(entry_.depth);
  const bool may_be_directory =
      listed.type == 0 || listed.type == S_IFDIR || (listed.type == S_IFLNK && follow);
  if (!options_.examine_files && !may_be_directory && levels_.back().searched) {
    status = {};
    status.st_mode = listed.type;
    status.st_ino = listed.inode;
  } else if (fstatat(entry_.directory, entry_.name, &status, follow ? 0 : AT_SYMLINK_NOFOLLOW)) {
    entry_.error = errno;
    const bool link = follow &&
                      fstatat(entry_.directory, entry_.name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                      S_ISLNK(status.st_mode);
    entry_.visit = link ? Visit::BrokenLink : Visit::NoStatus;
    return;
  }

  if (!levels_.empty()) levels_.back().searched = true;
  if (!S_ISDIR(status.st_mode)) {
    entry_.visit = Visit::File;
  } else if (ancestors_.contains(FileId(status))) {
    entry_.visit = Visit::Cycle;
    entry_.error = ELOOP;
  } else {
    entry_.visit = Visit::Enter;
    pending_ = Pending::Descent;
  }
}

Descriptor TreeWalk::open_expected(int parent, const char* name, std::size_t depth,
                                   FileId expected) const {
  Descriptor directory =
      open_at(parent, name, O_RDONLY | O_DIRECTORY | (follows_at(depth) ? 0 : O_NOFOLLOW));
  struct stat status {};
  const char* const itself = options_.must_search ? "." : "";
  if (!directory || fstatat(directory.get(), itself, &status, AT_EMPTY_PATH) != 0) return {};
  if (FileId(status) == expected) return directory;
  errno = ENOENT;  // the directory that was examined is no longer there
  return {};
}

bool TreeWalk::descend() {
  pending_ = Pending::Nothing;
  if (open() < 0) {
    entry_.visit = Visit::Unreadable;
    entry_.error = errno;
    return false;
  }
  DirectoryListing listing(opened_.get());
  const auto name_start = static_cast<std::size_t>(entry_.name - path_.c_str());
  levels_.push_back(
      {std::move(opened_), std::move(listing), entry_.status, name_start, path_.size()});
  ancestors_.emplace(entry_.status);
  if (levels_.size() > kMaxOpenLevels) {
    levels_[levels_.size() - kMaxOpenLevels - 1].directory.reset();
  }
  return true;
}

void TreeWalk::ascend() {
  Level level = std::move(levels_.back());
  levels_.pop_back();
  ancestors_.erase(FileId(level.status));
  if (!levels_.empty() && !levels_.back().directory) reopen_parent(level.directory.get());

  name_entry(level.name_start);
  entry_.status = level.status;
  entry_.error = level.directory ? level.listing.error() : ENOENT;
  entry_.visit = entry_.error == 0 ? Visit::Leave : Visit::Unreadable;
  opened_ = std::move(level.directory);
}

// ".." is the quick way back. It leads elsewhere if the child was reached through a link or has
// been moved; then the way down from the top is taken again. A parent that is found on neither
// stays closed, and ends as Unreadable.
void TreeWalk::reopen_parent(int child) {
  Level& parent = levels_.back();
  parent.directory = open_expected(child, "..", levels_.size(), FileId(parent.status));
  if (parent.directory) return;

  Descriptor directory;
  for (std::size_t depth = 0; depth < levels_.size(); ++depth) {
    const Level& level = levels_[depth];
    const std::string name = path_.substr(level.name_start, level.path_length - level.name_start);
    directory = open_expected(depth == 0 ? AT_FDCWD : directory.get(), name.c_str(), depth,
                              FileId(level.status));
    if (!directory) return;
  }
  parent.directory = std::move(directory);
}

}  // namespace velmora
