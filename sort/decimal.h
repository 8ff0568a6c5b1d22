// The numbers of numeric keys, compared digit by digit and so exactly, whatever their length.
#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

namespace velmora::sort {

class Decimal {
 public:
  // Takes blanks, a '-', digits, a '.' and digits, each of them optional. Refers to the text.
  explicit Decimal(std::string_view text);

  std::strong_ordering operator<=>(const Decimal& other) const;

  // Never less for a greater number, and equal for equal ones.
  std::uint64_t rank() const;

 private:
  bool negative_ = false;      // never for zero
  std::string_view integer_;   // without leading zeros
  std::string_view fraction_;  // without trailing zeros
};

}  // namespace velmora::sort
