// The bytes of a file or of piped standard input, at any offset.
//
// What comes from a pipe is kept in a temporary file, and is read only when it is asked for.
// Whatever may wait or take long acts on signals, and so may throw Interrupt; nothing is lost then.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace velmora::pg {

class Input {
 public:
  // The most that `bytes_at` can be asked for.
  static constexpr std::size_t kMaxRequest = 4096;

  // `file` is the input itself, or if `pipe_in` is set an empty file for the copy of standard
  // input. A pipe without such a file can only be given to `copy_file`, once.
  Input(std::string_view name, Descriptor file, bool pipe_in);

  // The bytes from `offset` on that are at hand: at least `wanted`, unless the input ends before or
  // a fault occurs. The view lasts until the next call.
  std::string_view bytes_at(off_t offset, std::size_t wanted) {
    if (offset < start_ || offset + static_cast<off_t>(wanted) > start_ + size_) {
      fill(offset, wanted);
    }
    if (offset >= start_ + size_) return {};
    return {buffer_.get() + (offset - start_), buffer_.get() + size_};
  }

  // Reads what is left of a pipe into its copy.
  void save_pipe();

  // The input ends with what has been read of the pipe.
  void abandon_pipe() { pipe_in_ = false; }

  // Writes the whole input. False, with errno set, if a write fails.
  [[nodiscard]] bool copy_file(int to);

  bool is_file(FileId file) const;

  // The message, with its newline, for a failure that has cut the input short; empty if none has.
  const std::string& fault() const { return fault_; }

 private:
  void fill(off_t offset, std::size_t wanted);
  std::string_view read_pipe();
  void save_some();
  std::size_t checked(ssize_t count);
  void note_read_error(int error);

  std::string_view name_;
  Descriptor file_;
  bool pipe_in_;     // more may come from standard input
  off_t saved_ = 0;  // the size of its copy
  std::unique_ptr<char[]> buffer_;
  off_t start_ = 0;  // the part of file_ that is in the buffer
  off_t size_ = 0;
  std::unique_ptr<char[]> arrived_;  // what the last read of the pipe brought
  std::string fault_;
};

// Opens the operands. Piped standard input is the same Input each time that it is named.
class Inputs {
 public:
  // Null after a report. The input lasts until the next call. Unless `keep` is set, a pipe is
  // opened without a copy.
  Input* checkf(std::string_view name, bool keep);

 private:
  Input* open_pipe(bool keep);

  std::optional<Input> file_;
  std::optional<Input> pipe_;
};

}  // namespace velmora::pg
