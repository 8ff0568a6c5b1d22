// Memory that starts on a page boundary, as raw devices want it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "filters/dd/status.h"
#include "platform/command.h"

namespace velmora::dd {

class PageBuffer {
 public:
  // Ends the command if the memory cannot be had.
  explicit PageBuffer(std::size_t size) {
    void* memory = nullptr;
    const int error = posix_memalign(&memory, static_cast<std::size_t>(getpagesize()), size);
    if (error != 0) fail(kTrouble, kNotEnoughMemory, strerror(error));
    bytes_.reset(static_cast<char*>(memory));
  }

  char* data() const { return bytes_.get(); }

 private:
  struct Free {
    void operator()(char* bytes) const { std::free(bytes); }
  };

  std::unique_ptr<char, Free> bytes_;
};

}  // namespace velmora::dd
