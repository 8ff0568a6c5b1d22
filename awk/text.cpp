/*
 * Decodes a backslash escape, removing the characters it uses from the front of the caller's view.
 */
#include "awk/text.h"

#include "platform/text.h"

namespace velmora::awk {

unsigned take_escape(std::string_view& text) {
  constexpr int kMaxDigits = 3;
  if (text.empty()) return '\\';
  const char first = text.front();
  text.remove_prefix(1);
  switch (first) {
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
  }
  if (!is_digit(first)) return static_cast<unsigned char>(first);

  // The base is 8, yet 8 and 9 count as digits.
  unsigned value = first - '0';
  // `101` goes through 1 and 8 to 65, and `999` gives 657. A fourth digit stays in the text.
  for (int count = 1; count < kMaxDigits && !text.empty() && is_digit(text.front()); ++count) {
    value = value * 8 + (text.front() - '0');
    text.remove_prefix(1);
  }
  return value;
}

}  // namespace velmora::awk
