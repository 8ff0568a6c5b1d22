/*
 * Keeps the line pointers in one vector with a movable gap: insert fills the gap from its front,
 * and erase widens it over the entries behind it.
 */
#include "ed/line_array.h"

#include <algorithm>

namespace velmora::ed {

void LineArray::reserve(Line count) {
  constexpr Line kLeastGrowth = 512;
  if (gap_size_ >= count) return;
  // Growing by at least the present size keeps repeated inserts cheap: 2000 lines without a gap
  // get 2000 free places.
  const Line growth = std::max({count, size(), kLeastGrowth});
  entries_.insert(entries_.begin() + gap_after_, static_cast<std::size_t>(growth), 0);
  gap_size_ += growth;
}

void LineArray::insert(Line after, LinePointer pointer) {
  reserve(1);
  move_gap(after);
  --gap_size_;
  (*this)[++gap_after_] = pointer;
}

void LineArray::erase(Line after, Line count) {
  move_gap(after);
  gap_size_ += count;
}

void LineArray::move_gap(Line after) {
  const auto gap = entries_.begin() + gap_after_;
  const auto place = entries_.begin() + after;
  gap_after_ = after;
  if (gap_size_ == 0) return;
  if (place < gap) {
    // The two ranges may overlap, so entries that move up are copied from the back.
    std::copy_backward(place, gap, gap + gap_size_);
  } else {
    std::copy(gap + gap_size_, place + gap_size_, gap);
  }
}

}  // namespace velmora::ed
