/*
 * Splits a number's text into sign, integer digits and fraction digits, without copying them, and
 * orders numbers by these parts. rank() packs the leading digits into one integer for quick
 * comparison; different numbers can share a rank, so a tie needs <=> to settle it.
 */
#include "sort/decimal.h"

#include <tuple>

#include "platform/text.h"

namespace velmora::sort {

Decimal::Decimal(std::string_view text) {
  take_while(text, [](char byte) { return is_blank(byte); });
  const bool minus = take_prefix(text, '-');
  take_while(text, [](char byte) { return byte == '0'; });
  integer_ = take_digit_run(text);
  if (take_prefix(text, '.')) fraction_ = take_digit_run(text);
  while (fraction_.ends_with('0')) fraction_.remove_suffix(1);
  // Makes -0.0 equal to 0.
  negative_ = minus && !(integer_.empty() && fraction_.empty());
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const {
  if (negative_ != other.negative_) return other.negative_ <=> negative_;
  const auto magnitude = [](const Decimal& number) {
    // Without leading zeros the longer integer part is the greater, so 10 beats 9 before a digit
    // is compared.
    return std::tuple(number.integer_.size(), number.integer_, number.fraction_);
  };
  return negative_ ? magnitude(other) <=> magnitude(*this) : magnitude(*this) <=> magnitude(other);
}

// Laid out like a floating-point number: the length of the integer part, then the first digits.
std::uint64_t Decimal::rank() const {
  constexpr std::uint64_t kZero = std::uint64_t{1} << 63;
  constexpr int kBitsPerDigit = 4;
  constexpr int kDigitBits = 14 * kBitsPerDigit;
  // This is 127, the largest length that fits in the 7 bits between the digits and kZero.
  constexpr std::uint64_t kLongest = (kZero >> kDigitBits) - 1;

  std::uint64_t magnitude = kZero - 1;
  if (integer_.size() <= kLongest) {
    // For 12.5 this stores length 2, and the loop adds the digits 1, 2 and 5 below it.
    magnitude = std::uint64_t{integer_.size()} << kDigitBits;
    int shift = kDigitBits;
    for (const std::string_view digits : {integer_, fraction_}) {
      for (const char digit : digits.substr(0, shift / kBitsPerDigit)) {
        shift -= kBitsPerDigit;
        magnitude |= static_cast<std::uint64_t>(digit - '0') << shift;
      }
    }
  }
  return negative_ ? kZero - magnitude : kZero + magnitude;
}

}  // namespace velmora::sort
