// The integers of the system's binary files, which have their highest byte first.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <type_traits>

namespace velmora {

// A field of a record on disk. It needs no alignment, so a struct of these has no padding.
template <std::integral Integer>
class BigEndian {
 public:
  constexpr BigEndian() = default;

  constexpr BigEndian(Integer value) {
    auto bits = static_cast<Bits>(value);
    for (std::size_t i = bytes_.size(); i-- > 0; bits = static_cast<Bits>(bits >> 8)) {
      bytes_[i] = static_cast<unsigned char>(bits);
    }
  }

  constexpr operator Integer() const {
    Bits bits = 0;
    for (const unsigned char byte : bytes_) bits = static_cast<Bits>(bits << 8 | byte);
    return static_cast<Integer>(bits);
  }

 private:
  using Bits = std::make_unsigned_t<Integer>;

  std::array<unsigned char, sizeof(Integer)> bytes_{};
};

}  // namespace velmora
