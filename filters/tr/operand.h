// The strings of tr's command line, as lists of ranges.
#pragma once

#include <optional>
#include <string_view>

#include "filters/tr/alphabet.h"

namespace velmora::tr {

// Nothing for a bad string.
std::optional<Ranges> parse_string(std::string_view operand, const Alphabet& alphabet);

// The characters of the alphabet that `named` does not hold.
Ranges complement(Ranges named, const Alphabet& alphabet);

}  // namespace velmora::tr
