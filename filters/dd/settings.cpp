/*
 * Turns the operands into Settings in one pass, matching each against tables of keywords whose
 * values mostly point to the member to set. A match takes the keyword off the front of the text,
 * so what remains is the operand's value. Numbers may have unit suffixes and be products, and
 * share one upper limit. Checks that involve several operands wait until all are read, so order
 * matters only among operands that set the same member.
 */
#include "filters/dd/settings.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "filters/dd/status.h"
#include "platform/text.h"

namespace velmora::dd {
namespace {

constexpr std::uint64_t kMaxSize = 214'748'364;

template <typename Value>
struct Keyword {
  std::string_view text;
  Value value;
};

constexpr Keyword<std::size_t Settings::*> kNumbers[] = {
    {"ibs=", &Settings::ibs},    {"obs=", &Settings::obs},     {"cbs=", &Settings::cbs},
    {"skip=", &Settings::skip},  {"iseek=", &Settings::iseek}, {"oseek=", &Settings::oseek},
    {"seek=", &Settings::oseek}, {"count=", &Settings::count}, {"files=", &Settings::files},
};

constexpr Keyword<const char * Settings::*> kFiles[] = {
    {"if=", &Settings::input},
    {"of=", &Settings::output},
};

constexpr Keyword<Conversion> kConversions[] = {
    {"block", Conversion::Block}, {"unblock", Conversion::Unblock}, {"ebcdic", Conversion::Ebcdic},
    {"ibm", Conversion::Ibm},     {"ascii", Conversion::Ascii},
};

constexpr Keyword<bool Settings::*> kFlags[] = {
    {"lcase", &Settings::lcase},     {"ucase", &Settings::ucase}, {"swab", &Settings::swab},
    {"noerror", &Settings::noerror}, {"sync", &Settings::sync},
};

// Suffixes multiply and may follow one another: 2kb is 2 * 1024 * 512 = 1048576.
constexpr Keyword<std::uint64_t> kSuffixes[] = {{"b", 512}, {"k", 1024}, {"w", 2}};

// Removes the keyword it finds from the front of the text, and leaves the text alone if none fits.
// The first fit wins, so a keyword that begins with another one of its table would have to stand
// ahead of it.
template <typename Value, std::size_t Count>
std::optional<Value> match_any(std::string_view& text, const Keyword<Value> (&keywords)[Count]) {
  for (const Keyword<Value>& keyword : keywords) {
    if (take_prefix(text, keyword.text)) return keyword.value;
  }
  return std::nullopt;
}

[[noreturn]] void bad_argument(std::string_view text) {
  fail(kTrouble, ":145:Bad argument: \"%s\"\n", text);
}

// Dividing first detects an overflow before it happens. A product that wrapped round could look
// small and pass the range check; the largest value cannot.
std::uint64_t saturating_product(std::uint64_t left, std::uint64_t right) {
  constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
  return right != 0 && left > kLargest / right ? kLargest : left * right;
}

// Takes digits and suffixes.
std::uint64_t take_factor(std::string_view& text) {
  // Text without digits gives 0, so "count=" means the same as "count=0".
  std::uint64_t value = 0;
  // Digits are taken only while the value is within the limit, so it ends at 2147483649 at most
  // and cannot overflow.
  for (; !text.empty() && is_digit(text.front()) && value <= kMaxSize; text.remove_prefix(1)) {
    value = value * 10 + static_cast<std::uint64_t>(text.front() - '0');
  }
  while (const auto unit = match_any(text, kSuffixes)) value = saturating_product(value, *unit);
  return value;
}

std::size_t parse_size(std::string_view value) {
  std::string_view rest = value;
  std::vector<std::uint64_t> factors;
  do {
    factors.push_back(take_factor(rest));
  } while (take_prefix(rest, "x") || take_prefix(rest, "*"));
  if (!rest.empty()) fail(kTrouble, ":157:Bad numeric argument: \"%s\"\n", value);

  // What follows an 'x' is a number in its own right, and must be in range too.
  std::uint64_t size = 1;
  // Works from the last factor to the first and checks the range after each: "2x3k" gives 3072,
  // then 6144.
  for (auto factor = factors.rbegin(); factor != factors.rend(); ++factor) {
    size = saturating_product(size, *factor);
    if (size > kMaxSize) fail(kTrouble, ":156:Argument out of range: \"%lu\"\n", size);
  }
  return size;
}

void parse_conversions(std::string_view list, Settings& settings) {
  // Each pass removes a name or a comma, or ends the command, so the loop finishes. Flags add up,
  // while of several conversions the last one stays.
  while (!list.empty()) {
    if (const auto conversion = match_any(list, kConversions)) {
      settings.conversion = *conversion;
    } else if (const auto flag = match_any(list, kFlags)) {
      settings.*(*flag) = true;
    } else if (!take_prefix(list, ",")) {
      bad_argument(list);
    }
  }
}

void parse_operand(std::string_view text, Settings& settings) {
  if (const auto number = match_any(text, kNumbers)) {
    settings.*(*number) = parse_size(text);
  } else if (const auto file = match_any(text, kFiles)) {
    // Only the front of the operand was cut off, so this still ends at the argument's own NUL. It
    // points into the argument, which must outlive the settings.
    settings.*(*file) = text.data();
  } else if (take_prefix(text, "bs=")) {
    settings.bs = parse_size(text);
  } else if (take_prefix(text, "conv=")) {
    parse_conversions(text, settings);
  } else {
    bad_argument(text);
  }
}

}  // namespace

Settings parse_operands(Arguments arguments) {
  Settings settings;
  for (const char* operand : arguments) parse_operand(operand, settings);
  // Applied after all operands, so bs wins over ibs and obs wherever it stands, and a bs of 0 is
  // caught by the next check.
  if (settings.bs) settings.ibs = settings.obs = *settings.bs;
  if (settings.ibs == 0 || settings.obs == 0) fail(kTrouble, ":146:Buffer sizes cannot be zero\n");
  if (settings.cbs != 0 && settings.conversion == Conversion::None) {
    fail(kTrouble, ":147:cbs must be zero if no block conversion requested\n");
  }
  return settings;
}

}  // namespace velmora::dd
