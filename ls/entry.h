// What is known about a listed file.
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"
#include "platform/file_mode.h"

namespace velmora::ls {

struct Status {
  FileId id;
  mode_t mode = 0;  // with the type
  nlink_t links = 0;
  uid_t owner = 0;
  gid_t group = 0;
  off_t size = 0;
  dev_t device = 0;     // that a special file stands for
  blkcnt_t blocks = 0;  // none for a device
  timespec time{};      // the one that the options chose
  // In the long format: the text of a symbolic link, with the mark of the file that it leads to.
  std::optional<std::string> link_target;

  bool is_device() const { return S_ISBLK(mode) || S_ISCHR(mode); }
};

// Kept small, since most listings need no status and a directory may be huge.
struct Entry {
  std::string_view name;
  ino_t inode = 0;
  const Status* status = nullptr;  // null where the options do not call for it

  mode_t mode() const { return status != nullptr ? status->mode : 0; }
  bool is_directory() const { return S_ISDIR(mode()); }
};

constexpr bool is_executable(mode_t mode) { return (mode & kExecuteBits) != 0; }

}  // namespace velmora::ls
