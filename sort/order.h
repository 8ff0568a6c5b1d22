// The order in which lines are to be written.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string_view>

#include "sort/options.h"

namespace velmora::sort {

struct Line {
  // A digest of the first key. Of two lines with different ranks the lower comes first, so most
  // comparisons never look at the text.
  std::uint64_t rank = 0;
  std::string_view text;  // without its newline
};

class Order {
 public:
  // Refers to the options, and takes letters and month names from the locale in force.
  explicit Order(const Options& options);

  Line make_line(std::string_view text) const;

  // -1 if `first` is to be written before `second`, 1 if after, 0 if they are equal.
  int compare(const Line& first, const Line& second) const {
    if (first.rank == second.rank) [[unlikely]] {
      return cmp(first.text, second.text);
    }
    return 2 * static_cast<int>(first.rank > second.rank) - 1;  // no branch for a coin toss
  }

  // Whether only one of several equal lines is wanted.
  bool unique() const { return options_.uflg; }

 private:
  static constexpr int kEndOfKey = -1;

  int cmp(std::string_view first, std::string_view second) const;
  int cmpa(std::string_view first, std::string_view second) const;

  // These two know nothing of -r.
  std::strong_ordering compare_keys(std::string_view first, std::string_view second,
                                    const Rules& rules) const;
  std::uint64_t rank_of_key(std::string_view key, const Rules& rules) const;

  int take_byte(std::string_view& key, const Rules& rules) const;
  int month(std::string_view key) const;

  const Options& options_;
  std::array<unsigned char, 256> fold_{};
  std::array<std::array<bool, 256>, 3> ignored_{};  // for each kind of Ignore
  std::array<std::string_view, 12> months_;
};

}  // namespace velmora::sort
