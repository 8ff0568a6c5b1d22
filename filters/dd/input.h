// Reads dd's input blocks. An interrupt ends the command.
#pragma once

#include <optional>
#include <span>

#include "filters/dd/page_buffer.h"
#include "filters/dd/statistics.h"
#include "platform/descriptor.h"

namespace velmora::dd {

class Input {
 public:
  Input(Descriptor file, std::size_t ibs, const Statistics& statistics);

  int fd() const { return file_.get(); }

  // One read: its bytes, none at the end of a file; nothing, and the reason in errno, on failure.
  std::optional<std::span<char>> read_block();

  // A whole block: the first `kept` bytes of the last one read, and NULs.
  std::span<char> padded_block(std::size_t kept);

  // Whether so many reads in a row have failed that there is no hope for the next.
  bool hopeless() const { return errors_ >= kMaxErrors; }

 private:
  static constexpr int kMaxErrors = 6;

  Descriptor file_;
  bool may_wait_;
  PageBuffer buffer_;
  std::span<char> block_;
  const Statistics& statistics_;
  int errors_ = 0;
};

}  // namespace velmora::dd
