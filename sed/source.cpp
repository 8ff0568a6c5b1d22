/*
 * Hands out script lines from one buffer, which holds either the whole of an argument or the
 * latest block of a file. read_script_line takes single bytes from next_byte, which refills the
 * buffer only when it is used up.
 */
#include "sed/source.h"

#include "platform/command.h"
#include "sed/status.h"

namespace velmora::sed {
namespace {

constexpr std::size_t kMaxLineLength = 3999;
constexpr std::size_t kReadSize = 4096;

}  // namespace

Source Source::from_text(std::string_view text) {
  Source source;
  source.buffer_ = text;
  return source;
}

Source Source::from_file(const char* name) {
  Source source;
  // Only the pointer is kept, for a later read error, so the name must outlive the source.
  source.name_ = name;
  source.file_ = open_file(name, O_RDONLY);
  if (!source.file_) {
    fail(kTrouble, ":460:Cannot open pattern-file %s: %s\n", name, strerror(errno));
  }
  return source;
}

std::optional<std::string> Source::read_script_line() {
  std::string line;
  bool escaped = false;
  while (const std::optional<char> byte = next_byte()) {
    if (*byte == '\n' && !escaped) return line;
    if (line.size() == kMaxLineLength) fail(kOverflow, kLineTooLong);
    line += *byte;
    // An escaped backslash escapes nothing itself: a newline after two backslashes ends the line.
    escaped = *byte == '\\' && !escaped;
  }
  if (line.empty() || escaped) return std::nullopt;
  return line;
}

std::optional<char> Source::next_byte() {
  if (next_ == buffer_.size() && file_) {
    buffer_.resize(kReadSize);
    const ssize_t count = read_some(file_.get(), buffer_);
    if (count < 0) fail(kTrouble, kReadError, name_, strerror(errno));
    // Without a file no further read is tried after the end.
    if (count == 0) file_.reset();
    buffer_.resize(static_cast<std::size_t>(count));
    next_ = 0;
  }
  if (next_ == buffer_.size()) return std::nullopt;
  return buffer_[next_++];
}

}  // namespace velmora::sed
