// Finds where the last lines of a text begin.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace velmora::tail {

// Counts newlines backwards, over one text or over the pieces of one from the last to the first.
class LastLines {
 public:
  explicit LastLines(std::int64_t count) : left_(count) {}

  // Where in this piece the lines begin; nothing if they begin before it.
  std::optional<std::size_t> find_start(std::string_view piece) {
    std::size_t end = piece.size();
    while (const void* newline = memrchr(piece.data(), '\n', end)) {
      end = static_cast<std::size_t>(static_cast<const char*>(newline) - piece.data());
      if (left_-- == 0) return end + 1;
    }
    return std::nullopt;
  }

 private:
  std::int64_t left_;
};

// Where the last `count` newline-terminated lines begin, an unterminated last line beside them.
inline std::size_t last_lines_start(std::string_view text, std::int64_t count) {
  return LastLines(count).find_start(text).value_or(0);
}

}  // namespace velmora::tail
