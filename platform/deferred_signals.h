// Putting off the signals that end a program, for as long as it has something to clear up.
#pragma once

#include <vector>

namespace velmora {

// Within the scope such a signal is only noted (platform/interrupt.h); at its end the process dies
// by it. One that is ignored stays so. Not for a program that has handlers of its own for them.
class DeferredSignals {
 public:
  DeferredSignals();
  DeferredSignals(const DeferredSignals&) = delete;
  DeferredSignals& operator=(const DeferredSignals&) = delete;
  ~DeferredSignals();

 private:
  std::vector<int> caught_;
};

}  // namespace velmora
