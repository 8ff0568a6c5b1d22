// For the calls that set a test up: a failure there ends the test, with the reason.
#pragma once

#include <cerrno>
#include <string>
#include <system_error>

namespace velmora::test {

inline void must(bool succeeded, const std::string& what) {
  if (!succeeded) throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace velmora::test
