#include "files/cp/duplicate.h"

namespace velmora::cp {
namespace {

constexpr std::string_view kWriteErrorIn = ":333:Write error in %s: %s\n";

}  // namespace

mode_t mode_for_copy(const struct stat& source, const struct stat& copy) {
  mode_t mode = initial_mode(source);
  if (copy.st_uid == source.st_uid) mode |= source.st_mode & S_ISUID;
  if (copy.st_gid == source.st_gid) mode |= source.st_mode & S_ISGID;
  return mode;
}

bool copy_contents(const Transfer& transfer, const Descriptor& from, const Descriptor& to,
                   Mode mode) {
  const struct stat& source = transfer.source_status;
  // The permissions come first, so that private data never lies in a file that others may open.
  if (mode == Mode::Copy) fchmod(to.get(), initial_mode(source));
  switch (copy_to_end(from.get(), to.get())) {
    case CopyResult::ReadFailed: return failed(kReadError, transfer.source);
    case CopyResult::WriteFailed: return failed(kWriteErrorIn, transfer.target);
    case CopyResult::Done: break;
  }
  // The set-id bits come last, since a write clears them.
  struct stat copy {};
  if (mode == Mode::Copy && (source.st_mode & kSetIdBits) != 0 && fstat(to.get(), &copy) == 0) {
    fchmod(to.get(), mode_for_copy(source, copy));
  }
  return true;
}

bool close_both(const Transfer& transfer, Descriptor from, Descriptor to) {
  if (!to.close()) return failed(kWriteErrorIn, transfer.target);
  return from.close() || failed(kReadError, transfer.source);
}

void set_file_times(const std::string& path, const struct stat& source) {
  const timespec times[] = {source.st_atim, source.st_mtim};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace velmora::cp
