/*
 * Finds the place of a character in the expanded s1 and gives the one at that place in s2, unless
 * dflag drops it; neither string is really expanded. A character outside s1 stays as it is, and so
 * does one whose place lies past the end of s2.
 */
#include "filters/tr/translation.h"

#include <optional>

namespace velmora::tr {
namespace {

// The last place of a character in the expanded string, counted from 1; 0 if it has none.
std::uint64_t position_of(Code code, const Ranges& string) {
  std::uint64_t position = 0;
  std::uint64_t passed = 0;
  for (const Range& range : string) {
    if (range.holds(code)) position = passed + (code - range.start) + range.repeat;
    passed += range.size();
  }
  return position;
}

std::optional<Code> code_at(std::uint64_t position, const Ranges& string) {
  for (const Range& range : string) {
    if (position <= range.size()) {
      // A range of length 0 repeats one character, so each place in it gives start.
      return range.start + (range.length == 0 ? 0 : static_cast<Code>(position - 1));
    }
    position -= range.size();
  }
  return std::nullopt;
}

}  // namespace

Replacement Translation::replace(Code code) const {
  const std::uint64_t position = position_of(code, s1);
  if (position == 0) return {code, sflag && position_of(code, s2) != 0};
  if (dflag) return {};
  return {code_at(position, s2).value_or(code), sflag};
}

}  // namespace velmora::tr
