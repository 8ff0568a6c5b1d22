/*
 * Wraps system calls on descriptors so that callers need not deal with interrupted calls or short
 * transfers. uninterrupted repeats a call that failed with EINTR, and transfer_fully keeps calling
 * a read or write, passing it the bytes done so far, until the size is reached. Descriptors from
 * open_at and make_pipe also pass through above_standard, which moves them off 0, 1 and 2.
 */
#include "platform/descriptor.h"

#include <unistd.h>

#include <tuple>

namespace velmora {
namespace {

auto uninterrupted(auto call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// Calls `transfer` with the count of bytes moved so far, until all are moved or it moves none.
ssize_t transfer_fully(std::size_t size, auto transfer) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t count = uninterrupted([&] { return transfer(done); });
    // The count moved before the failure is lost, so a caller cannot resume from here.
    if (count < 0) return -1;
    if (count == 0) break;
    done += static_cast<std::size_t>(count);
  }
  return static_cast<ssize_t>(done);
}

bool write_fully(std::size_t size, auto transfer) {
  const ssize_t done = transfer_fully(size, transfer);
  if (done == static_cast<ssize_t>(size)) return true;
  if (done >= 0) errno = ENOSPC;  // a device that takes nothing more gives no reason
  return false;
}

}  // namespace

Descriptor duplicate_descriptor(int fd) {
  // Takes the lowest free number from 3 up and sets close-on-exec in the same call, leaving no
  // moment when another thread's exec could inherit it.
  return Descriptor(fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
}

Descriptor above_standard(Descriptor file) {
  if (!file || file.get() > STDERR_FILENO) return file;
  // The low descriptor is closed when `file` is destroyed, after the duplicate exists. If
  // duplicating failed, reset preserves its errno through that close.
  return duplicate_descriptor(file.get());
}

void Descriptor::reset(int fd) {
  if (fd_ >= 0) {
    const ErrnoKeeper keeper;
    ::close(fd_);
  }
  fd_ = fd;
}

// release gives up the number first, so the destructor cannot close it a second time even when
// this close fails. An empty descriptor counts as success.
bool Descriptor::close() { return fd_ < 0 || ::close(release()) == 0; }

Descriptor open_at(int directory, const char* path, int flags, mode_t mode) {
  // O_NOCTTY keeps a terminal opened here from becoming the controlling terminal.
  flags |= O_CLOEXEC | O_NOCTTY;
  return above_standard(
      Descriptor(uninterrupted([&] { return openat(directory, path, flags, mode); })));
}

std::optional<Pipe> make_pipe() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  Pipe pipe{above_standard(Descriptor(ends[0])), above_standard(Descriptor(ends[1]))};
  // When one end could not be moved, returning destroys `pipe` and so closes the other end.
  if (!pipe.read_end || !pipe.write_end) return std::nullopt;
  return pipe;
}

ssize_t read_some(int fd, std::span<char> buffer) {
  return uninterrupted([&] { return read(fd, buffer.data(), buffer.size()); });
}

ssize_t read_fully(int fd, std::span<char> buffer) {
  return transfer_fully(buffer.size(), [&](std::size_t done) {
    return read(fd, buffer.data() + done, buffer.size() - done);
  });
}

ssize_t read_fully_at(int fd, std::span<char> buffer, off_t offset) {
  return transfer_fully(buffer.size(), [&](std::size_t done) {
    return pread(fd, buffer.data() + done, buffer.size() - done, offset + static_cast<off_t>(done));
  });
}

std::optional<std::string> read_to_end(int fd) {
  std::string contents;
  char block[8192];
  for (ssize_t count = 0; (count = read_some(fd, block)) != 0;) {
    // What was read so far is dropped, so that part of a file is not taken for the whole.
    if (count < 0) return std::nullopt;
    contents.append(block, static_cast<std::size_t>(count));
  }
  return contents;
}

bool write_all(int fd, std::string_view bytes) {
  return write_fully(bytes.size(), [&](std::size_t done) {
    return write(fd, bytes.data() + done, bytes.size() - done);
  });
}

bool write_all_at(int fd, std::string_view bytes, off_t offset) {
  return write_fully(bytes.size(), [&](std::size_t done) {
    // Each round continues where the last one stopped: after 100 bytes at offset 4096, the next
    // write goes to 4196.
    return pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
  });
}

void write_standard_error(std::string_view text) { std::ignore = write_all(STDERR_FILENO, text); }

mode_t file_type_of(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 ? status.st_mode & S_IFMT : 0;
}

}  // namespace velmora
