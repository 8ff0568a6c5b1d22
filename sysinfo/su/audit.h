// The traces that an attempt leaves: in the SU log, in the system log and on the console.
#pragma once

#include <string>

#include "platform/descriptor.h"
#include "sysinfo/su/parties.h"
#include "sysinfo/su/settings.h"

namespace velmora::su {

// A log or console that cannot be written is passed over without a word.
class Audit {
 public:
  // Opens the SU log, if one is set, and gives it to root.
  Audit(const Settings& settings, const Caller& caller, const Target& target);

  // Writes the outcome in the SU log and the system log, and closes both.
  void log(bool success);

  // Tells the console of a switch made from elsewhere. One that blocks is not waited for long.
  void tell_console() const;

 private:
  std::string line(bool success) const;

  const Settings& settings_;
  const Caller& caller_;
  const Target& target_;
  Descriptor sulog_;
};

}  // namespace velmora::su
