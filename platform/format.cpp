/*
 * Expands a printf-like format against typed arguments. append_formatted copies the plain text,
 * lets take_conversion parse what follows each '%', and visits the argument so that its type picks
 * an append_value. Each of these refuses letters that do not suit its type, and a refusal cuts the
 * output back to its former length. Numbers go to snprintf; texts and single characters are padded
 * here.
 */
#include "platform/format.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/text.h"

namespace velmora {
namespace {

// No text needs a wider field, and a catalog must not be able to ask for gigabytes.
constexpr std::size_t kMaxField = 4096;

struct Conversion {
  std::size_t place = 0;  // of the argument, from 1; 0 for the next in turn
  std::string_view flags;
  std::size_t width = 0;
  std::optional<std::size_t> precision;
  char letter = 0;
};

// Clamping at each digit keeps the product from overflowing while the whole run is still consumed:
// "99999" goes 9, 99, 999, 4096, 4096. Without digits the result is 0.
std::size_t take_number(std::string_view& text) {
  std::size_t number = 0;
  for (const char digit : take_digit_run(text)) {
    number = std::min(number * 10 + static_cast<std::size_t>(digit - '0'), kMaxField);
  }
  return number;
}

// Takes what follows a '%'. The letter is 0 when the format ends too soon.
Conversion take_conversion(std::string_view& format) {
  Conversion conversion;
  // Leading digits are a place only if a '$' follows, so they are read from a copy. "%2$s" sets
  // place 2; for "%10d" the format is left alone and 10 is read again as the width.
  std::string_view ahead = format;
  if (const std::size_t place = take_number(ahead); place != 0 && ahead.starts_with('$')) {
    conversion.place = place;
    format = ahead.substr(1);
  }
  conversion.flags = take_all_of(format, "-+ #0");
  conversion.width = take_number(format);
  // A point without digits means precision 0, which differs from no precision at all.
  if (take_prefix(format, '.')) conversion.precision = take_number(format);
  take_all_of(format, "hlz");
  if (!format.empty()) {
    conversion.letter = format.front();
    format.remove_prefix(1);
  }
  return conversion;
}

void append_padded(std::string& out, const Conversion& conversion, std::string_view text) {
  // Taking the minimum first keeps the unsigned subtraction from wrapping: width 3 with 5 bytes of
  // text gives 3 - 3 = 0. Widths count bytes, not characters.
  const std::size_t padding = conversion.width - std::min(conversion.width, text.size());
  const bool left = is_one_of('-', conversion.flags);
  out.append(left ? 0 : padding, ' ').append(text).append(left ? padding : 0, ' ');
}

// The C library sees only a format that was put together here, from parts that were checked.
template <typename Number>
void append_number(std::string& out, const Conversion& conversion, std::string_view modifier,
                   Number number) {
  constexpr std::size_t kLongestNumber = 320;  // a double with all of its digits before the point
  std::string format = "%";
  // Width and precision are passed as arguments through the stars. Flag "-", modifier "ll" and
  // letter "x" give "%-*.*llx".
  format.append(conversion.flags).append("*.*").append(modifier).push_back(conversion.letter);

  const std::size_t start = out.size();
  const std::size_t room = conversion.width + conversion.precision.value_or(0) + kLongestNumber;
  // C treats a negative precision given through a star as if it were left out.
  const int precision = conversion.precision ? static_cast<int>(*conversion.precision) : -1;
  // snprintf writes straight into the string, its closing NUL included, and the second resize
  // trims what was not used.
  out.resize(start + room);
  const int length = std::snprintf(&out[start], room, format.c_str(),
                                   static_cast<int>(conversion.width), precision, number);
  out.resize(start + static_cast<std::size_t>(std::max(length, 0)));
}

bool append_value(std::string& out, const Conversion& conversion, std::string_view text) {
  if (conversion.letter != 's') return false;
  append_padded(out, conversion, text.substr(0, conversion.precision.value_or(text.size())));
  return true;
}

bool append_value(std::string& out, const Conversion& conversion, double number) {
  if (!is_one_of(conversion.letter, "eEfgG")) return false;
  append_number(out, conversion, "", number);
  return true;
}

// The conversion is taken by value because its letter may change below.
template <std::integral Integer>
bool append_value(std::string& out, Conversion conversion, Integer number) {
  if (conversion.letter == 'c') {
    const char byte = static_cast<char>(number);
    append_padded(out, conversion, {&byte, 1});
    return true;
  }
  if (!is_one_of(conversion.letter, "diuoxX")) return false;
  // With 'd', the largest 64-bit unsigned number would print as -1. In the other direction nothing
  // is changed: a signed -1 under 'u' prints as 18446744073709551615, whatever the width of the
  // caller's integer.
  if (std::unsigned_integral<Integer> && is_one_of(conversion.letter, "di")) {
    conversion.letter = 'u';
  }
  append_number(out, conversion, "ll", static_cast<long long>(number));
  return true;
}

}  // namespace

bool append_formatted(std::string& out, std::string_view format, FormatArguments arguments) {
  const std::size_t start = out.size();
  std::size_t next = 0;
  for (std::size_t percent = 0; (percent = format.find('%')) != std::string_view::npos;) {
    out += format.substr(0, percent);
    format.remove_prefix(percent + 1);
    const Conversion conversion = take_conversion(format);
    // Handled before an argument is chosen, so "%%" uses none up.
    if (conversion.letter == '%') {
      out += '%';
      continue;
    }
    // Only conversions without a place advance `next`: "%2$s %s" takes index 1, then index 0.
    const std::size_t index = conversion.place != 0 ? conversion.place - 1 : next++;
    const auto append = [&](auto value) { return append_value(out, conversion, value); };
    if (index >= arguments.size() || !std::visit(append, arguments[index].value())) {
      out.resize(start);
      return false;
    }
  }
  out += format;
  return true;
}

std::string vformatted(std::string_view format, FormatArguments arguments) {
  std::string text;
  // append_formatted shortens its own copy of the view, so `format` is still whole here.
  if (!append_formatted(text, format, arguments)) text = format;
  return text;
}

}  // namespace velmora
