// The two commands that build a new line from the old: s and y.
#pragma once

#include <string_view>

#include "sed/script.h"
#include "sed/space.h"

namespace velmora::sed {

enum class Outcome {
  NoMatch,
  TooFewMatches,  // for the occurrence asked for
  Replaced,
};

// Builds the whole new line in `result`, in one pass over the old. `match` is working space.
Outcome substitute(const Substitution& substitution, std::string_view line, Match& match,
                   Space& result);

void transliterate(const Transliteration& transliteration, std::string_view line, Space& result);

}  // namespace velmora::sed
