// For a scope: no user files, no devices, and none of the system's own settings.
#pragma once

#include "tests/support/sandbox.h"

namespace velmora::test {

struct EmptyMachine {
  Mount own = Mount::over_root("/etc");
  Mount etc = Mount::tmpfs("/etc");
  Mount dev = Mount::tmpfs("/dev");
};

}  // namespace velmora::test
