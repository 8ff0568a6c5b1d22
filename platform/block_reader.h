// Hands out the bytes of a descriptor as they arrive, for commands that need no lines.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/descriptor.h"

namespace velmora {

class BlockReader {
 public:
  // The descriptor stays its owner's.
  explicit BlockReader(int fd) : fd_(fd) {}

  // What one read brings, which the caller may change; empty at the end of input or after a failed
  // read. It lasts until the next call. Every call reads, so a growing file can be followed.
  std::span<char> next_mutable();

  std::string_view next() {
    const std::span<char> block = next_mutable();
    return {block.data(), block.size()};
  }

  // The errno of the read that failed, or 0.
  int error() const { return error_; }

  // Tells whether every read worked, and reports a failure as "Read error in `name`".
  [[nodiscard]] bool finish(std::string_view name) const;

 private:
  // The kernel copies fastest to the start of a cache line.
  struct alignas(64) Block {
    char bytes[kBlockSize];
  };

  int fd_;
  int error_ = 0;
  std::unique_ptr<Block> block_ = std::make_unique_for_overwrite<Block>();
};

// How many newlines the text holds; much faster than finding each.
std::size_t count_newlines(std::string_view text);

}  // namespace velmora
