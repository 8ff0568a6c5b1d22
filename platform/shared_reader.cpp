/*
 * Fills a buffer ahead of its use while keeping the descriptor's position right for other readers.
 * The type of the descriptor picks the method: a file is read and later moved back, a pipe or
 * socket is only copied from, and give_back() then really reads what was taken. Each refill()
 * gives back first, so the next look starts just after the last byte used.
 */
#include "platform/shared_reader.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "platform/interrupt.h"

namespace velmora {

SharedReader::SharedReader(int fd) : fd_(fd) {
  const mode_t type = file_type_of(fd);
  if (S_ISREG(type)) kind_ = Kind::File;
  if (S_ISSOCK(type)) kind_ = Kind::Socket;
  if (!S_ISFIFO(type)) return;
  if (std::optional<Pipe> mirror = make_pipe()) {
    mirror_ = std::move(*mirror);
    kind_ = Kind::Pipe;
  }
}

ssize_t SharedReader::refill() {
  give_back();
  while (wait_for_input(fd_)) {
    const ssize_t count = look_ahead();
    if (count >= 0) {
      end_ = static_cast<std::size_t>(count);
      return count;
    }
    // Another reader may have emptied the pipe since the wait, so this goes back to waiting.
    if (errno == EINTR || errno == EAGAIN) continue;
    if (kind_ != Kind::Pipe) break;
    kind_ = Kind::Other;  // a host that cannot copy from a pipe can still read it
  }
  return -1;
}

ssize_t SharedReader::look_ahead() {
  switch (kind_) {
    case Kind::File: return read(fd_, buffer_.data(), kCapacity);
    case Kind::Socket: return recv(fd_, buffer_.data(), kCapacity, MSG_PEEK);
    case Kind::Other: return read(fd_, buffer_.data(), 1);
    case Kind::Pipe: break;
  }
  // The copy is read out of the mirror at once, which leaves it empty for the next tee.
  const ssize_t count = tee(fd_, mirror_.write_end.get(), kCapacity, SPLICE_F_NONBLOCK);
  if (count <= 0) return count;
  return read_fully(mirror_.read_end.get(), {buffer_.data(), static_cast<std::size_t>(count)});
}

void SharedReader::give_back() {
  const ErrnoKeeper keeper;
  if (kind_ == Kind::File && next_ < end_) {
    // After 8192 bytes read and 100 taken, this moves back by 8092.
    lseek(fd_, -static_cast<off_t>(end_ - next_), SEEK_CUR);
  } else if (kind_ == Kind::Pipe || kind_ == Kind::Socket) {
    read_fully(fd_, {buffer_.data(), next_});
  }
  explicit_bzero(buffer_.data(), end_);
  next_ = end_ = 0;
}

}  // namespace velmora
