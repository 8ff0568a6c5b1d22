// Merges sorted sources of lines through a list of their next lines that is kept in order.
//
// Where equal lines meet, each step here decides which of them -u keeps.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <string>

#include "sort/order.h"
#include "sort/streams.h"

namespace velmora::sort {

constexpr std::size_t kMaxSources = 32;

// `advance` makes `line` the source's next one; false if there is none.
template <typename Source>
concept LineSource = requires(Source source) {
  { source.line } -> std::convertible_to<Line>;
  { source.advance() } -> std::same_as<bool>;
};

// In input that is nearly sorted a source's next line usually comes first again, which a single
// comparison can show. These keep the score of whether trying that pays.
struct Shortcut {
  std::int64_t wasfirst = 0;  // comparisons that it saves
  std::int64_t notfirst = 0;  // and wastes
};

template <LineSource Source>
class MergeList {
 public:
  MergeList(const Order& order, Shortcut& shortcut) : order_(order), shortcut_(shortcut) {}

  // Takes one of at most kMaxSources sources, whose `line` is its first.
  void add(Source& source) {
    treep_[--head_] = &source;
    insert();
  }

  // Writes all their lines.
  void write(Output& out) {
    bonus_ = cmpsave(length());
    std::string written;
    while (length() > 0) {
      const Line line = head();
      out.wline(line.text);
      if (!order_.unique()) {
        advance();
        continue;
      }
      const Line last{line.rank, written.assign(line.text)};
      do {
        advance();
      } while (length() > 0 && order_.compare(head(), last) == 0);
    }
  }

 private:
  // The steps of a binary search in a list of this length.
  static std::int64_t cmpsave(std::size_t length) {
    return length < 2 ? 0 : static_cast<std::int64_t>(std::bit_width((length + 1) / 2));
  }

  std::size_t length() const { return kMaxSources - head_; }
  const Line& head() const { return treep_[head_]->line; }

  void advance() {
    if (treep_[head_]->advance()) return insert();
    ++head_;
    bonus_ = cmpsave(length());
  }

  // Moves the head to its place.
  void insert() {
    const std::size_t second = head_ + 1;
    const bool stays = shortcut_.notfirst < shortcut_.wasfirst && length() >= 3 &&
                       order_.compare(head(), treep_[second]->line) <= 0;
    const std::size_t successor = stays ? second : find_successor();
    if (successor == second) {
      shortcut_.wasfirst += bonus_;
      return;
    }
    Source* const moved = treep_[head_];
    *std::shift_left(treep_.begin() + head_, treep_.begin() + successor, 1) = moved;
    ++shortcut_.notfirst;
  }

  // The entry before which the head belongs.
  std::size_t find_successor() const {
    const Line& line = head();
    std::size_t low = head_ + 1;
    std::size_t high = kMaxSources;
    while (low < high) {
      const std::size_t middle = (low + high) / 2;
      const int order = order_.compare(line, treep_[middle]->line);
      if (order == 0) return middle;
      low = order > 0 ? middle + 1 : low;
      high = order > 0 ? high : middle;
    }
    return low;
  }

  const Order& order_;
  Shortcut& shortcut_;
  std::array<Source*, kMaxSources> treep_{};  // the list is the part from head_ on
  std::size_t head_ = kMaxSources;
  std::int64_t bonus_ = 0;
};

}  // namespace velmora::sort
