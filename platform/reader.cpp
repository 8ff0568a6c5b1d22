/*
 * Keeps the unread bytes between next_ and end_ and reads more once they hold no newline.
 * next_slowly and next_lines search through read_to_newline, which calls refill until a newline,
 * the end of input, a failed read or the length limit stops it; take_rest then gives what is left.
 */
#include "platform/reader.h"

#include <utility>

#include "platform/interrupt.h"

namespace velmora {

LineReader::LineReader(int fd, std::size_t block_size)
    : fd_(fd),
      capacity_(block_size),
      buffer_(std::make_unique_for_overwrite<char[]>(block_size)),
      next_(buffer_.get()),
      end_(next_) {}

std::optional<std::string_view> LineReader::next_slowly() {
  if (char* const newline = read_to_newline()) return take_line(newline);
  if (next_ == end_) return std::nullopt;
  return take_rest();
}

std::string_view LineReader::next_lines() {
  if (std::memchr(next_, '\n', buffered()) == nullptr && read_to_newline() == nullptr) {
    return take_rest();
  }
  char* const first = next_;
  next_ = static_cast<char*>(memrchr(next_, '\n', buffered())) + 1;
  return {first, next_};
}

std::string_view LineReader::take_rest() {
  if (next_ != end_) unterminated_ = true;
  return {std::exchange(next_, end_), end_};
}

// Reads on behind buffered bytes that hold no newline; null if the input ends first.
char* LineReader::read_to_newline() {
  // Only the newly read bytes are searched. The place is kept as an offset because refill moves
  // the bytes.
  for (std::size_t searched = buffered(); refill(); searched = buffered()) {
    if (void* newline = std::memchr(next_ + searched, '\n', buffered() - searched)) {
      return static_cast<char*>(newline);
    }
  }
  return nullptr;
}

bool LineReader::refill() {
  const std::size_t kept = buffered();
  if (ended_ || kept > longest_) return false;
  // A full buffer holds one unfinished line from its very start, so only a larger one makes room.
  if (kept == capacity_) {
    auto larger = std::make_unique_for_overwrite<char[]>(2 * capacity_);
    std::memcpy(larger.get(), next_, kept);
    buffer_ = std::move(larger);
    capacity_ *= 2;
  } else if (next_ != buffer_.get()) {
    std::memmove(buffer_.get(), next_, kept);
  }
  next_ = buffer_.get();
  end_ = next_ + kept;

  const std::span room(end_, capacity_ - kept);
  const ssize_t count = interruptible_ ? read_interruptibly(fd_, room) : read_some(fd_, room);
  if (count < 0) error_ = errno;
  // Stays set, so neither the end of input nor a failure is followed by another read.
  ended_ = count <= 0;
  if (!ended_) end_ += count;
  return !ended_;
}

}  // namespace velmora
