// The list of those who may become the super-user without a password: etc/su_people under the root.
//
// A line is a login name, and may go on with the hosts on which it holds or, after a '!', those on
// which it does not. The first line that names the caller decides.
#pragma once

#include "sysinfo/su/parties.h"

namespace velmora::su {

// Whether the caller is exempt. A list that is not root's alone, with mode 0600, exempts nobody.
bool ck_free_entry(const Caller& caller);

}  // namespace velmora::su
