#include "platform/file_mode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "platform/text.h"

namespace velmora {
namespace {

// The C library's headers may be older than the call. Its place after this one is the same on
// every processor.
constexpr long kFchmodat2 = SYS_openat2 + 15;

}  // namespace

std::optional<mode_t> parse_octal_mode(std::string_view digits) {
  mode_t mode = 0;
  for (const char digit : digits) {
    if (!is_octal_digit(digit)) return std::nullopt;
    mode = (mode * 8 + static_cast<mode_t>(digit - '0')) & ALLPERMS;
  }
  return mode;
}

bool change_mode_unless_link(int directory, const char* name, mode_t mode) {
  if (syscall(kFchmodat2, directory, name, mode, AT_SYMLINK_NOFOLLOW) == 0) return true;
  // An older kernel lacks the call, and a container's filter may forbid it. The C library does the
  // same work in four calls.
  if (errno != ENOSYS && errno != EPERM) return false;
  return fchmodat(directory, name, mode, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace velmora
