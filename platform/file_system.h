// The file system that a file lies on.
//
// The host is asked once for each device, and an answer lasts as long as the process. A link that
// the walk did not follow lies where its directory does. A failure leaves the reason in errno.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/walk.h"

namespace velmora {

struct FileSystem {
  std::uint64_t block_size;  // in bytes, never 0
  bool nfs;
};

std::optional<FileSystem> file_system_of(const WalkEntry& file);

// The name of its type, such as "ext4", cut to 16 characters. Every version of NFS is "nfs".
std::optional<std::string_view> file_system_type(const WalkEntry& file);

}  // namespace velmora
