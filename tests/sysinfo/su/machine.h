// A machine for su to run on: its own users, devices and system log, and a set-uid copy of su.
// All of it lies on mounts of the sandbox, and ends with the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/descriptor.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"
#include "tests/sysinfo/empty_machine.h"

namespace velmora::test {

// A user's password is the name followed by "-secret". Each has the probe for a shell, and the
// group of the same number.
constexpr uid_t kAdmin = 1001;  // "admin", a member of group 0
constexpr uid_t kGuest = 1002;  // "guest", a member of group 50
// Besides: "root", and "toor" with the same id; "open" without a password or a shell; "locked",
// "starred" and "garbled" with such hashes; "lost" without a shadow entry; "broken" without a home
// or a shell that can be used.

inline const std::string kSetuidSu = "/tmp/bin/su";

class Su : public testing::Test {
 protected:
  void SetUp() override;

  static void set_defaults(const std::string& lines);

  // The messages since the last call, each as "<priority> text\n".
  std::string system_log() const;

 private:
  std::unique_ptr<EmptyMachine> machine_;
  Descriptor system_log_;
};

// The rest of the probe's line with this title; if there is none, all that was printed.
std::string probed(const Outcome& outcome, const std::string& title);

}  // namespace velmora::test
