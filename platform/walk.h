// A depth-first walk of a file tree, over directory descriptors.
//
// It takes any depth and any length of path with a few descriptors and no recursion, never changes
// the current directory, and ends on cycles. A directory is opened only if it is still the one that
// was examined, so a link that is swapped in during the walk is not followed; a caller that acts on
// `directory` and `name`, not on `path`, has the same safety.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/descriptor.h"
#include "platform/directory.h"

namespace velmora {

enum class FollowLinks { Never, AtTop, Always };

struct WalkOptions {
  FollowLinks follow = FollowLinks::Never;
  // When false, a file that its directory shows not to be a directory need not be examined, and
  // its status may hold only its type and inode.
  bool examine_files = true;
  // When true, a directory that may be read but not searched is Unreadable; otherwise each of its
  // entries is NoStatus.
  bool must_search = false;
};

enum class Visit {
  File,        // anything but a directory
  Enter,       // a directory, before its entries
  Leave,       // the same directory, after them
  Unreadable,  // in the place of Leave: it could not be opened, or not all of it be read
  Cycle,       // a directory that the walk is inside already; it is not entered
  NoStatus,    // the file could not be examined
  BrokenLink,  // a link that was to be followed could not be; the status is the link's
};

struct WalkEntry {
  Visit visit = Visit::File;
  std::string_view path;       // from the top as it was given; a NUL follows it
  int directory = AT_FDCWD;    // with `name`, for the calls that take both
  const char* name = nullptr;  // the last component; at the top, the whole path
  std::size_t depth = 0;       // 0 at the top
  struct stat status {};       // of a directory, as it was before the walk entered it
  int error = 0;               // the errno behind Unreadable, Cycle, NoStatus and BrokenLink
};

class TreeWalk {
 public:
  explicit TreeWalk(std::string_view top, WalkOptions options = {});

  // The next entry, which lasts until the next call; null at the end.
  const WalkEntry* next();

  // After Enter: leaves the entries out, and the Leave with them.
  void skip() { pending_ = Pending::Nothing; }

  // After NoStatus: leaves out the remaining entries of the directory that holds this one.
  void skip_siblings();

  // After Enter: opens the directory now rather than at the next call, and gives its descriptor.
  // On failure it gives -1 with errno set, and the next call tries once more.
  // After Leave: gives the descriptor of the directory that was walked, whatever has its name now.
  int open();

 private:
  enum class Pending { Top, Descent, Nothing };

  struct Level {
    Descriptor directory;  // closed while the walk is far below it
    DirectoryListing listing;
    struct stat status;
    std::size_t name_start;  // in path_
    std::size_t path_length;
    bool searched = false;  // an entry has been examined, so the others are within reach too
  };

  bool follows_at(std::size_t depth) const;
  void name_entry(std::size_t name_start);
  void examine(const DirectoryEntry& listed);
  Descriptor open_expected(int parent, const char* name, std::size_t depth, FileId expected) const;
  bool descend();
  void ascend();
  void reopen_parent(int child);

  WalkOptions options_;
  Pending pending_ = Pending::Top;
  std::string path_;
  WalkEntry entry_;
  Descriptor opened_;  // the directory that the entry stands for, if it is open
  std::vector<Level> levels_;
  std::unordered_set<FileId, FileId::Hash> ancestors_;
};

}  // namespace velmora
