#include "platform/block_reader.h"

#include <algorithm>
#include <cstdint>

#include "platform/message.h"

namespace velmora {

std::span<char> BlockReader::next_mutable() {
  const ssize_t count = read_some(fd_, block_->bytes);
  if (count >= 0) return {block_->bytes, static_cast<std::size_t>(count)};
  error_ = errno;
  return {};
}

bool BlockReader::finish(std::string_view name) const {
  if (error_ != 0) pfmt(Severity::Error, kReadError, name, strerror(error_));
  return error_ == 0;
}

std::size_t count_newlines(std::string_view text) {
  // A fixed length and a count that fits a byte let the compiler use vector instructions.
  constexpr std::size_t kStride = 192;
  std::size_t total = 0;
  for (; text.size() >= kStride; text.remove_prefix(kStride)) {
    std::uint8_t count = 0;
    for (std::size_t i = 0; i < kStride; ++i) count += text[i] == '\n';
    total += count;
  }
  return total + static_cast<std::size_t>(std::ranges::count(text, '\n'));
}

}  // namespace velmora
