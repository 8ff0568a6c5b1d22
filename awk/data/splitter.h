// The three ways to cut a text into pieces, for the fields and for split().
//
// Each calls `piece` with a view of every piece in turn.
#pragma once

#include <algorithm>
#include <string_view>

#include "awk/regex/dfa.h"
#include "awk/text.h"

namespace velmora::awk {

// Whether a separator is a regular expression rather than a character.
constexpr bool is_pattern(std::string_view separator) { return separator.size() > 1; }

// An empty text is one empty piece.
void split_at_matches(std::string_view text, Dfa& separator, auto piece) {
  std::size_t from = 0;
  while (const std::optional<Match> match = separator.nematch(text, from)) {
    piece(text.substr(from, match->start - from));
    from = match->end();
  }
  piece(text.substr(from));
}

void split_at_white_space(std::string_view text, auto piece) {
  const char* const end = text.data() + text.size();
  for (const char* next = text.data(); next != end;) {
    if (is_white(*next)) {
      ++next;
      continue;
    }
    const char* const start = next;
    while (next != end && (static_cast<unsigned char>(*next) > ' ' || !is_white(*next))) ++next;
    piece(std::string_view(start, next));
  }
}

// For a separator that is no pattern. A newline always separates, and an empty text has no piece.
void split_at_character(std::string_view text, std::string_view separator, auto piece) {
  if (separator == " ") return split_at_white_space(text, piece);
  if (text.empty()) return;
  const char mark = separator.empty() ? '\n' : separator.front();
  for (auto start = text.begin();;) {
    const auto stop =
        std::find_if(start, text.end(), [mark](char c) { return c == mark || c == '\n'; });
    piece(std::string_view(start, stop));
    if (stop == text.end()) return;
    start = stop + 1;
  }
}

}  // namespace velmora::awk
