/*
 * Turns the text between brackets into a set that characters can be tested against, in two steps.
 * cclenter() resolves escapes and writes single-byte ranges out in full, and class_of() reads the
 * resulting string of members back into a bitset and a list of wide ranges. Both rely on
 * is_wide_range(), since a range that the first leaves as two ends and a '-' must be recognised by
 * the second.
 */
#include "awk/regex/char_class.h"

#include <algorithm>

#include "awk/fatal.h"
#include "awk/text.h"
#include "awk/trace.h"
#include "platform/charset.h"

namespace velmora::awk {
namespace {

constexpr std::size_t kMaxMembers = 255;  // in bytes

unsigned first_byte(std::string_view text) { return static_cast<unsigned char>(text.front()); }

std::string take_member(std::string_view& text) {
  if (text.front() == '\\') {
    text.remove_prefix(1);
    if (decode(text).length == 1) return {static_cast<char>(take_escape(text))};
  }
  return std::string(take_character(text));
}

bool is_wide_range(std::string_view low, std::string_view high) {
  if (low.size() == 1 || high.size() == 1 || low > high) return false;
  if (encoding() != Encoding::Euc) return true;
  return low.size() == high.size() &&
         (first_byte(low) == kSingleShift2) == (first_byte(high) == kSingleShift2);
}

// Adds only what lies strictly between the ends, as cclenter() adds the ends themselves: `a-e`
// adds b, c and d here. A reversed range adds nothing, so `e-a` leaves just e and a.
void append_between(std::string& members, std::string_view low, std::string_view high) {
  if (is_wide_range(low, high)) members += '-';
  if (low.size() > 1 || high.size() > 1) return;
  for (unsigned c = first_byte(low) + 1; c < first_byte(high); ++c) members += static_cast<char>(c);
}

void add_range(CharClass& set, std::string_view low, std::string_view high) {
  if (is_wide_range(low, high)) set.wide.push_back({decode(low).code, decode(high).code});
  if (low.size() > 1 || high.size() > 1) return;
  // The counter is wider than a byte, so the loop also ends when the high end is 255.
  for (unsigned c = first_byte(low); c <= first_byte(high); ++c) set.bytes.set(c);
}

}  // namespace

bool CharClass::class_has(std::string_view text) const {
  const Character character = decode(text);
  const auto spans = [&](Range range) {
    return range.low <= character.code && character.code <= range.high;
  };
  return negated !=
         (bytes[first_byte(text)] || (character.length > 1 && std::ranges::any_of(wide, spans)));
}

std::string cclenter(std::string_view text) {
  std::string members;
  std::string previous;
  for (std::string_view rest = text; !rest.empty();) {
    // A '-' that begins or ends the text is a plain member. The end of one range can begin the
    // next: `a-c-e` becomes abcde.
    const bool range = rest.size() > 1 && rest.front() == '-' && !before_nul(previous).empty();
    if (range) rest.remove_prefix(1);
    const std::string member = take_member(rest);
    if (range) append_between(members, previous, member);
    members += member;
    previous = member;
    if (members.size() > kMaxMembers) {
      fatal(":6:Regular expression too big: %s", gettxt(":2", "Character class too big"));
    }
  }
  members.resize(before_nul(members).size());
  trace("cclenter: in = |%s|, out = |%s|\n", text, members);
  return members;
}

CharClass class_of(std::string_view members) {
  CharClass set;
  while (!members.empty()) {
    const std::string_view low = take_character(members);
    add_range(set, low, low);
    if (members.size() < 2 || members.front() != '-') continue;
    const std::string_view high = members.substr(1, decode(members.substr(1)).length);
    // After a single-byte range the '-' stays and the next round adds it too: the members `a-c`,
    // from an escaped '-', give a, b, c and '-'.
    add_range(set, low, high);
    if (is_wide_range(low, high)) members.remove_prefix(1);  // this '-' is no member
  }
  return set;
}

}  // namespace velmora::awk
