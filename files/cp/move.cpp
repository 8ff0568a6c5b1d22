// mv: renaming, and moving to another file system.

#include <unistd.h>

#include <cstdio>
#include <utility>

#include "files/cp/actions.h"
#include "files/cp/duplicate.h"
#include "files/cp/transfer.h"
#include "platform/path.h"
#include "platform/temporary.h"

namespace velmora::cp {
namespace {

// Puts the complete copy in the target's place, and removes the source. If the source will not go,
// the move is undone.
bool complete_move(const Transfer& transfer, TemporaryName copy) {
  const char* const target = transfer.target.c_str();
  const bool exchanged = transfer.target_exists && copy.exchange_with(target);
  if (!transfer.target_exists) {
    if (!copy.rename_to(target)) return failed(kCannotCreate, transfer.target);
  } else if (!exchanged) {
    const bool unsupported = errno == EINVAL || errno == ENOSYS;
    if (!unsupported || !copy.rename_to(target)) return failed(kCannotUnlink, transfer.target);
  }
  // If another process has removed the source meanwhile, the copy is all that is left of it.
  if (unlink(transfer.source.c_str()) == 0 || errno == ENOENT) {
    const std::string old_target = copy.keep();
    return !exchanged || unlink(old_target.c_str()) == 0 || failed(kCannotUnlink, old_target);
  }

  failed(kCannotUnlink, transfer.source);
  if (exchanged && !copy.rename_to(target)) failed(kCannotUnlink, transfer.target);
  // Where the old target is gone for good, its replacement is better than nothing.
  if (!transfer.target_exists) unlink(target);
  return false;
}

bool move_symbolic_link(const Transfer& transfer) {
  const std::optional<std::string> text = read_link(AT_FDCWD, transfer.source.c_str());
  if (!text) return failed(kNamedError, transfer.source);
  std::optional<std::string> name =
      create_with_random_name(replacement_prefix(transfer),
                              [&](const char* path) { return symlink(text->c_str(), path) == 0; });
  if (!name) return failed(kNamedError, transfer.source);
  return complete_move(transfer, TemporaryName(std::move(*name)));
}

bool move_special_file(const Transfer& transfer) {
  const struct stat& source = transfer.source_status;
  std::optional<std::string> name =
      create_with_random_name(replacement_prefix(transfer), [&](const char* path) {
        return mknod(path, source.st_mode & ~kSetIdBits, source.st_rdev) == 0;
      });
  if (!name) return failed(kNamedError, transfer.target);
  set_file_times(*name, source);
  return complete_move(transfer, TemporaryName(std::move(*name)));
}

bool move_regular_file(const Transfer& transfer) {
  Descriptor from = open_file(transfer.source.c_str(), O_RDONLY | O_NOFOLLOW);
  if (!from) return failed(kCannotOpen, transfer.source);
  std::optional<TemporaryFile> copy = create_temporary(replacement_prefix(transfer));
  if (!copy) return failed(kCannotCreate, transfer.target);
  if (!copy_contents(transfer, from, copy->file, Mode::Copy) ||
      !close_both(transfer, std::move(from), std::move(copy->file))) {
    return false;
  }
  set_file_times(copy->name.path(), transfer.source_status);
  return complete_move(transfer, std::move(copy->name));
}

// Saves copying a file that could not be removed afterwards.
bool check_source_removable(const Transfer& transfer) {
  const std::optional<struct stat> parent = check_parent(transfer.source);
  if (!parent) return failed(kCannotUnlink, transfer.source);
  const uid_t user = getuid();
  const bool guarded = (parent->st_mode & S_ISVTX) != 0 && user != 0 && user != parent->st_uid &&
                       user != transfer.source_status.st_uid;
  return !guarded || access(transfer.source.c_str(), W_OK) == 0 ||
         failed(kCannotUnlink, transfer.source);
}

bool move_across_file_systems(const Transfer& transfer) {
  const mode_t mode = transfer.source_status.st_mode;
  switch (mode & S_IFMT) {
    case S_IFDIR: return refuse(":340:Cannot move directories across file systems\n");
    case S_IFLNK: return check_replaceable(transfer) && move_symbolic_link(transfer);
    case S_IFCHR:
    case S_IFBLK:
    case S_IFIFO: return check_replaceable(transfer) && move_special_file(transfer);
    case S_IFREG:
      return check_source_removable(transfer) && check_replaceable(transfer) &&
             move_regular_file(transfer);
    default: return refuse(":342:Unknown file type %o\n", mode);
  }
}

}  // namespace

bool move_file(const std::string& source, const std::string& target, const Options& options) {
  if (!check_fifo(source, options)) return false;
  const std::optional<Transfer> transfer = check_target(source, target, options);
  if (!transfer) return false;
  if (std::rename(source.c_str(), transfer->target.c_str()) == 0) return true;
  if (errno == EXDEV) return move_across_file_systems(*transfer);
  if (S_ISDIR(transfer->source_status.st_mode)) return refuse(kIsDirectory, source);
  return refuse(":339:Cannot rename %s to %s: %s\n", source, transfer->target, strerror(errno));
}

}  // namespace velmora::cp
