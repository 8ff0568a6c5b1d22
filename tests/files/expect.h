// Checks for tests that set their files up themselves.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/messages.h"
#include "tests/support/process.h"
#include "tests/support/scratch.h"

namespace velmora::test {

constexpr timespec kAccessed = {1'000'000'000, 123'456'789};
constexpr timespec kModified = {900'000'000, 987'654'321};

inline void expect_success(const Invocation& invocation) {
  const Outcome outcome = run(invocation);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0) << testing::PrintToString(invocation.argv);
}

inline void expect_error(const Invocation& invocation, const std::string& text, int status = 2) {
  const Outcome outcome = run(invocation);
  EXPECT_EQ(outcome.err, error_line(invocation.argv.front(), text));
  EXPECT_EQ(outcome.status, status) << text;
}

inline void expect_times(const std::string& path, timespec access, timespec modification) {
  const auto parts = [](timespec time) { return std::pair(time.tv_sec, time.tv_nsec); };
  EXPECT_EQ(parts(status_of(path).st_atim), parts(access)) << path;
  EXPECT_EQ(parts(status_of(path).st_mtim), parts(modification)) << path;
}

inline mode_t mode_of(const std::string& path) { return status_of(path).st_mode & ALLPERMS; }

// A source of mode 06755 with this owner and group, and the mode of its copy when `user` makes
// it: a set-id bit stays only with the copier's own owner or group.
struct SetIdCase {
  uid_t owner;
  gid_t group;
  mode_t mode;
};

inline std::vector<SetIdCase> set_id_cases(uid_t user) {
  return {{user, user, 06755}, {user, 0, 04755}, {0, user, 02755}, {0, 0, 0755}};
}

}  // namespace velmora::test
