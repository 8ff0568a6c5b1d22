// Linked into every program of a release build, in the place of the C++ runtime's own report of an
// uncaught exception. That one brings a name demangler along, which is larger than most of the
// programs and would have to be mapped at each start.

#include <cstdio>
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  std::fputs("internal error: uncaught exception\n", stderr);
  std::abort();
}

}  // namespace __gnu_cxx
