// Where the host allows it, every test runs in namespaces of its own: all files are read-only but
// an empty /tmp and /var/tmp, other processes and terminals are out of sight, the clock cannot be
// set, and whatever the test mounts or leaves running ends with it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace velmora::test {

// Calls `tests` in the sandbox, or without one if it cannot be had; gives its result.
int run_sandboxed(int (*tests)());

bool sandboxed();
bool is_root();

// A mount that lasts for a scope. Needs the sandbox.
class Mount {
 public:
  // An empty file system over a directory, with options such as "size=64k".
  static Mount tmpfs(const std::string& directory, const std::string& options = "");

  // The same over one of the system's own directories, such as "/etc".
  static Mount over_root(std::string_view directory);

  // One file or directory in the place of another.
  static Mount bind(const std::string& source, const std::string& target);

  Mount(const Mount&) = delete;
  Mount& operator=(const Mount&) = delete;
  ~Mount();

 private:
  Mount(const std::string& source, const std::string& target, unsigned long flags,
        const std::string& options);

  std::string target_;
};

}  // namespace velmora::test

#define REQUIRE_ROOT() \
  if (!::velmora::test::is_root()) GTEST_SKIP() << "needs root"

#define REQUIRE_SANDBOX() \
  if (!::velmora::test::sandboxed()) GTEST_SKIP() << "needs a private mount namespace"
