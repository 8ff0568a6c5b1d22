// Whether the caller may become the target.
#pragma once

#include "sysinfo/su/parties.h"

namespace velmora::su {

// Asks for the password if that is needed, and tells whether the caller has passed. Ends the
// command for a caller who may not even try, and for a target that the shadow file lacks.
bool authorize(const Caller& caller, const Target& target);

}  // namespace velmora::su
