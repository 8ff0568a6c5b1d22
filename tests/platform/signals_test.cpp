/*
 * Checks that signal numbers and wait statuses translate between the host and the system's own
 * numbering, and that a signal caught early still interrupts a read.
 */
#include "platform/signals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "platform/interrupt.h"
#include "platform/process.h"

namespace velmora::test {
namespace {

// Users' scripts name these numbers.
static_assert(signal_number("INT") == 2 && signal_number("USR1") == 16 &&
              signal_number("XFSZ") == 31);

TEST(Signals, MapOneToOne) {
  for (int number = 0; number < kSignalCount; ++number) {
    EXPECT_EQ(system_signal(host_signal(number)), number);
    EXPECT_EQ(signal_named(signal_name(number)), number);
  }
  // The low bits carry the translated signal, 16 and not the host's number, with 0x80 for the core
  // dump.
  EXPECT_EQ(WaitStatus::from_host(W_EXITCODE(0, SIGUSR1) | WCOREFLAG).word(), 0x80 | 16);
  EXPECT_EQ(WaitStatus::from_host(W_STOPCODE(SIGTSTP)).word(), 24 << 8 | 0x7f);
}

TEST(Signals, OneThatCameJustBeforeEndsARead) {
  // The write end stays open and silent, so a plain read here would block for good.
  const Pipe silent = make_pipe().value();
  catch_signal(SIGUSR1);
  raise(SIGUSR1);
  char byte = 0;
  EXPECT_EQ(read_interruptibly(silent.read_end.get(), {&byte, 1}), -1);
  EXPECT_EQ(take_noted_signal(), SIGUSR1);
  EXPECT_FALSE(signal_noted());
}

}  // namespace
}  // namespace velmora::test
