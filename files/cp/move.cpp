// mv: renaming, and moving to another file system.

#include <unistd.h>

#include <cstdio>
#include <utility>

#include "files/cp/actions.h"
#include "files/cp/duplicate.h"
#include "files/cp/transfer.h"
#include "platform/deferred_signals.h"
#include "platform/path.h"
#include "platform/temporary.h"

namespace velmora::cp {
namespace {

// Tries a plain rename first, and only when that crosses file systems builds a copy under a
// temporary name beside the target. The file type decides how the copy is made, but each way ends
// in complete_move(), which puts the copy in place before the source is removed. The checks on
// both directories come before any copying. Signals are held back throughout, so that an
// interruption cannot leave the exchange half done.
constexpr std::string_view kCannotRename = ":339:Cannot rename %s to %s: %s\n";

bool remove_source(const Transfer& transfer) {
  // If another process has removed it meanwhile, the copy is all that is left of it and must stay.
  return unlink(transfer.source.c_str()) == 0 || errno == ENOENT ||
         failed(kCannotUnlink, transfer.source);
}

bool move_to_new_name(const Transfer& transfer, TemporaryName copy) {
  if (!copy.rename_to(transfer.target.c_str())) return failed(kCannotCreate, transfer.target);
  if (remove_source(transfer)) return true;
  // The source is still there, since remove_source() counts ENOENT as success. Dropping the copy
  // therefore loses nothing.
  unlink(transfer.target.c_str());
  return false;
}

bool move_over_old_target(const Transfer& transfer, TemporaryName copy) {
  const char* const target = transfer.target.c_str();
  if (!copy.exchange_with(target)) {
    // Without an exchange there is no way back: the copy stays even if the source does.
    const bool unsupported = errno == EINVAL || errno == ENOSYS;
    // EINVAL or ENOSYS means that no exchange is to be had here, so a plain rename is tried. The
    // message gives the error of whichever call failed last.
    if (!unsupported || !copy.rename_to(target)) return failed(kCannotUnlink, target);
    return remove_source(transfer);
  }
  // After the exchange the temporary name holds the old target, which is the only means of undoing
  // the move. From here this function decides whether it is unlinked or renamed back.
  const std::string old_target = copy.keep();
  if (remove_source(transfer)) {
    return unlink(old_target.c_str()) == 0 || failed(kCannotUnlink, old_target);
  }
  // False even when the old target is back, because the move itself has failed and remove_source()
  // has already said why.
  if (std::rename(old_target.c_str(), target) == 0) return false;
  return refuse(kCannotRename, old_target, target, strerror(errno));
}

// Puts the complete copy in the target's place, and removes the source. If the source will not go,
// the move is undone.
bool complete_move(const Transfer& transfer, TemporaryName copy) {
  return transfer.target_exists ? move_over_old_target(transfer, std::move(copy))
                                : move_to_new_name(transfer, std::move(copy));
}

// The new link gets the same text, so a relative one is resolved from the target's directory
// afterwards.
bool move_symbolic_link(const Transfer& transfer) {
  const std::optional<std::string> text = read_link(AT_FDCWD, transfer.source.c_str());
  if (!text) return failed(kNamedError, transfer.source);
  std::optional<std::string> name =
      create_with_random_name(replacement_prefix(transfer),
                              [&](const char* path) { return symlink(text->c_str(), path) == 0; });
  if (!name) return failed(kNamedError, transfer.source);
  return complete_move(transfer, TemporaryName(std::move(*name)));
}

bool move_special_file(const Transfer& transfer, const Options& options) {
  const struct stat& source = transfer.source_status;
  std::optional<std::string> name =
      create_with_random_name(replacement_prefix(transfer), [&](const char* path) {
        // The type bits left in the mode tell mknod whether to make a device or a FIFO; the device
        // number matters only for the former.
        return mknod(path, source.st_mode & ~kSetIdBits, source.st_rdev) == 0;
      });
  if (!name) return failed(kNamedError, transfer.target);
  TemporaryName copy(std::move(*name));
  return set_file_times(transfer, copy.path(), options) && complete_move(transfer, std::move(copy));
}

bool move_regular_file(const Transfer& transfer, const Options& options) {
  // The type comes from an earlier look. O_NOFOLLOW makes the open fail if a symbolic link has
  // taken the file's place since.
  Descriptor from = open_file(transfer.source.c_str(), O_RDONLY | O_NOFOLLOW);
  if (!from) return failed(kCannotOpen, transfer.source);
  std::optional<TemporaryFile> copy = create_temporary(replacement_prefix(transfer));
  if (!copy) return failed(kCannotCreate, transfer.target);
  // The times wait until both files are closed, so that no write can change them again, and the
  // target's name is touched last, so that it never shows a partial copy. The first step to fail
  // stops the rest.
  return copy_contents(transfer, from, copy->file) &&
         set_file_mode(transfer, copy->file, options) &&
         close_both(transfer, std::move(from), std::move(copy->file)) &&
         set_file_times(transfer, copy->name.path(), options) &&
         complete_move(transfer, std::move(copy->name));
}

// Saves copying a file that could not be removed afterwards.
bool check_source_removable(const Transfer& transfer) {
  const std::optional<struct stat> parent = check_parent(transfer.source);
  if (!parent) return failed(kCannotUnlink, transfer.source);
  const uid_t user = getuid();
  // In a sticky directory a name can be removed only by root, the directory's owner or the file's
  // owner. For another user's file in a directory of mode 1777 this is true, and write access to
  // the file then decides whether the copy is worth trying.
  const bool guarded = (parent->st_mode & S_ISVTX) != 0 && user != 0 && user != parent->st_uid &&
                       user != transfer.source_status.st_uid;
  return !guarded || access(transfer.source.c_str(), W_OK) == 0 ||
         failed(kCannotUnlink, transfer.source);
}

bool move_across_file_systems(const Transfer& transfer, const Options& options) {
  const DeferredSignals deferred;  // until no file is left under a temporary name
  const mode_t mode = transfer.source_status.st_mode;
  switch (mode & S_IFMT) {
    case S_IFDIR: return refuse(":340:Cannot move directories across file systems\n");
    case S_IFLNK: return check_replaceable(transfer) && move_symbolic_link(transfer);
    case S_IFCHR:
    case S_IFBLK:
    case S_IFIFO: return check_replaceable(transfer) && move_special_file(transfer, options);
    case S_IFREG:
      return check_source_removable(transfer) && check_replaceable(transfer) &&
             move_regular_file(transfer, options);
    default: return refuse(":342:Unknown file type %o\n", mode);
  }
}

}  // namespace

bool move_file(const std::string& source, const std::string& target, const Options& options) {
  // Comes before the rename, so that a FIFO needs -P even within one file system.
  if (!check_fifo(source, options)) return false;
  const std::optional<Transfer> transfer = check_target(source, target, options);
  if (!transfer) return false;
  if (std::rename(source.c_str(), transfer->target.c_str()) == 0) return true;
  if (errno == EXDEV) return move_across_file_systems(*transfer, options);
  if (S_ISDIR(transfer->source_status.st_mode)) return refuse(kIsDirectory, source);
  return refuse(kCannotRename, source, transfer->target, strerror(errno));
}

}  // namespace velmora::cp
