// Reading a directory.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora {

struct DirectoryEntry {
  std::string_view name;  // a NUL follows it
  ino_t inode;
  mode_t type;  // the S_IFMT bits, or 0 where the file system does not tell

  bool is_dot_or_dot_dot() const { return name == "." || name == ".."; }
};

// All entries of a directory, "." and ".." among them, in the order that the host keeps them.
// They are read at once, so files that come and go later cannot disturb the reading.
class DirectoryListing {
 public:
  DirectoryListing() = default;  // has no entries
  explicit DirectoryListing(int directory);

  // The next entry. Its name lasts as long as the listing.
  std::optional<DirectoryEntry> next();

  // The errno of the read that failed, or 0. The entries before the failure are there.
  int error() const { return error_; }

 private:
  std::vector<char> records_;
  std::size_t position_ = 0;
  int error_ = 0;
};

}  // namespace velmora
