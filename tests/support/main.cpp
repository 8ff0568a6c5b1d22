#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>

#include "tests/support/sandbox.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  umask(022);
  std::signal(SIGPIPE, SIG_IGN);  // a program may end without reading its input
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  return velmora::test::run_sandboxed(RUN_ALL_TESTS);
}
