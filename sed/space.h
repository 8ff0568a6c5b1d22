// A text of bounded length: the pattern space, the hold space or the generation buffer.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace velmora::sed {

// Swapping two spaces copies no text.
class Space {
 public:
  static constexpr std::size_t kCapacity = 4000;

  std::string_view text() const { return {bytes_.get(), size_}; }
  std::span<char> bytes() { return {bytes_.get(), size_}; }
  std::string_view first_line() const { return text().substr(0, text().find('\n')); }

  void clear() { size_ = 0; }

  // Takes as much as fits.
  void append(std::string_view more) {
    if (more.size() > kCapacity - size_) [[unlikely]] {
      more = more.substr(0, kCapacity - size_);
      overflowed_ = true;
    }
    size_ += more.copy(bytes_.get() + size_, more.size());
  }

  void assign(std::string_view other) {
    clear();
    append(other);
  }

  // False, with nothing changed, when there is only one line.
  bool remove_first_line();

  // Ends a run of appends: cuts the text to `limit`, and tells whether bytes were lost by that or
  // on the way. No part of a UTF-8 character is left at the cut.
  [[nodiscard]] bool trim(std::size_t limit = kCapacity) {
    if (!overflowed_ && size_ <= limit) [[likely]] {
      return false;
    }
    cut(limit);
    return true;
  }

 private:
  void cut(std::size_t limit);

  std::unique_ptr<char[]> bytes_ = std::make_unique_for_overwrite<char[]>(kCapacity);
  std::size_t size_ = 0;
  bool overflowed_ = false;
};

}  // namespace velmora::sed
