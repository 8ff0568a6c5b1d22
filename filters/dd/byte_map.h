// The character sets that dd converts between.
#pragma once

#include <array>

#include "filters/dd/settings.h"

namespace velmora::dd {

using ByteMap = std::array<unsigned char, 256>;

// The change of character set and of case that the settings ask for, as one table.
ByteMap make_byte_map(const Settings& settings);

}  // namespace velmora::dd
