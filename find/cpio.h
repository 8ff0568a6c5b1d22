// The cpio child of -cpio and -ncpio.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace velmora::find {

struct CpioOptions {
  bool portable = false;  // headers in characters
  bool follow = false;    // what links lead to is archived in their place
};

class Cpio {
 public:
  // Creates the archive, or ends find, and starts cpio on it. If cpio cannot be started, that is
  // reported and the names go nowhere.
  Cpio(const char* archive, CpioOptions options);
  Cpio(Cpio&&) noexcept = default;
  ~Cpio() { flush(); }

  // Passes a name on. False, after a report, for one that cpio would take for several.
  [[nodiscard]] bool add(std::string_view name);

  // Ends the list and gives the exit status that follows from cpio's. A child that was never
  // offered a name is left to itself.
  [[nodiscard]] int cmdclose();

 private:
  void cmdopen(const char* const* argv, int output);
  void flush();

  std::optional<pid_t> child_;
  Descriptor pipe_;
  std::string pending_;
  bool used_ = false;
  int write_error_ = 0;
};

}  // namespace velmora::find
