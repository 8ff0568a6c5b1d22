/*
 * Parses the strings of tr into ranges of character codes, and can turn such a list into its
 * complement. parse_string wraps the operand in a StringReader, which undoes the escapes up front,
 * and then takes one element at a time: a single character, a [c*n] or an [x-y]. The element
 * parsers share the reader's position and append to one list, which is thrown away as soon as one
 * of them returns false.
 */
#include "filters/tr/operand.h"

#include <algorithm>
#include <string>

#include "platform/number.h"
#include "platform/text.h"

namespace velmora::tr {
namespace {

constexpr std::uint64_t kDefaultByteRepeat = 1000;
constexpr std::uint64_t kDefaultMultibyteRepeat = 10000;
constexpr std::size_t kMaxMultibyteRanges = 256;

// More than any string can pair with, yet the repeats of a whole string add up without wrapping.
constexpr std::uint64_t kMaxRepeat = std::uint64_t{1} << 40;

// Needs unsigned codes: anything below '0', such as the 0 at the end, wraps to a large value and
// is no digit.
bool is_digit_of(int base, Code code) { return code - '0' < static_cast<Code>(base); }

// Takes what follows a backslash.
char take_escape(std::string_view& text) {
  if (text.empty()) return '\0';
  if (const std::optional<char> byte = take_octal(text)) return *byte;
  return take_bytes(text, 1).front();
}

// Hands out the characters of an operand with its escapes undone, and 0 at its end.
class StringReader {
 public:
  StringReader(std::string_view operand, const Alphabet& alphabet) : alphabet_(alphabet) {
    while (!operand.empty()) {
      const char first = operand.front();
      operand.remove_prefix(1);
      const char byte = first == '\\' ? take_escape(operand) : first;
      // A zero byte, from \0 or a lone backslash at the end, ends the string here, since next()
      // uses 0 as its end mark.
      if (byte == '\0') break;
      bytes_ += byte;
      opens_form_.push_back(first == '[');
    }
  }

  bool at_end() const { return position_ == bytes_.size(); }
  bool at_form() const { return opens_form_[position_]; }

  Code next() {
    if (at_end()) return 0;
    const Decoded character = alphabet_.decode(std::string_view(bytes_).substr(position_));
    position_ += character.length;
    return character.code;
  }

 private:
  const Alphabet& alphabet_;
  std::string bytes_;
  std::vector<bool> opens_form_;  // for each byte: is it a '[' that was not escaped?
  std::size_t position_ = 0;
};

// The rest of [c*n], after the star.
bool parse_repetition(StringReader& reader, Code code, std::uint64_t default_repeat,
                      Ranges& ranges) {
  Code next = reader.next();
  const int base = next == '0' ? kOctal : kDecimal;
  std::uint64_t repeat = 0;
  for (; is_digit_of(base, next); next = reader.next()) {
    // Capped at each step, so a long row of digits cannot wrap. In [a*010] the leading 0 picks
    // octal and the result is 8; [a*] and [a*0] leave 0, which selects the default.
    repeat = std::min(repeat * base + (next - '0'), kMaxRepeat);
  }
  ranges.push_back({.start = code, .repeat = repeat == 0 ? default_repeat : repeat});
  return next == ']';
}

// The rest of [x-y], after the hyphen.
bool parse_range(StringReader& reader, Code first, Ranges& ranges) {
  const Code last = reader.next();
  // Two ends from different code sets span no range, so each is added as a single character.
  if (!Alphabet::same_code_set(first, last)) {
    ranges.insert(ranges.end(), {{.start = first}, {.start = last}});
  } else if (first <= last) {
    ranges.push_back({.start = first, .length = last - first});
  } else {
    return false;
  }
  return reader.next() == ']';
}

bool parse_element(StringReader& reader, std::uint64_t default_repeat, Ranges& ranges) {
  if (!reader.at_form()) {
    ranges.push_back({.start = reader.next()});
    return true;
  }
  reader.next();
  const Code first = reader.next();
  switch (reader.next()) {
    case '*': return parse_repetition(reader, first, default_repeat, ranges);
    case '-': return parse_range(reader, first, ranges);
    default: return false;
  }
}

}  // namespace

std::optional<Ranges> parse_string(std::string_view operand, const Alphabet& alphabet) {
  const std::uint64_t repeat = alphabet.multibyte() ? kDefaultMultibyteRepeat : kDefaultByteRepeat;
  Ranges ranges;
  for (StringReader reader(operand, alphabet); !reader.at_end();) {
    if (!parse_element(reader, repeat, ranges)) return std::nullopt;
  }
  if (alphabet.multibyte() && ranges.size() > kMaxMultibyteRanges) return std::nullopt;
  return ranges;
}

Ranges complement(Ranges named, const Alphabet& alphabet) {
  std::ranges::sort(named, {}, &Range::start);
  Ranges gaps;
  for (const Range& set : alphabet.characters()) {
    const Code end = set.start + set.length + 1;
    Code next = set.start;
    const auto add_gap_before = [&](Code limit) {
      if (next < limit) gaps.push_back({.start = next, .length = limit - next - 1});
    };
    // next is the first code not yet covered. In a set a-z with b-d and c named, b-d adds the gap
    // a and moves next to e, c changes nothing because of the max, and the end adds e-z.
    for (const Range& range : named) {
      add_gap_before(std::min(range.start, end));
      next = std::max(next, range.start + range.length + 1);
    }
    add_gap_before(end);
  }
  return gaps;
}

}  // namespace velmora::tr
