// The input is a byte that chooses the locale, a pattern, a newline and a text.
#include <string>
#include <string_view>

#include "platform/charset.h"
#include "platform/gmatch.h"
#include "platform/text.h"
#include "tests/support/fuzz.h"

namespace velmora::test {
namespace {

constexpr std::size_t kMaxInput = 200;

void fuzz(std::string_view input) {
  const LocaleScope locale = take_locale(input);
  const std::string pattern(take_until(input, '\n'));
  const std::string_view text = input;

  std::string quoted;
  std::string wildcards;
  bool tail_matches = gmatch("", pattern);
  for (std::string_view tail = text; !tail.empty();) {
    tail_matches = tail_matches || gmatch(tail, pattern);
    const std::string_view character = tail.substr(0, decode(tail).length);
    quoted.append("\\").append(character);
    wildcards += '?';
    tail.remove_prefix(character.size());
  }
  require(gmatch(text, quoted));
  require(gmatch(text, wildcards) && !gmatch(text, wildcards + '?'));
  // This fails if a star is ever given up too soon.
  require(gmatch(text, '*' + pattern) == tail_matches);
}

}  // namespace
}  // namespace velmora::test

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  if (size <= velmora::test::kMaxInput) velmora::test::fuzz({data, size});
  return 0;
}
