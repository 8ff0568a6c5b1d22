#include "files/cp/duplicate.h"

#include <memory>

#include "platform/interrupt.h"

namespace velmora::cp {
namespace {

constexpr std::string_view kWriteErrorIn = ":333:Write error in %s: %s\n";

mode_t mode_for_copy(const struct stat& source, const struct stat& copy) {
  mode_t mode = initial_mode(source);
  if (copy.st_uid == source.st_uid) mode |= source.st_mode & S_ISUID;
  if (copy.st_gid == source.st_gid) mode |= source.st_mode & S_ISGID;
  return mode;
}

// Whether the copy will do without the mode or the times that could not be set just now. Without
// -p the copy is the user's own new file, so a refusal can only be its file system's.
bool can_do_without(std::string_view reference, const Transfer& transfer, const Options& options) {
  const bool refused = errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS;
  if (options.pflg || !refused) return failed(reference, transfer.target);
  if (options.action == Action::Move) {
    pfmt(Severity::Warning, reference, transfer.target, strerror(errno));
  }
  return true;
}

}  // namespace

bool copy_contents(const Transfer& transfer, const Descriptor& from, const Descriptor& to) {
  // The kernel copies much faster into memory that lies on the page as the file does.
  struct alignas(4096) Block {
    char bytes[kBlockSize];
  };
  const auto block = std::make_unique_for_overwrite<Block>();
  while (!signal_noted()) {
    const ssize_t count = read_some(from.get(), block->bytes);
    if (count == 0) return true;
    if (count < 0) return failed(kReadError, transfer.source);
    if (!write_all(to.get(), {block->bytes, static_cast<std::size_t>(count)})) {
      return failed(kWriteErrorIn, transfer.target);
    }
  }
  return false;
}

bool close_both(const Transfer& transfer, Descriptor from, Descriptor to) {
  if (!to.close()) return failed(kWriteErrorIn, transfer.target);
  return from.close() || failed(kReadError, transfer.source);
}

bool set_file_mode(const Transfer& transfer, const Descriptor& copy, const Options& options) {
  struct stat status {};
  return (fstat(copy.get(), &status) == 0 &&
          fchmod(copy.get(), mode_for_copy(transfer.source_status, status)) == 0) ||
         can_do_without(kChmodFailed, transfer, options);
}

bool set_directory_mode(const Transfer& transfer, const Options& options) {
  const char* const copy = transfer.target.c_str();
  struct stat status {};
  return (stat(copy, &status) == 0 &&
          chmod(copy, mode_for_copy(transfer.source_status, status)) == 0) ||
         can_do_without(kChmodFailed, transfer, options);
}

bool set_file_times(const Transfer& transfer, const std::string& copy, const Options& options) {
  const timespec times[] = {transfer.source_status.st_atim, transfer.source_status.st_mtim};
  return utimensat(AT_FDCWD, copy.c_str(), times, 0) == 0 ||
         can_do_without(kCannotChangeTimes, transfer, options);
}

}  // namespace velmora::cp
