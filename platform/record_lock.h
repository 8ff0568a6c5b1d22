// Record locks on whole files.
#pragma once

#include <fcntl.h>

namespace velmora {

enum class Lock : short { Read = F_RDLCK, Write = F_WRLCK };

// Waits for the lock, which ends when the file is closed. A failure leaves the reason in errno.
inline bool lock_file(int fd, Lock kind) {
  struct flock whole = {.l_type = static_cast<short>(kind), .l_whence = SEEK_SET};
  return fcntl(fd, F_SETLKW, &whole) == 0;
}

}  // namespace velmora
