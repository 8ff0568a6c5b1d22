// The pointers of the buffer's lines, in order.
//
// The free room is a gap that stays where the last change was made. A change costs only its
// distance from the one before, so a command that works its way through the buffer is linear.
#pragma once

#include <cstdint>
#include <vector>

#include "ed/temp_file.h"

namespace velmora::ed {

// A line number, from 1; 0 stands before the first line.
using Line = std::int64_t;

class LineArray {
 public:
  Line size() const { return std::ssize(entries_) - gap_size_; }

  LinePointer& operator[](Line line) { return entries_[index_of(line)]; }
  LinePointer operator[](Line line) const { return entries_[index_of(line)]; }

  // Makes sure that so many lines can be inserted without asking for memory.
  void reserve(Line count);

  void insert(Line after, LinePointer pointer);
  void erase(Line after, Line count);

 private:
  std::size_t index_of(Line line) const {
    return static_cast<std::size_t>(line <= gap_after_ ? line - 1 : line - 1 + gap_size_);
  }

  void move_gap(Line after);

  std::vector<LinePointer> entries_;
  Line gap_after_ = 0;
  Line gap_size_ = 0;
};

}  // namespace velmora::ed
