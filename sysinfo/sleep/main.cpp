// sleep: waits for a whole number of seconds.

#include <cerrno>
#include <ctime>
#include <string_view>

#include "platform/command.h"
#include "platform/number.h"

namespace velmora::sleep {
namespace {

constexpr int kTrouble = 2;

int run(Arguments arguments) {
  if (arguments.empty()) fail_incorrect_usage(kTrouble, ":564:Usage: sleep time\n");
  std::string_view operand = arguments.front();
  timespec left{.tv_sec = take_digits(operand)};
  if (!operand.empty()) fail(kTrouble, ":565:Bad character in argument\n");

  // Even a sleep of no time would wait for the timer's slack.
  if (left.tv_sec == 0) return 0;
  while (nanosleep(&left, &left) != 0 && errno == EINTR) continue;
  return 0;
}

}  // namespace
}  // namespace velmora::sleep

int main(int argc, char** argv) {
  return velmora::run_command({.name = "sleep"}, argc, argv, velmora::sleep::run);
}
