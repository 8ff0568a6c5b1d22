// Finds a fixed string by looking for its two rarest bytes, sixteen places at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace velmora::regex {

class LiteralFinder {
 public:
  // The text must not be empty, and must outlive the finder.
  explicit LiteralFinder(std::string_view text);

  std::string_view text() const { return text_; }

  // The offset of the first occurrence at or after `from`, or npos. `from` must lie within the
  // subject or at its end.
  std::size_t find(std::string_view subject, std::size_t from) const;

 private:
  bool occurs_at(const char* place) const;

  std::string_view text_;
  std::size_t rarest_ = 0;  // offsets into the text
  std::size_t second_rarest_ = 0;
};

}  // namespace velmora::regex
