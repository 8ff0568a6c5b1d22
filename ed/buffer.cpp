/*
 * Keeps the text in a temporary file and the order of the lines in an array of pointers to it, so
 * that moving or deleting lines touches pointers only. Marks hold pointers too, and thus stay with
 * a line wherever it goes. Each change first calls `prepare_change`, which gets memory and copies
 * for undo the pointers about to be affected, and only then alters the array.
 */
#include "ed/buffer.h"

#include <algorithm>
#include <new>
#include <utility>

#include "ed/errors.h"

namespace velmora::ed {

void Buffer::init() {
  text_.reset();
  lines_ = {};
  names_ = {};
  saved_.reset();
  dot = unselected_ = 0;
}

void Buffer::append(Line after, std::string_view text) {
  prepare_change(after, 0, 1);
  insert(after, text_.putline(text));
  dot = after + 1;
  fchange = true;
}

void Buffer::replace(Line line, std::string_view text, Marks marks) {
  prepare_change(line - 1, 1);
  const LinePointer old = pointer_of(line);
  lines_[line] = text_.putline(text);
  // The mark holds the old pointer, so it follows the line only if it is changed to the new one.
  if (marks == Marks::Follow) std::ranges::replace(names_, old, pointer_of(line));
  dot = line;
  fchange = true;
}

void Buffer::rdelete(Range range) {
  prepare_change(range.first - 1, range.count());
  erase(range.first - 1, range.count());
  dot = std::min(range.first, dol());
  fchange = true;
}

void Buffer::move(Range range, Line after) {
  const std::deque<LinePointer> block = pointers_of(range.first - 1, range.count());
  prepare_change(range.first - 1, range.count());
  // Both places are recorded before anything moves, so the difference for undo spans the block,
  // its destination and what lies between.
  prepare_change(after, 0);
  erase(range.first - 1, range.count());
  // Taking out lines before the destination shifts it down: 2 to 3 moved after 5 go in after 3,
  // and end as 4 and 5.
  dot = after < range.first ? after : after - range.count();
  for (const LinePointer pointer : block) insert(dot++, pointer);
  if (after != range.first - 1) fchange = true;
}

Line Buffer::marked_line(char letter) const {
  const LinePointer name = names_[index_of(letter)];
  if (name == 0) return 0;
  Line line = 1;
  while (line <= dol() && pointer_of(line) != name) ++line;
  return line;
}

void Buffer::clear_selection() {
  while (take_selected()) continue;
}

void Buffer::select(Line line) {
  // The selection is the lowest bit of the pointer itself, and so travels with it. Comparisons
  // must go through `pointer_of`, which masks it.
  lines_[line] |= kSelected;
  unselected_ = std::min(unselected_, line - 1);
}

std::optional<Line> Buffer::take_selected() {
  while (unselected_ < dol()) {
    LinePointer& entry = lines_[++unselected_];
    if ((std::exchange(entry, entry & ~kSelected) & kSelected) != 0) return unselected_;
  }
  return std::nullopt;
}

bool Buffer::undo() {
  if (!saved_) return false;
  clear_selection();
  if (saved_->difference) {
    auto& [same_at_start, same_at_end, between] = *saved_->difference;
    std::deque<LinePointer> current =
        pointers_of(same_at_start, dol() - same_at_start - same_at_end);
    erase(same_at_start, std::ssize(current));
    Line after = same_at_start;
    for (const LinePointer pointer : between) insert(after++, pointer);
    // What was replaced becomes the recorded state, so a second undo brings it back.
    between = std::move(current);
  }
  std::swap(dot, saved_->savdot);
  std::swap(names_, saved_->savnames);
  fchange = true;
  return true;
}

std::deque<LinePointer> Buffer::pointers_of(Line after, Line count) const {
  std::deque<LinePointer> pointers;
  for (Line line = after + 1; line <= after + count; ++line) pointers.push_back(pointer_of(line));
  return pointers;
}

// Gets all the memory needed to change `count` lines after `after` and to add `added` there.
void Buffer::prepare_change(Line after, Line count, Line added) try {
  lines_.reserve(added);
  if (!saved_) return;
  if (!saved_->difference) saved_->difference = Difference{after, dol() - after};
  Difference& difference = *saved_->difference;
  for (; difference.same_at_start > after; --difference.same_at_start) {
    difference.between.push_front(pointer_of(difference.same_at_start));
  }
  for (; dol() - difference.same_at_end < after + count; --difference.same_at_end) {
    difference.between.push_back(pointer_of(dol() - difference.same_at_end + 1));
  }
} catch (const std::bad_alloc&) {
  error(Error::OutOfMemory);
}

void Buffer::insert(Line after, LinePointer pointer) {
  lines_.insert(after, pointer);
  // The new line is not selected, so it lengthens the unselected stretch even when it lands just
  // after it.
  if (after <= unselected_) ++unselected_;
}

void Buffer::erase(Line after, Line count) {
  lines_.erase(after, count);
  // If the stretch ended within the erased lines, it now ends at `after`.
  if (after < unselected_) unselected_ = std::max(after, unselected_ - count);
}

}  // namespace velmora::ed
