// An owning file descriptor, and transfers that see their job through.
//
// A function that fails leaves the reason in errno. All of them go on after a signal; a read that
// a signal should end is in platform/interrupt.h.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

// The size of a transfer where nobody can tell: few system calls, yet it stays in the cache.
constexpr std::size_t kBlockSize = std::size_t{128} * 1024;

// Puts errno back at the end of its scope, so that clearing up cannot hide the reason for it.
class ErrnoKeeper {
 public:
  ErrnoKeeper() = default;
  ErrnoKeeper(const ErrnoKeeper&) = delete;
  ErrnoKeeper& operator=(const ErrnoKeeper&) = delete;
  ~ErrnoKeeper() { errno = error_; }

 private:
  int error_ = errno;
};

class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~Descriptor() { reset(); }

  explicit operator bool() const { return fd_ >= 0; }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

  // Closes without a word, and without changing errno.
  void reset(int fd = -1);

  // Closes, and tells whether that worked: the last chance to learn of a lost write.
  [[nodiscard]] bool close();

 private:
  int fd_ = -1;
};

// A second descriptor for the same file, as open_at would make it.
Descriptor duplicate_descriptor(int fd);

// The same file under a descriptor other than 0, 1 and 2.
Descriptor above_standard(Descriptor file);

// Opens a file. The descriptor is closed on exec and is never 0, 1 or 2, so that a command started
// with one of those closed cannot write its messages into a file.
Descriptor open_at(int directory, const char* path, int flags, mode_t mode = 0666);

inline Descriptor open_file(const char* path, int flags, mode_t mode = 0666) {
  return open_at(AT_FDCWD, path, flags, mode);
}

struct Pipe {
  Descriptor read_end;
  Descriptor write_end;
};

// Both ends are as open_at would make them.
std::optional<Pipe> make_pipe();

// One read: what has arrived, 0 at the end of input, -1 on failure.
ssize_t read_some(int fd, std::span<char> buffer);

// Reads until the buffer is full or the input ends; -1 on failure.
ssize_t read_fully(int fd, std::span<char> buffer);

// The same from a given offset, leaving the descriptor's own alone.
ssize_t read_fully_at(int fd, std::span<char> buffer, off_t offset);

std::optional<std::string> read_to_end(int fd);

[[nodiscard]] bool write_all(int fd, std::string_view bytes);
[[nodiscard]] bool write_all_at(int fd, std::string_view bytes, off_t offset);

// For a text that is no labelled message. A failure is ignored: there is nowhere to report it.
void write_standard_error(std::string_view text);

// The S_IFMT bits of an open file; 0 if it cannot be examined.
mode_t file_type_of(int fd);

// What makes a file the same file under any name.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;

  FileId() = default;
  explicit FileId(const struct stat& status) : device(status.st_dev), inode(status.st_ino) {}
  bool operator==(const FileId&) const = default;

  struct Hash {
    std::size_t operator()(const FileId& id) const noexcept { return id.inode * 31 + id.device; }
  };
};

}  // namespace velmora
