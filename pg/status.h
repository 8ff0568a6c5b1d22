// How pg ends.
#pragma once

namespace velmora::pg {

constexpr int kCannotStart = 1;
constexpr int kTrouble = 2;

// Thrown to end the pager in good order.
struct Quit {
  bool failed = false;  // for a reason that has been reported
};

}  // namespace velmora::pg
