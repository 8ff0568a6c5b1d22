// Finds the keys in a line.
#pragma once

#include <string_view>

#include "sort/options.h"

namespace velmora::sort {

// The part of the line between the key's two positions; empty if they are the wrong way round.
std::string_view key_text(std::string_view line, const Key& key, std::string_view tabchar);

}  // namespace velmora::sort
