// Buffered output that cannot lose an error.
//
// The first failure is remembered and later output is dropped, so a caller writes without checking
// and asks once, at the end (or now and then, if its input may be endless). On a terminal each line
// appears as soon as it is complete.
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string_view>

#include "platform/descriptor.h"

namespace velmora {

class Writer {
 public:
  static constexpr std::size_t kDefaultCapacity = std::size_t{64} * 1024;

  // Takes the descriptor over. The buffer is not allocated before it is needed.
  explicit Writer(Descriptor file, std::size_t capacity = kDefaultCapacity);

  // Writes on a descriptor that stays its owner's.
  explicit Writer(int fd, std::size_t capacity = kDefaultCapacity);

  // Descriptor 1, which `close` and `finish` close but the destructor leaves open.
  static Writer standard_output();

  Writer(Writer&& other) noexcept;
  Writer& operator=(Writer&&) = delete;

  // Flushes without a word: for a command that is already failing.
  ~Writer() { flush(); }

  void put(char byte) {
    if (next_ < limit_) [[likely]] {
      *next_++ = byte;
    } else {
      write_slowly({&byte, 1});
    }
  }

  void write(std::string_view bytes) {
    if (static_cast<std::ptrdiff_t>(bytes.size()) < limit_ - next_) [[likely]] {
      next_ += bytes.copy(next_, bytes.size());
    } else {
      write_slowly(bytes);
    }
  }

  void write_line(std::string_view line) {
    write(line);
    put('\n');
  }

  // Writes an integer, with blanks on its left to fill `width`.
  void write_number(std::integral auto number, std::size_t width = 0, int base = 10) {
    char digits[sizeof number * 8 + 1];
    const std::string_view text(digits, std::to_chars(digits, std::end(digits), number, base).ptr);
    if (text.size() < width) fill(width - text.size());
    write(text);
  }

  void fill(std::size_t count, char byte = ' ');

  // Each of these tells whether all output so far has been written.
  bool flush();
  [[nodiscard]] bool close();   // flushes, and closes the descriptor unless it is another's
  [[nodiscard]] bool finish();  // closes, and reports a failure as "Write error"

  // From now on a noted signal ends a write that is blocked, which counts as the failure EINTR.
  void stop_at_signals() { interruptible_ = true; }

  // Forgets such a failure, and the output that it held up.
  void resume();

  // Drops the output that has not been written yet.
  void discard() { next_ = buffer_.get(); }

  // The errno of the first failure, or 0.
  int error() const { return error_; }

  int fd() const { return fd_; }

 private:
  void write_slowly(std::string_view bytes);
  void allocate();
  void send(std::string_view bytes);

  char* next_ = nullptr;
  char* limit_ = nullptr;  // of the inline path; the buffer's start on a terminal, which bars it
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  int fd_;
  Descriptor owned_;
  bool standard_ = false;
  bool interruptible_ = false;
  int error_ = 0;
};

}  // namespace velmora
