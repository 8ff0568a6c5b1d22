// Hands out the lines of a descriptor without copying them.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/descriptor.h"

namespace velmora {

// Reads only when no whole line is at hand, so a line from a pipe or terminal is given as soon as
// it arrives. Memory is one block, or twice the longest line. A view lasts until the next call.
class LineReader {
 public:
  // The descriptor stays its owner's.
  explicit LineReader(int fd, std::size_t block_size = kBlockSize);

  // For a caller that refuses lines longer than this: the input may then end within such a line,
  // though only after more bytes of it than that, and so an endless one cannot fill the memory.
  void give_up_beyond(std::size_t length) { longest_ = length; }

  // From now on a noted signal (platform/interrupt.h) makes a read fail, with EINTR.
  void stop_at_signals() { interruptible_ = true; }

  // The next line, of any length, without its newline; nothing at the end of input or after a
  // failed read.
  std::optional<std::string_view> next() {
    if (void* newline = std::memchr(next_, '\n', buffered())) [[likely]] {
      return take_line(static_cast<char*>(newline));
    }
    return next_slowly();
  }

  // As many whole lines as are at hand, with their newlines; the last line of the input may lack
  // one. Empty at the end of input or after a failed read.
  std::string_view next_lines();

  // Whether the last line of the input has been given, and had no newline.
  bool unterminated() const { return unterminated_; }

  // Whether no line is left. Reads, and so spoils the last view, only when nothing is buffered.
  bool at_end() { return next_ == end_ && !refill(); }

  // The bytes that have been read but not yet given.
  std::size_t buffered() const { return static_cast<std::size_t>(end_ - next_); }

  // The errno of the read that failed, or 0.
  int error() const { return error_; }

 private:
  std::string_view take_line(char* newline) {
    const std::string_view line(next_, newline);
    next_ = newline + 1;
    return line;
  }

  std::optional<std::string_view> next_slowly();
  std::string_view take_rest();
  char* read_to_newline();
  bool refill();

  int fd_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  char* next_;
  char* end_;
  std::size_t longest_ = std::string_view::npos;
  bool interruptible_ = false;
  bool ended_ = false;
  bool unterminated_ = false;
  int error_ = 0;
};

}  // namespace velmora
