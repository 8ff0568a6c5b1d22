// The program text, a character at a time, with a memory of what was read last.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.h"

namespace velmora::awk {

// How many brackets of each kind are open.
struct Nesting {
  int brace_depth = 0;
  int bracket_depth = 0;
  int paren_depth = 0;

  // Counts a character if it is a bracket. False if it closes one that was never opened.
  bool brace_count(char c);
};

class Source {
 public:
  // The program is either a text, which must outlast the parse, or files that read as one text.
  void set_text(std::string_view text) { unread_ = text; }
  void add_file(const char* name) { prog_files_.push_back(name); }
  bool has_files() const { return !prog_files_.empty(); }

  // The next character; NUL at the end of the text, and ever after.
  char lex_getc();
  void lex_ungetc(char c);
  void lex_unget_str(std::string_view text);

  // The line being read, with marks around its last word. This may use up the rest of the line.
  std::string quote_context();

  int source_line = 1;
  Nesting nesting;

 private:
  static constexpr std::size_t kContextSize = 300;

  char next_character();
  bool read_block();

  std::string_view unread_;
  std::string pushed_back_;
  bool ended_ = false;

  std::vector<const char*> prog_files_;
  std::size_t file_index_ = 0;
  Descriptor file_;
  std::string block_;

  std::array<char, kContextSize> context_ring_{};
  std::size_t ring_end_ = 0;  // one past the last character read
};

}  // namespace velmora::awk
