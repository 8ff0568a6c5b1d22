/*
 * Turns tail's option word into a Request. The sign and the digits are taken first, then the
 * letters from left to right, all working on one shared Draft. Their order matters: lr is
 * accepted, but rl is refused because r has already set the unit. What the word left open gets its
 * default last.
 */
#include "filters/tail/request.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>

#include "platform/command.h"
#include "platform/number.h"
#include "platform/text.h"

namespace velmora::tail {
namespace {

constexpr std::int64_t kDefaultCount = 10;
constexpr std::int64_t kBytesPerBlock = 512;
constexpr std::int64_t kEverything = std::numeric_limits<std::int64_t>::max();

// The option word so far.
struct Draft {
  Request request;
  std::optional<std::int64_t> count;
  std::optional<Unit> unit;
};

[[noreturn]] void usage() {
  pfmt(Severity::Error, ":1:Incorrect usage\n");
  fail_with_usage(
      kTrouble, ":401:Usage:\ttail [+/-[n][lbc][f]] [file]\n\t\t\ttail [+/-[n][l][r|f]] [file]\n");
}

void set_unit(Draft& draft, Unit unit) {
  if (draft.unit) usage();
  draft.unit = unit;
}

void count_blocks(Draft& draft) {
  set_unit(draft, Unit::Characters);
  const std::int64_t blocks = draft.count.value_or(kDefaultCount);
  // The cap keeps the product from overflowing. A count of 3 becomes 1536 characters; with none
  // given it is 5120.
  draft.count = std::min(blocks, kEverything / kBytesPerBlock) * kBytesPerBlock;
}

void reverse(Draft& draft) {
  if (draft.unit == Unit::Characters) usage();
  draft.unit = Unit::Lines;
  draft.count = draft.count.value_or(kEverything);
  // This must read from_end before it is set below: +3r becomes the last 4 lines. A count at the
  // maximum stays, as adding one would overflow.
  if (!draft.request.from_end && *draft.count < kEverything) ++*draft.count;
  draft.request.from_end = true;
  draft.request.reverse = true;
}

void follow(Draft& draft, const char* file) {
  draft.request.follow = true;
  if (file == nullptr) return;
  struct stat status {};
  if (stat(file, &status) != 0) fail(kTrouble, ":5:Cannot access %s: %s\n", file, strerror(errno));
  if (S_ISDIR(status.st_mode)) fail(kTrouble, ":331:<%s> is a directory\n", file);
}

}  // namespace

Request parse_request(std::string_view word, const char* file) {
  Draft draft{.request = {.from_end = word.starts_with('-')}};
  word.remove_prefix(1);
  if (!word.empty() && is_digit(word.front())) draft.count = take_digits(word);
  for (const char letter : word) {
    switch (letter) {
      case 'b': count_blocks(draft); break;
      case 'c': set_unit(draft, Unit::Characters); break;
      case 'l': set_unit(draft, Unit::Lines); break;
      case 'r': reverse(draft); break;
      case 'f': follow(draft, file); break;
      default: usage();
    }
  }

  Request request = draft.request;
  // So +3 skips 2 lines, +0 skips none and a bare + skips 10, since an empty count does not
  // compare greater than 0.
  request.count = draft.count.value_or(kDefaultCount);
  // A count from the start names the first unit to print; the default is a number to skip.
  if (!request.from_end && draft.count > 0) --request.count;
  request.unit = draft.unit.value_or(Unit::Lines);
  // Done after all the letters, so r wins over f wherever each stands.
  if (request.reverse) request.follow = false;
  return request;
}

}  // namespace velmora::tail
