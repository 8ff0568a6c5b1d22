// Preloaded into date: a clock that stands still, and says on standard error what is asked of it.
// With REFUSE in the environment it cannot be changed.

#include <sys/time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::time_t now = 1'000'000'000;  // Sunday, 9 September 2001, 01:46:40 UTC

bool refuses() {
  errno = EPERM;
  return std::getenv("REFUSE") != nullptr;
}

}  // namespace

extern "C" std::time_t time(std::time_t* result) noexcept { return result ? *result = now : now; }

extern "C" int clock_settime(clockid_t, const timespec* time) noexcept {
  if (refuses()) return -1;
  now = time->tv_sec;
  std::fprintf(stderr, "set %ld\n", now);
  return 0;
}

extern "C" int adjtime(const timeval* delta, timeval*) noexcept {
  if (refuses()) return -1;
  std::fprintf(stderr, "adjust %ld %ld\n", delta->tv_sec, delta->tv_usec);
  return 0;
}
