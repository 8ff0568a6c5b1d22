// The records of the system's binary files: their text fields, and their bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

namespace velmora {

// The first `Size` bytes of a text, filled up with zeros: a full field is not terminated.
template <std::size_t Size>
class FixedText {
 public:
  constexpr FixedText() = default;
  constexpr explicit FixedText(std::string_view text) { text.copy(bytes_.data(), Size); }

  constexpr std::string_view view() const { return {bytes_.begin(), std::ranges::find(bytes_, 0)}; }

 private:
  std::array<char, Size> bytes_{};
};

// Has no padding, so that its bytes in memory are its bytes in a file.
template <typename Type>
concept Record = std::has_unique_object_representations_v<Type>;

template <Record Type>
std::string_view bytes_of(std::span<Type> records) {
  return {reinterpret_cast<const char*>(records.data()), records.size_bytes()};
}

template <Record Type>
std::span<char> writable_bytes(std::span<Type> records) {
  return {reinterpret_cast<char*>(records.data()), records.size_bytes()};
}

}  // namespace velmora
