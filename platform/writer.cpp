/*
 * Gathers output in a buffer on its way to a descriptor. Bytes that miss the inline path go to
 * write_slowly, which allocates on first use, flushes to make room and lets big pieces bypass the
 * buffer. Buffered or not, they leave through send, where a nonzero error_ blocks any further
 * write, so flush can empty the buffer whatever happened before. finish builds on close, and close
 * on flush.
 */
#include "platform/writer.h"

#include <unistd.h>

#include <utility>

#include "platform/interrupt.h"
#include "platform/message.h"

namespace velmora {
namespace {

// The first write is made even if a signal is noted already: only output that is stuck may be lost.
bool write_until_blocked(int fd, std::string_view bytes) {
  const ssize_t count = bytes.empty() ? 0 : write(fd, bytes.data(), bytes.size());
  if (count < 0) return false;
  // If write takes 4 of 10 bytes, the other 6 are left to write_interruptibly.
  bytes.remove_prefix(static_cast<std::size_t>(count));
  return write_interruptibly(fd, bytes) == bytes.size();
}

}  // namespace

Writer::Writer(Descriptor file, std::size_t capacity)
    : capacity_(capacity), fd_(file.get()), owned_(std::move(file)) {}

Writer::Writer(int fd, std::size_t capacity) : capacity_(capacity), fd_(fd) {}

Writer Writer::standard_output() {
  Writer out(STDOUT_FILENO);
  out.standard_ = true;
  return out;
}

// The source is left with null pointers, so the flush in its destructor has nothing to send.
Writer::Writer(Writer&& other) noexcept
    : next_(std::exchange(other.next_, nullptr)),
      limit_(std::exchange(other.limit_, nullptr)),
      buffer_(std::move(other.buffer_)),
      capacity_(other.capacity_),
      fd_(std::exchange(other.fd_, -1)),
      owned_(std::move(other.owned_)),
      standard_(std::exchange(other.standard_, false)),
      interruptible_(other.interruptible_),
      error_(other.error_) {}

void Writer::fill(std::size_t count, char byte) {
  for (; count > 0; --count) put(byte);
}

bool Writer::flush() {
  send({buffer_.get(), next_});
  next_ = buffer_.get();
  return error_ == 0;
}

bool Writer::close() {
  flush();
  // Standard output that was never written to may well be closed already.
  if (std::exchange(standard_, false) && buffer_) owned_.reset(fd_);
  // A failure of the close itself counts only if no write failed before it.
  if (!owned_.close() && error_ == 0) error_ = errno;
  fd_ = -1;
  return error_ == 0;
}

bool Writer::finish() {
  if (close()) return true;
  pfmt(Severity::Error, kWriteError, strerror(error_));
  return false;
}

void Writer::resume() {
  if (error_ != EINTR) return;
  error_ = 0;
  discard();
}

void Writer::write_slowly(std::string_view bytes) {
  if (bytes.empty()) return;
  if (!buffer_) allocate();
  if (bytes.size() > capacity_ - static_cast<std::size_t>(next_ - buffer_.get())) flush();
  // The buffer is empty if this holds, so order is kept: a piece of at least capacity_ bytes
  // cannot fit behind waiting ones, and the flush above has sent those.
  if (bytes.size() >= capacity_) {
    send(bytes);
    return;
  }
  next_ += bytes.copy(next_, bytes.size());
  const bool terminal = limit_ == buffer_.get();
  if (terminal && bytes.find('\n') != std::string_view::npos) flush();
}

void Writer::allocate() {
  const ErrnoKeeper keeper;
  buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
  next_ = buffer_.get();
  limit_ = isatty(fd_) != 0 ? next_ : next_ + capacity_;
}

void Writer::send(std::string_view bytes) {
  const ErrnoKeeper keeper;
  const auto transfer = interruptible_ ? write_until_blocked : write_all;
  if (error_ == 0 && !transfer(fd_, bytes)) error_ = errno;
}

}  // namespace velmora
