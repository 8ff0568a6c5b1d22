#include "pg/input.h"

#include <unistd.h>

#include <utility>

#include "pg/signals.h"
#include "platform/block_reader.h"
#include "platform/command.h"
#include "platform/message.h"
#include "platform/temporary.h"

namespace velmora::pg {
namespace {

// The buffer starts at a multiple of this, so going backward costs no more reads than forward.
constexpr off_t kWindow = 64 * 1024;
constexpr std::size_t kBufferSize = kWindow + Input::kMaxRequest;

template <typename... Values>
Input* refuse(std::string_view reference, const Values&... values) {
  pfmt(Severity::Error, reference, values...);
  return nullptr;
}

}  // namespace

Input::Input(std::string_view name, Descriptor file, bool pipe_in)
    : name_(name),
      file_(std::move(file)),
      pipe_in_(pipe_in),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)),
      arrived_(std::make_unique_for_overwrite<char[]>(kBlockSize)) {}

void Input::fill(off_t offset, std::size_t wanted) {
  while (pipe_in_ && saved_ < offset + static_cast<off_t>(wanted)) save_some();
  if (const off_t start = offset - offset % kWindow; start != start_) {
    start_ = start;
    size_ = 0;
  }
  const std::span<char> room(buffer_.get() + size_, buffer_.get() + kBufferSize);
  size_ += static_cast<off_t>(checked(read_fully_at(file_.get(), room, start_ + size_)));
}

void Input::save_pipe() {
  while (pipe_in_ && file_) save_some();
}

void Input::save_some() {
  const std::string_view bytes = read_pipe();
  if (write_all_at(file_.get(), bytes, saved_)) {
    saved_ += std::ssize(bytes);
  } else {
    fault_ = message_text(kWriteError, strerror(errno));
    pipe_in_ = false;
  }
  // An interrupt that has ended the pipe's writer too must not be taken for a later one.
  act_on_signals();
}

// Empty at the end, which is final even if standard input is a terminal.
std::string_view Input::read_pipe() {
  ssize_t count = 0;
  do {
    act_on_signals();
    count = read_interruptibly(STDIN_FILENO, {arrived_.get(), kBlockSize});
  } while (count < 0 && errno == EINTR);
  pipe_in_ = count > 0;
  return {arrived_.get(), checked(count)};
}

bool Input::copy_file(int to) {
  save_pipe();
  if (file_) lseek(file_.get(), 0, SEEK_SET);
  BlockReader reader(file_.get());
  for (std::string_view bytes; !(bytes = file_ ? reader.next() : read_pipe()).empty();) {
    if (!write_attentively(to, bytes)) return false;
  }
  if (reader.error() != 0) note_read_error(reader.error());
  return true;
}

bool Input::is_file(FileId file) const {
  struct stat status {};
  return fstat(file_.get(), &status) == 0 && FileId(status) == file;
}

// The count of a read; a failure is noted, and counts as the end.
std::size_t Input::checked(ssize_t count) {
  if (count >= 0) return static_cast<std::size_t>(count);
  note_read_error(errno);
  return 0;
}

void Input::note_read_error(int error) {
  fault_ = message_text(kReadError, name_, strerror(error));
}

Input* Inputs::checkf(std::string_view name, bool keep) {
  file_.reset();
  const bool standard = name == kStandardInput;
  if (standard && pipe_) return &*pipe_;

  // A FIFO is refused below; opening it must not wait for a writer first.
  Descriptor file =
      standard ? duplicate_descriptor(STDIN_FILENO) : open_file(name.data(), O_RDONLY | O_NONBLOCK);
  if (!file) return refuse(standard ? kCannotAccess : kCannotOpen, name, strerror(errno));
  struct stat status {};
  if (fstat(file.get(), &status) != 0) return refuse(kCannotAccess, name, strerror(errno));
  if (S_ISDIR(status.st_mode)) return refuse(":422:%s is a directory\n", name);
  if (S_ISREG(status.st_mode)) return &file_.emplace(name, std::move(file), false);
  if (!standard) return refuse(":423:Special files only handled as standard input\n");
  return open_pipe(keep);
}

Input* Inputs::open_pipe(bool keep) {
  Descriptor copy = keep ? create_nameless("/tmp/pg") : Descriptor();
  if (keep && !copy) return refuse(":424:Cannot create temp file: %s\n", strerror(errno));
  return &pipe_.emplace(kStandardInput, std::move(copy), true);
}

}  // namespace velmora::pg
