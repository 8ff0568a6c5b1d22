// The exit statuses of sed, other than 0.
#pragma once

namespace velmora::sed {

constexpr int kOverflow = 1;  // of a script line or of the hold space
constexpr int kTrouble = 2;

}  // namespace velmora::sed
