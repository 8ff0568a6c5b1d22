#include "filters/dd/input.h"

#include <algorithm>
#include <utility>

#include "platform/interrupt.h"

namespace velmora::dd {
namespace {

// Files and disks never keep a read waiting, so they are spared the cost of an interruptible one.
bool may_wait(int fd) {
  const mode_t type = file_type_of(fd);
  return !S_ISREG(type) && !S_ISBLK(type);
}

}  // namespace

Input::Input(Descriptor file, std::size_t ibs, const Statistics& statistics)
    : file_(std::move(file)),
      may_wait_(may_wait(file_.get())),
      buffer_(ibs),
      block_(buffer_.data(), ibs),
      statistics_(statistics) {}

std::optional<std::span<char>> Input::read_block() {
  const ssize_t count = may_wait_ ? read_interruptibly(fd(), block_) : read_some(fd(), block_);
  if (signal_noted()) terminate(statistics_);
  errors_ = count < 0 ? errors_ + 1 : 0;
  if (count < 0) return std::nullopt;
  return block_.first(static_cast<std::size_t>(count));
}

std::span<char> Input::padded_block(std::size_t kept) {
  std::ranges::fill(block_.subspan(kept), '\0');
  return block_;
}

}  // namespace velmora::dd
