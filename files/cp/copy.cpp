// cp: files and trees.

#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "files/cp/actions.h"
#include "files/cp/duplicate.h"
#include "files/cp/transfer.h"
#include "platform/path.h"
#include "platform/walk.h"

namespace velmora::cp {
namespace {

constexpr std::size_t kPathLimit = 1024;  // the path of an entry stays below this

// Only a plain file goes: a device, or the link that led to the target, is not the copy.
void remove_partial_copy(const std::string& target) {
  struct stat status {};
  if (lstat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode)) unlink(target.c_str());
}

bool copy_file(const Transfer& transfer, const Options& options) {
  Descriptor from = open_file(transfer.source.c_str(), O_RDONLY);
  if (!from) return failed(kCannotOpen, transfer.source);
  Descriptor to = open_file(transfer.target.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                            initial_mode(transfer.source_status));
  if (!to) return failed(kCannotCreate, transfer.target);

  // A device that is written to does not become a copy: it keeps its own mode and times.
  const bool preserve =
      options.pflg && (!transfer.target_exists || S_ISREG(transfer.target_status.st_mode));
  // The old file may be open to more people than the source. A failure shows again below.
  if (preserve && transfer.target_exists) fchmod(to.get(), initial_mode(transfer.source_status));
  if (!copy_contents(transfer, from, to)) {
    remove_partial_copy(transfer.target);
    return false;
  }
  const bool mode_right =
      (transfer.target_exists && !preserve) || set_file_mode(transfer, to, options);
  if (!close_both(transfer, std::move(from), std::move(to))) return false;
  const bool times_right = !preserve || set_file_times(transfer, transfer.target, options);
  return mode_right && times_right;
}

bool target_lies_in_source(const Transfer& transfer) {
  const std::string nearest(transfer.target_exists ? transfer.target : dirname(transfer.target));
  const std::vector<FileId> above = ancestry(nearest.c_str());
  return std::ranges::find(above, FileId(transfer.source_status)) != above.end();
}

bool prepare_directory(const Transfer& transfer, const Options& options) {
  if (!options.rflg) return refuse(kIsDirectory, transfer.source);
  if (target_lies_in_source(transfer)) return refuse(kIdentical, transfer.source, transfer.target);
  if (transfer.target_exists) {
    return S_ISDIR(transfer.target_status.st_mode) ||
           refuse(":338:%s: Not a directory.\n", transfer.target);
  }
  // It has to take its entries even if the source is write-protected.
  return mkdir(transfer.target.c_str(), initial_mode(transfer.source_status) | S_IRWXU) == 0 ||
         failed(kNamedError, transfer.target);
}

bool finish_directory(const Transfer& transfer, const Options& options) {
  const bool mode_right =
      (transfer.target_exists && !options.pflg) || set_directory_mode(transfer, options);
  const bool times_right = !options.pflg || set_file_times(transfer, transfer.target, options);
  return mode_right && times_right;
}

// Follows the walk of the source, and keeps track of where in the target its entries go.
class TreeCopy {
 public:
  TreeCopy(const std::string& source, const std::string& target, const Options& options)
      : walk_(source, {.follow = FollowLinks::Always}), target_(target), options_(options) {}

  bool run() {
    bool succeeded = true;
    while (const WalkEntry* const entry = walk_.next()) {
      const bool leaving = entry->visit == Visit::Leave || entry->visit == Visit::Unreadable;
      if (leaving ? leave(*entry) : copy_entry(*entry)) continue;
      succeeded = false;
      walk_.skip();
    }
    return succeeded;
  }

 private:
  bool copy_entry(const WalkEntry& entry) {
    if (entry.depth > 0 && entry.path.size() >= kPathLimit) {
      return refuse(":347:%s/%s: Name too long\n", directories_.back().source, entry.name);
    }
    if (entry.visit == Visit::Cycle) return refuse(kNamedError, entry.path, strerror(entry.error));
    if (entry.error != 0) return refuse(kCannotAccess, entry.path, strerror(entry.error));

    const std::string source(entry.path);
    if (!check_fifo(source, options_)) return false;
    std::optional<Transfer> transfer =
        check_target(source, entry.depth == 0 ? target_ : directories_.back().target, options_);
    if (!transfer) return false;
    return entry.visit == Visit::Enter ? enter(std::move(*transfer))
                                       : copy_file(*transfer, options_);
  }

  bool enter(Transfer directory) {
    if (!prepare_directory(directory, options_)) return false;
    if (walk_.open() < 0) {
      failed(kNamedError, directory.source);
      finish_directory(directory, options_);
      return false;
    }
    directories_.push_back(std::move(directory));
    return true;
  }

  bool leave(const WalkEntry& entry) {
    const bool finished = finish_directory(directories_.back(), options_);
    directories_.pop_back();
    return entry.error == 0 ? finished : refuse(kReadError, entry.path, strerror(entry.error));
  }

  TreeWalk walk_;
  const std::string& target_;
  const Options& options_;
  std::vector<Transfer> directories_;  // those that the walk is in, the innermost last
};

}  // namespace

bool copy_tree(const std::string& source, const std::string& target, const Options& options) {
  return TreeCopy(source, target, options).run();
}

}  // namespace velmora::cp
