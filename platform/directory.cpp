#include "platform/directory.h"

#include <dirent.h>

#include <cerrno>
#include <cstring>

namespace velmora {

DirectoryListing::DirectoryListing(int directory) {
  alignas(dirent64) char block[32 * 1024];
  ssize_t count = 0;
  while ((count = getdents64(directory, block, sizeof block)) > 0) {
    records_.insert(records_.end(), block, block + count);
  }
  // A directory that was removed after it was opened is simply empty.
  if (count < 0 && errno != ENOENT) error_ = errno;
}

std::optional<DirectoryEntry> DirectoryListing::next() {
  if (position_ == records_.size()) return std::nullopt;
  // A record is only as long as its name needs, so it cannot be taken for a whole dirent64.
  constexpr std::size_t kNameOffset = offsetof(dirent64, d_name);
  const char* const record = &records_[position_];
  dirent64 head;
  std::memcpy(&head, record, kNameOffset);
  position_ += head.d_reclen;
  return DirectoryEntry{record + kNameOffset, head.d_ino, static_cast<mode_t>(DTTOIF(head.d_type))};
}

}  // namespace velmora
