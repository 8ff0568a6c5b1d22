// The exit statuses of dd, other than 0.
#pragma once

namespace velmora::dd {

constexpr int kTrouble = 2;
constexpr int kSkippedPastEnd = 3;

}  // namespace velmora::dd
