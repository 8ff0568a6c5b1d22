// Changing the mode of a file in a directory that others may write.
#pragma once

#include <sys/types.h>

namespace velmora {

// As fchmodat, but never through a symbolic link: for one it fails with EOPNOTSUPP.
[[nodiscard]] bool change_mode_unless_link(int directory, const char* name, mode_t mode);

}  // namespace velmora
