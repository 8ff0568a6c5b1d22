/*
 * Runs sleep as a process to check which arguments it takes and, by the clock or a signal, that it
 * really waits.
 */
#include <chrono>
#include <csignal>

#include "tests/support/cases.h"

namespace velmora::test {
namespace {

// An empty argument counts as 0, and one after the first is ignored.
TEST(Sleep, TakesOnlyDigits) {
  const std::string bad = "QV:sleep: ERROR: Bad character in argument\n";
  expect_cases({
      {.argv = {"sleep", "0", "ignored"}},
      {.argv = {"sleep", ""}},
      {.argv = {"sleep", "1x"}, .err = bad, .status = 2},
      {.argv = {"sleep", "-1"}, .err = bad, .status = 2},
      {.argv = {"sleep", "0.5"}, .err = bad, .status = 2},
      {.argv = {"sleep"},
       .err = "QV:sleep: ERROR: Incorrect usage\nQV:sleep: TO FIX: Usage: sleep time\n",
       .status = 2},
  });
}

TEST(Sleep, WaitsForTheWholeTime) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run({.argv = {"sleep", "01"}}).status, 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(Sleep, DoesNotWrapAHugeTimeRound) {
  // Each would be 0 in an integer of 32 or 64 bits.
  for (const char* seconds : {"4294967296", "18446744073709551616"}) {
    Process sleeper({.argv = {"sleep", seconds}});
    // The signal must find the process asleep: sent earlier, it could end one that was about to
    // return at once.
    sleeper.wait_until([&] { return sleeper.asleep(); });
    sleeper.signal(SIGTERM);
    EXPECT_EQ(sleeper.wait().status, killed_by(SIGTERM)) << seconds;
  }
}

}  // namespace
}  // namespace velmora::test
