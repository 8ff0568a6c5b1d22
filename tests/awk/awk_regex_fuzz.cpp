// Compiles a first line as a pattern, and checks that the three matchers agree on the rest. The
// first byte picks the locale.

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "awk/fatal.h"
#include "awk/regex/dfa.h"
#include "awk/text.h"
#include "platform/charset.h"

namespace {

using namespace velmora::awk;

void check(std::string_view pattern, std::string_view subject) {
  const auto anchored = makedfa(pattern, Anchor::Start);
  const std::optional<Match> any = anchored->pmatch(subject);
  const std::optional<Match> filled = anchored->nematch(subject);
  // The unanchored matcher tells only whether there is a match, so that is all it can be compared
  // on.
  if (makedfa(pattern, Anchor::Anywhere)->re_match(subject) != any.has_value()) std::abort();
  if (any && any->end() > subject.size()) std::abort();
  // nematch looks for a match that is not empty, so it may start later than pmatch's but never
  // earlier.
  if (filled && (!any || filled->length == 0 || filled->start < any->start)) std::abort();
  if (any && any->length > 0 && (!filled || filled->end() != any->end())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  velmora::set_locale(LC_CTYPE, data[0] % 2 == 0 ? "C" : "C.UTF-8");
  const std::string_view text = before_nul({reinterpret_cast<const char*>(data) + 1, size - 1});
  const std::string_view pattern = text.substr(0, text.find('\n'));
  try {
    // Without a newline the whole text is the pattern. For "ab" the start would be 3, past the
    // end, where substr throws; min makes it 2, an empty subject.
    check(pattern, text.substr(std::min(pattern.size() + 1, text.size())));
  } catch (const Fatal&) {
  }
  return 0;
}
