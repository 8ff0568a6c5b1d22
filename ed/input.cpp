/*
 * Builds tokens from single characters with one character of push-back, refills standard input,
 * and clears away unread commands after an error.
 */
#include "ed/input.h"

#include <algorithm>
#include <utility>

#include "platform/charset.h"
#include "platform/text.h"

namespace velmora::ed {

bool Input::take(char wanted) {
  if (getchr() == wanted) return true;
  push_back();
  return false;
}

std::int64_t Input::number() {
  std::int64_t value = 0;
  while (is_digit(static_cast<char>(getchr()))) {
    // Capping at every digit keeps the product far from overflow, however many digits follow.
    value = std::min(value * 10 + (lastc_ - '0'), kHugeNumber);
  }
  push_back();
  return value;
}

std::optional<std::string> Input::character() {
  std::string bytes;
  while (getchr() != kEndOfInput) {
    bytes += static_cast<char>(lastc_);
    const Character decoded = decode(bytes);
    if (decoded.valid) return bytes;
    // Only a sequence that is cut short is worth another byte; one that is wrong already ends the
    // attempt.
    if (!decoded.truncated) break;
  }
  if (bytes.empty()) return bytes;
  return std::nullopt;
}

void Input::discard() {
  // Seeking works on a script file but not on a terminal or pipe.
  if (lseek(STDIN_FILENO, 0, SEEK_CUR) >= 0) {
    reader_.give_back();
    lseek(STDIN_FILENO, 0, SEEK_END);
  }
  peekc_.reset();
  if (globp_) {
    // Emptied, not reset: input must not fall back to standard input while the List exists.
    globp_ = "";
    return;
  }
  while (lastc_ != '\n' && lastc_ != kEndOfInput) getchr();
}

bool Input::refill() {
  display_.flush();
  const ssize_t count = reader_.refill();
  if (count > 0) return true;
  // Kept at once, because `isatty` may overwrite `errno`.
  const int reason = count < 0 ? errno : 0;
  // A terminal that is gone ends the input before the signal arrives, and the buffer would be lost.
  if (terminal_ && (reason == EIO || isatty(STDIN_FILENO) == 0)) raise(SIGHUP);
  check_signals();
  // Only the first failure is reported.
  if (reason != 0 && !std::exchange(failed_, true)) {
    pfmt(Severity::Error, kReadError, kStandardInputName, strerror(reason));
  }
  return false;
}

}  // namespace velmora::ed
