// A source of characters: a text, or a descriptor with the shell's rules for signals and the end
// of input. NUL bytes in it are passed over, so a NUL that it gives means the end.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/charset.h"
#include "sh/memory.h"

namespace velmora::sh {

constexpr char kEndOfInput = '\0';

// Commands share standard input with the shell, so only this much of it is read ahead.
constexpr std::size_t kSharedReadSize = 128;
constexpr std::size_t kFileReadSize = 4096;

enum class InputRole {
  Nested,     // commands or output for one command
  Outermost,  // what the command loop reads: prompted for, and echoed under option v
  Data,       // for the read builtin: traps run while it waits, and a failed read is not fatal
};

struct InputFile {
  int fd = -1;            // stays its owner's
  std::string_view name;  // for messages
  std::size_t read_size = kSharedReadSize;
  InputRole role = InputRole::Nested;
};

class InputSource {
 public:
  explicit InputSource(std::string_view text, InputRole role = InputRole::Nested);
  explicit InputSource(const InputFile& file);
  InputSource(const InputSource&) = delete;
  InputSource& operator=(const InputSource&) = delete;
  ~InputSource() { heap_free(buffer_); }

  char read_char();

  // The same with each backslash-newline pair removed.
  char read_joined_char();

  // All bytes of the character that begins with the byte just read. Lasts until the next call.
  std::string_view read_mbchar(char first);

  // What has arrived, NUL bytes and all; empty at the end.
  std::string_view read_piece();

  // Takes back the character just read.
  void push_back(char c) { pushed_[pushed_count_++] = c; }

  // Asks the user, if there is one, for the rest of a command.
  void print_ps2() const;

  std::size_t line() const { return line_; }
  std::size_t unread() const { return rest_.size() + pushed_count_; }

  // Whether the end has been met. A terminal may have more to give after it.
  bool at_end() const { return at_end_; }
  void set_at_end(bool at_end) { at_end_ = at_end; }

 private:
  bool refill();
  void attend_to_signals() const;
  bool ignore_end_of_file();
  void report_read_error(int error);

  InputFile file_;
  char* buffer_ = nullptr;
  std::string_view rest_;
  std::size_t line_ = 1;
  bool at_end_ = false;
  int eof_warnings_ = 0;
  std::array<char, 2> pushed_{};  // a backslash may come back on top of the character after it
  std::size_t pushed_count_ = 0;
  std::array<char, kMaxCharacterBytes> character_{};
};

}  // namespace velmora::sh
