/*
 * Expands printf-style formats, taking the values through an ArgumentSource. format_args copies
 * literal text and cuts out one specification at a time, with the numbers for its '*' already
 * written in; convert parses that and passes it to a text or a number routine. Only numbers reach
 * snprintf, by a format rebuilt from the parsed parts. number_text takes the same path for a
 * number that is neither a 32-bit integer nor shown in the default format. The output limit is
 * tested between pieces, so a single piece may overshoot it.
 */
#include "awk/data/format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>

#include "awk/data/numbers.h"
#include "awk/fatal.h"
#include "platform/number.h"
#include "platform/text.h"

namespace velmora::awk {
namespace {

constexpr std::size_t kMaxSpecification = 3071;
constexpr std::string_view kModifiers = "lhL";
constexpr std::string_view kNumberLetters = "eEfgGdioxXu";
constexpr int kNoPrecision = -1;

struct Conversion {
  std::string_view flags;
  int width = 0;
  int precision = kNoPrecision;
  bool is_short = false;
  char letter = 0;

  bool is_plain() const { return flags.empty() && width == 0 && precision == kNoPrecision; }
};

template <typename... Arguments>
void append_chars(std::string& out, Arguments... number_and_style) {
  // 32 bytes suffice for the longest results asked for: 20 characters for a 64-bit integer, 13 for
  // a double of six digits.
  char digits[32];
  out.append(digits, std::to_chars(digits, std::end(digits), number_and_style...).ptr);
}

// Takes a specification from its '%' through its letter, with a number in place of each '*'.
std::string take_specification(std::string_view& rest, std::string_view format,
                               ArgumentSource& arguments) {
  std::string specification;
  for (bool complete = false; !complete && !rest.empty(); rest.remove_prefix(1)) {
    const char c = rest.front();
    if (c == '*') {
      // A negative number leaves its minus sign in the text: -5 for the width in `%*d` gives
      // `%-5d`, which parses as the flag '-' and width 5.
      append_chars(specification, to_integer(arguments.number()));
    } else {
      specification += c;
    }
    if (specification.size() > kMaxSpecification) {
      fatal(":60:Format item %.20s... too long", format);
    }
    // A letter as the locale defines it, so in some a byte above 127 ends the conversion too.
    complete = std::isalpha(static_cast<unsigned char>(c)) != 0 && !is_one_of(c, kModifiers);
  }
  return specification;
}

// Any size from the limit on gives the same result: too much output, or the value in full.
int take_size(std::string_view& text) {
  return static_cast<int>(std::min<std::int64_t>(take_digits(text), kFormatLimit));
}

// Nothing unless the text is flags, width, precision, modifiers and a letter, in order.
std::optional<Conversion> parse_conversion(std::string_view text) {
  Conversion conversion{.letter = text.back()};
  text.remove_prefix(1);
  conversion.flags = take_all_of(text, "-+ #0");
  conversion.width = take_size(text);
  // Such a precision can come from a '*' given a negative number. It counts as none, and its
  // digits are dropped so that parsing goes on behind them.
  if (take_prefix(text, ".-")) {
    take_size(text);
  } else if (take_prefix(text, '.')) {
    conversion.precision = take_size(text);
  }
  // Only modifiers may stand before the letter. In `%5!d` the '!' is found at index 0 of the
  // remaining `!d`, not at index 1, so the whole is refused.
  if (text.find_first_not_of(kModifiers) != text.size() - 1) return std::nullopt;
  // Exactly one 'h'; `hh` does not count. Of the number conversions, only the unsigned ones heed
  // it.
  conversion.is_short = text.size() == 2 && text.front() == 'h';
  return conversion;
}

// Pads with spaces, even if the flags ask for zeros. With width 5, `ab` gets three spaces in
// front, or behind if there is a '-'.
void append_text(std::string& out, const Conversion& conversion, std::string_view text) {
  const auto width = static_cast<std::size_t>(conversion.width);
  const std::size_t padding = width > text.size() ? width - text.size() : 0;
  const bool left = is_one_of('-', conversion.flags);
  if (!left) out.append(padding, ' ');
  if (text.starts_with('\0')) return;  // the NUL of %c ends the conversion
  out += text.substr(0, kFormatLimit);
  if (left) out.append(padding, ' ');
}

// Not inline: its buffer must not lie in the frames of a recursion that runs through the arguments.
[[gnu::noinline]] void append_printed(std::string& out, const Conversion& conversion,
                                      std::string_view modifier, auto number) {
  // Width and precision go in as arguments; snprintf takes the negative kNoPrecision as no
  // precision at all.
  const std::string format =
      std::string("%").append(conversion.flags).append("*.*").append(modifier) + conversion.letter;
  char printed[kFormatLimit + 1];
  const int length = std::snprintf(printed, sizeof printed, format.c_str(), conversion.width,
                                   conversion.precision, number);
  if (length < 0) throw std::bad_alloc();
  // snprintf returns the length it would have needed, which may exceed the buffer. The cut output
  // still reaches kFormatLimit, so format_args reports failure.
  out.append(printed, std::min<std::size_t>(length, kFormatLimit));
}

// A negative number that fits the system's word of 32 bits shows as that word.
unsigned long long to_unsigned(double number, bool is_short) {
  // Converting a double outside the integer's range is undefined, hence the limit here, and
  // to_integer for negatives and NaN.
  if (number >= 0x1p64) return std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t bits = number >= 0 ? static_cast<std::uint64_t>(number) : to_integer(number);
  if (is_short) return static_cast<std::uint16_t>(bits);
  // -1 becomes 4294967295, but -3000000000 does not fit in 32 bits and becomes
  // 18446744070709551616.
  const bool in_a_word = number < 0 && to_integer(number) >= std::numeric_limits<int>::min();
  return in_a_word ? static_cast<std::uint32_t>(bits) : bits;
}

void append_number(std::string& out, const Conversion& conversion, double number) {
  if (is_one_of(conversion.letter, "oxXu")) {
    append_printed(out, conversion, "ll", to_unsigned(number, conversion.is_short));
  } else if (!is_one_of(conversion.letter, "di")) {
    append_printed(out, conversion, "", number);
  } else if (conversion.is_plain()) {
    append_chars(out, to_integer(number));
  } else {
    append_printed(out, conversion, "ll", static_cast<long long>(to_integer(number)));
  }
}

void convert(std::string& out, std::string_view specification, ArgumentSource& arguments) {
  const char letter = specification.back();
  // An unknown letter is copied without taking an argument, though a '*' before it has already
  // taken one.
  if (letter != 's' && letter != 'c' && !is_one_of(letter, kNumberLetters)) {
    out += specification;
    return;
  }
  const std::optional<Conversion> conversion = parse_conversion(specification);
  if (!conversion) {
    arguments.text();  // the conversions that follow still get their own
    out += specification;
  } else if (letter == 's') {
    const std::string_view text = arguments.text();
    const bool whole = conversion->precision == kNoPrecision;
    append_text(out, *conversion, whole ? text : text.substr(0, conversion->precision));
  } else if (letter == 'c') {
    const char c = arguments.character();
    append_text(out, *conversion, {&c, 1});
  } else {
    append_number(out, *conversion, arguments.number());
  }
}

// What OFMT is applied to: one number, whatever and however often the format asks.
class OneNumber final : public ArgumentSource {
 public:
  explicit OneNumber(double number) : number_(number) {}

  double number() override { return number_; }
  // Uses the default format, which number_text handles without format_args; OFMT itself would
  // recurse without end here on a `%s`.
  std::string_view text() override { return text_ = number_text(number_, kDefaultNumberFormat); }
  char character() override { return static_cast<char>(to_integer(number_)); }

 private:
  double number_;
  std::string text_;
};

}  // namespace

bool format_args(std::string& out, std::string_view format, ArgumentSource& arguments) {
  for (std::string_view rest = format; !rest.empty() && out.size() < kFormatLimit;) {
    if (rest.starts_with("%%")) {
      out += '%';
      rest.remove_prefix(2);
    } else if (rest.starts_with('%')) {
      convert(out, take_specification(rest, format, arguments), arguments);
    } else {
      const std::string_view literal = rest.substr(0, rest.find('%'));
      out += literal;
      rest.remove_prefix(literal.size());
    }
  }
  return out.size() < kFormatLimit;
}

std::string number_text(double number, std::string_view format) {
  constexpr int kDefaultDigits = 6;
  // The narrowing wraps for large values, but then the comparison fails: 4294967296 gives 0, which
  // is not equal. Fractions and NaN fail it too.
  const auto integer = static_cast<std::int32_t>(to_integer(number));
  std::string text;
  if (integer == number) {
    // Negative zero equals 0 but keeps its sign, as `-0`.
    if (integer == 0 && std::signbit(number)) text += '-';
    append_chars(text, integer);
  } else if (format == kDefaultNumberFormat) {
    append_chars(text, number, std::chars_format::general, kDefaultDigits);
  } else if (OneNumber argument(number); !format_args(text, format, argument)) {
    fatal(kSprintfTooLong, text);
  }
  return text;
}

}  // namespace velmora::awk
