/*
 * Delivers the program text one character at a time and remembers the latest ones for error
 * messages. Characters that were given back come first, then the rest of `unread_`, which
 * read_block() refills from the files in turn. lex_getc() and lex_ungetc() move the end of the
 * ring along with the text, so quote_context() sees what the scanner has really taken.
 */
#include "awk/syntax/source.h"

#include <algorithm>

#include "awk/fatal.h"
#include "platform/command.h"

namespace velmora::awk {

// A closing bracket is counted even if it is one too many, which leaves the depth at -1 until
// another opens.
bool Nesting::brace_count(char c) {
  switch (c) {
    case '{': ++brace_depth; break;
    case '[': ++bracket_depth; break;
    case '(': ++paren_depth; break;
    case '}': return --brace_depth >= 0;
    case ']': return --bracket_depth >= 0;
    case ')': return --paren_depth >= 0;
  }
  return true;
}

char Source::lex_getc() {
  const char c = next_character();
  // Wrapping waits until the next character is stored, so `ring_end_` may equal the size of the
  // ring.
  if (ring_end_ == kContextSize) ring_end_ = 0;
  context_ring_[ring_end_++] = c;
  return c;
}

void Source::lex_ungetc(char c) {
  pushed_back_ += c;
  ring_end_ = (ring_end_ == 0 ? kContextSize : ring_end_) - 1;
}

void Source::lex_unget_str(std::string_view text) {
  // Given back from the last character to the first, because `pushed_back_` is a stack.
  std::for_each(text.rbegin(), text.rend(), [this](char c) { lex_ungetc(c); });
}

char Source::next_character() {
  if (!pushed_back_.empty()) {
    const char c = pushed_back_.back();
    pushed_back_.pop_back();
    return c;
  }
  // The order matters: front() needs a block with something in it. A NUL in the text ends the
  // program as well.
  ended_ = ended_ || (unread_.empty() && !read_block()) || unread_.front() == '\0';
  if (ended_) return '\0';
  const char c = unread_.front();
  unread_.remove_prefix(1);
  return c;
}

// A file is opened only once its first character is wanted: errors come in the order of the text.
bool Source::read_block() {
  constexpr std::size_t kProgramBlock = 4096;
  for (; file_index_ < prog_files_.size(); ++file_index_) {
    const char* const name = prog_files_[file_index_];
    if (!file_) file_ = open_file(name, O_RDONLY);
    if (!file_) {
      // Set first, so that any further reading meets the end instead of trying this file again.
      ended_ = true;
      fatal(kCannotOpenFile, name, strerror(errno));
    }
    block_.resize(kProgramBlock);
    const ssize_t count = read_some(file_.get(), block_);
    if (count < 0) fail(kTrouble, kReadError, name, strerror(errno));
    unread_ = {block_.data(), static_cast<std::size_t>(count)};
    if (count > 0) return true;
    // An empty read is the end of this file; the loop moves on to the next.
    file_.reset();
  }
  return false;
}

std::string Source::quote_context() {
  using namespace std::string_view_literals;
  constexpr auto kNowhere = std::string_view::npos;

  std::string_view line(context_ring_.data(), ring_end_);
  const std::string_view unfinished = line.substr(0, line.size() - (line.ends_with('\n') ? 1 : 0));
  if (const std::size_t end = unfinished.find_last_of("\n\0"sv); end != kNowhere) {
    line.remove_prefix(end + 1);
  }
  if (line.starts_with('\n')) line.remove_prefix(1);

  const std::size_t blank = line.find_last_of(" \t\n");
  // The marked part starts with its blank: `a = b c` is split into `a = b` and ` c`.
  const std::size_t word = blank == kNowhere ? 0 : blank;
  std::string quotation(line.substr(0, word));
  quotation.append(" >>> ").append(line.substr(word)).append(" <<< ");

  // A character beyond the end is one that the scanner has looked at: the line goes on.
  if (context_ring_[ring_end_ % kContextSize] != '\0') {
    for (char c = lex_getc(); c != '\n' && c != '\0'; c = lex_getc()) {
      quotation += c;
      // These characters bypass the scanner, so their brackets are counted here.
      nesting.brace_count(c);
    }
  }
  ring_end_ = 0;
  return quotation;
}

}  // namespace velmora::awk
