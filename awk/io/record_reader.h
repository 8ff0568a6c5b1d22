// Hands out the records of a descriptor, in a fixed amount of memory.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

namespace velmora::awk {

class RecordReader {
 public:
  // The main input is read in large blocks. A stream of getline, of which a program may hold a
  // hundred open at once, reads in small ones, which still hold more than a record.
  static constexpr std::size_t kInputBlock = std::size_t{64} * 1024;
  static constexpr std::size_t kStreamBlock = std::size_t{16} * 1024;

  // The descriptor stays its owner's. The buffer is not allocated before it is needed.
  explicit RecordReader(int fd, std::size_t block = kInputBlock) : fd_(fd), block_(block) {}

  // The next record, which ends at the first byte of `rs`, or at an empty line if there is none.
  // Nothing at the end of input or after a failed read. The view lasts until the next call.
  std::optional<std::string_view> readrec(std::string_view rs);

  // The errno of the read that failed, or 0.
  int error() const { return error_; }

 private:
  std::optional<std::string_view> take_paragraph();
  std::optional<std::string_view> take_through(auto terminator, std::size_t length);
  bool refill();

  int fd_;
  std::size_t block_;
  std::unique_ptr<char[]> buffer_;
  std::string_view pending_;
  int error_ = 0;
};

}  // namespace velmora::awk
