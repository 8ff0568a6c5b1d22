/*
 * Reads a format specification out of a file's first line and uses its tab stops and size to lay
 * out lines in columns. fspec hands what follows a 't' to targ, which takes a standard set, a
 * regular step or an explicit list. expnd then walks through the stops once per line while it
 * copies the text. A stop of 0 ends the list, which lets the fixed-size standard sets be copied
 * whole.
 */
#include "ed/line_format.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "platform/number.h"
#include "platform/text.h"

namespace velmora::ed {
namespace {

constexpr std::size_t kMaxStops = 20;
constexpr std::size_t kMaxColumns = 510;

using Stops = std::vector<std::uint8_t>;

struct TabSet {
  std::string_view name;
  std::array<std::uint8_t, kMaxStops> stops;
};

constexpr TabSet stdtabs[] = {
    {"a", {1, 10, 16, 36, 72}},
    {"a2", {1, 10, 16, 40, 72}},
    {"c", {1, 8, 12, 16, 20, 55}},
    {"c2", {1, 6, 10, 14, 49}},
    {"c3", {1, 6, 10, 14, 18, 22, 26, 30, 34, 38, 42, 46, 50, 54, 58, 62, 67}},
    {"f", {1, 7, 11, 15, 19, 23}},
    {"p", {1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 45, 49, 53, 57, 61}},
    {"s", {1, 10, 55}},
    {"u", {1, 12, 20, 44}},
};

char char_at(std::string_view text, std::size_t index) {
  return index < text.size() ? text[index] : '\0';
}

// "-8": a stop every so many columns.
void tincr(std::string_view& field, Stops& stops) {
  const auto step = static_cast<std::uint8_t>(take_digits(field));
  // "-8" gives 9, 17, 25 and so on up to 161; column 1 is not among them.
  for (std::size_t i = 1; i <= kMaxStops; ++i) {
    stops.push_back(static_cast<std::uint8_t>(1 + i * step));
  }
}

// "-c3": a standard set.
bool tstd(std::string_view& field, Stops& stops) {
  // A digit after the letter belongs to the name: "c3" takes two bytes, "a" takes one.
  const std::string_view name = take_bytes(field, is_digit(char_at(field, 1)) ? 2 : 1);
  const TabSet* const set = std::ranges::find(stdtabs, name, &TabSet::name);
  if (set == std::end(stdtabs)) return false;
  stops.assign(set->stops.begin(), set->stops.end());
  return true;
}

// "5,10,15": the stops themselves.
bool tlist(std::string_view& field, Stops& stops) {
  std::int64_t previous = -1;
  do {
    const std::int64_t column = take_digits(field);
    // Stops must rise, because expnd only moves forward through them: "5,10,15" passes, "10,5"
    // fails. A 21st stop fails too.
    if (column <= previous || stops.size() == kMaxStops) return false;
    stops.push_back(static_cast<std::uint8_t>(column));
    previous = column;
  } while (take_prefix(field, ','));
  return true;
}

// Takes what follows a 't'; false if it names no stops.
bool targ(std::string_view& field, Stops& stops) {
  stops.clear();
  if (is_digit(char_at(field, 0))) return tlist(field, stops);
  // The dash belongs to the field even when nothing that it can introduce follows it.
  if (!take_prefix(field, '-')) return false;
  if (is_letter(char_at(field, 0))) return tstd(field, stops);
  if (!is_digit(char_at(field, 0))) return false;
  tincr(field, stops);
  return true;
}

bool terminal_expands_tabs() {
  termios modes{};
  // tcgetattr fails if standard output is not a terminal, and that counts as not expanding.
  return tcgetattr(STDOUT_FILENO, &modes) == 0 && (modes.c_oflag & TABDLY) == TAB3;
}

}  // namespace

bool fspec(std::string_view text, FormatSpec& spec) {
  constexpr std::string_view kOpening = "<:";
  spec = {};
  // A newline or null byte that is not found gives npos, and the text is then kept to its end.
  text = text.substr(0, std::min(text.find('\n'), text.find('\0')));
  const std::size_t start = text.find(kOpening);
  // Having no specification is not an error; spec stays empty and out of effect.
  if (start == std::string_view::npos) return true;
  text.remove_prefix(start + kOpening.size());
  spec.in_effect = terminal_expands_tabs();

  bool good_tabs = true;  // matters only in a specification that is closed
  while (!text.empty()) {
    const char letter = text.front();
    text.remove_prefix(1);
    switch (letter) {
      case ' ':
      case 'd':
      case 'e': break;
      case 'm': take_digits(text); break;
      case 's': spec.size = static_cast<std::uint8_t>(take_digits(text)); break;
      case 't': good_tabs = targ(text, spec.stops); break;
      case ':': return text.starts_with('>') && good_tabs;
      default: return false;
    }
  }
  return true;
}

void expnd(std::string_view line, const FormatSpec& spec, Expansion& into) {
  std::string& text = into.text;
  text.clear();
  into.out_of_stops = false;
  auto stop = spec.stops.begin();
  const auto last_stop = std::ranges::find(spec.stops, 0);
  for (; !line.empty() && text.size() < kMaxColumns; line.remove_prefix(1)) {
    if (line.front() != '\t') {
      text += line.front();
      continue;
    }
    while (stop != last_stop && *stop <= text.size() + 1) ++stop;
    if (stop == last_stop) into.out_of_stops = true;
    // Columns count from 1, so a stop at 10 pads the text to 9 bytes and the next byte lands in
    // column 10. Past the last stop a tab becomes a single space.
    text.resize(stop == last_stop ? text.size() + 1 : *stop - 1U, ' ');
  }
  // Input left over means that the loop stopped at kMaxColumns, which is too long even if the
  // specification gives no size.
  into.too_long = !line.empty() || (spec.size != 0 && text.size() > spec.size);
}

}  // namespace velmora::ed
