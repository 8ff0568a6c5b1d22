// Reads a descriptor that other processes read too, such as the standard input of a command that
// starts children. They must find all that this process has not used, and yet a byte should not
// cost a system call: so a file is read ahead and repositioned, and a pipe or socket is looked into
// without being drained. Anything else is read a byte at a time.
#pragma once

#include <array>
#include <cstddef>

#include "platform/descriptor.h"

namespace velmora {

class SharedReader {
 public:
  // The descriptor stays its owner's.
  explicit SharedReader(int fd);
  SharedReader(const SharedReader&) = delete;
  SharedReader& operator=(const SharedReader&) = delete;
  ~SharedReader() { give_back(); }

  bool empty() const { return next_ == end_; }

  // The next byte; there must be one.
  char take() { return buffer_[next_++]; }

  // Waits for more bytes and gives their number: 0 at the end of input, -1 on failure, with errno
  // EINTR if a signal is noted first.
  ssize_t refill();

  // Leaves the descriptor just after the last byte taken, and wipes the bytes that are held.
  void give_back();

 private:
  enum class Kind { File, Pipe, Socket, Other };

  static constexpr std::size_t kCapacity = 8192;

  ssize_t look_ahead();

  int fd_;
  Kind kind_ = Kind::Other;
  Pipe mirror_;  // receives a copy of what a pipe holds
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  std::array<char, kCapacity> buffer_;
};

}  // namespace velmora
