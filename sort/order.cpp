/*
 * Ranks and compares lines by the keys in the options. make_line condenses the first key into a
 * 64-bit rank, and compare in the header turns to cmp only when two ranks are equal, which need
 * not mean equal keys. So a rank must never contradict what compare_keys finds. Neither of them
 * knows of -r: make_line reverses a rank by inverting its bits, and signed_result reverses a
 * comparison by its sign.
 */
#include "sort/order.h"

#include <endian.h>
#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "platform/text.h"
#include "sort/decimal.h"
#include "sort/fields.h"

namespace velmora::sort {
namespace {

constexpr std::size_t kMonthNameLength = 3;

// The value picks a row of ignored_; the row of Nothing is never filled, so it ignores no byte.
constexpr std::size_t index(Ignore ignore) { return static_cast<std::size_t>(ignore); }

bool as_it_stands(const Rules& rules) { return !rules.fold && rules.ignore == Ignore::Nothing; }

int signed_result(std::strong_ordering order, bool reverse) {
  const int result = static_cast<int>(order > 0) - static_cast<int>(order < 0);
  return reverse ? -result : result;
}

// The first eight bytes, the first one highest, and zeros for those that are missing.
std::uint64_t rank_of_bytes(std::string_view text) {
  // The text ab gives 0x6162000000000000, so comparing two ranks as numbers compares their bytes
  // from the first on.
  std::uint64_t bytes = 0;
  if (text.size() >= sizeof bytes) {
    std::memcpy(&bytes, text.data(), sizeof bytes);  // a single load
  } else {
    std::ranges::copy(text, reinterpret_cast<char*>(&bytes));
  }
  return be64toh(bytes);
}

}  // namespace

Order::Order(const Options& options) : options_(options) {
  for (int byte = 0; byte < std::ssize(fold_); ++byte) {
    fold_[byte] = static_cast<unsigned char>(std::toupper(byte));
    ignored_[index(Ignore::NonDictionary)][byte] =
        std::isalnum(byte) == 0 && !is_blank(static_cast<char>(byte));
    ignored_[index(Ignore::NonPrinting)][byte] = std::isprint(byte) == 0;
  }
  for (nl_item item = ABMON_1; std::string_view & name : months_) {
    // The views point into the C library's storage, which a later setlocale may change, so the
    // locale has to be set before.
    name = std::string_view(nl_langinfo(item++)).substr(0, kMonthNameLength);
  }
}

Line Order::make_line(std::string_view text) const {
  const auto line = [&](std::uint64_t rank, bool reverse) {
    return Line{reverse ? ~rank : rank, text};
  };
  if (options_.keys.empty()) return line(rank_of_bytes(text), options_.reverse);
  const Key& key = options_.keys.front();
  return line(rank_of_key(key_text(text, key, options_.tabchar), key.rules), key.rules.reverse);
}

int Order::cmp(std::string_view first, std::string_view second) const {
  for (const Key& key : options_.keys) {
    const std::strong_ordering order = compare_keys(
        key_text(first, key, options_.tabchar), key_text(second, key, options_.tabchar), key.rules);
    if (order != 0) return signed_result(order, key.rules.reverse);
  }
  // Under -u lines whose keys all match are equal; otherwise the whole lines settle it, as they do
  // without keys.
  return unique() && !options_.keys.empty() ? 0 : cmpa(first, second);
}

int Order::cmpa(std::string_view first, std::string_view second) const {
  return signed_result(first <=> second, options_.reverse);
}

std::strong_ordering Order::compare_keys(std::string_view first, std::string_view second,
                                         const Rules& rules) const {
  if (rules.kind == Kind::Numeric) return Decimal(first) <=> Decimal(second);
  if (rules.kind == Kind::Month) return month(first) <=> month(second);
  if (as_it_stands(rules)) return first <=> second;
  for (;;) {
    const int left = take_byte(first, rules);
    const int right = take_byte(second, rules);
    // kEndOfKey is below every byte value, so a key that is a prefix of the other comes first.
    if (left != right || left == kEndOfKey) return left <=> right;
  }
}

std::uint64_t Order::rank_of_key(std::string_view key, const Rules& rules) const {
  if (rules.kind == Kind::Numeric) return Decimal(key).rank();
  if (rules.kind == Kind::Month) return static_cast<std::uint64_t>(month(key));
  if (as_it_stands(rules)) return rank_of_bytes(key);
  std::uint64_t rank = 0;
  for (std::size_t i = 0; i < sizeof rank; ++i) {
    // The end counts as 0 here, since -1 would set every bit. Under d, a-b gets the same rank as
    // ab.
    rank = rank << CHAR_BIT | static_cast<std::uint64_t>(std::max(take_byte(key, rules), 0));
  }
  return rank;
}

// The next byte of a text key that counts, as it counts.
int Order::take_byte(std::string_view& key, const Rules& rules) const {
  while (!key.empty()) {
    // A negative char could not serve as an index into the tables.
    const auto byte = static_cast<unsigned char>(key.front());
    key.remove_prefix(1);
    if (!ignored_[index(rules.ignore)][byte]) return rules.fold ? fold_[byte] : byte;
  }
  return kEndOfKey;
}

// 1 to 12 for the month that the key begins with; 0 for none.
int Order::month(std::string_view key) const {
  const auto folded = [&](unsigned char byte) { return fold_[byte]; };
  for (int number = 1; const std::string_view name : months_) {
    // A key shorter than the name cannot match. With English names march gives 3.
    if (std::ranges::equal(key.substr(0, name.size()), name, {}, folded, folded)) return number;
    ++number;
  }
  return 0;
}

}  // namespace velmora::sort
