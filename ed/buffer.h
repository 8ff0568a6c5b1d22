// The buffer: its lines, the current line, the marks, the selection of a global command, and the
// state that undo goes back to. Line numbers given to it must be in range. Whatever it throws, it
// is whole afterwards.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string_view>

#include "ed/line_array.h"
#include "ed/temp_file.h"

namespace velmora::ed {

constexpr std::size_t kMaxLineLength = 511;

struct Range {
  Line first = 0;
  Line last = 0;

  Line count() const { return last - first + 1; }
};

class Buffer {
 public:
  Line dot = 0;
  bool fchange = false;  // set by every change; its users clear it

  // Empties the buffer, and drops the marks and the undo state.
  void init();

  TempFile& temp_file() { return text_; }
  Line dol() const { return lines_.size(); }

  // The view lasts until the next getline.
  std::string_view getline(Line line) { return text_.getline(pointer_of(line)); }

  // The new line becomes the current one.
  void append(Line after, std::string_view text);

  // Gives a line a new text, and makes it the current one.
  enum class Marks { Follow, Lost };
  void replace(Line line, std::string_view text, Marks marks);

  // The line after the range becomes the current one, or else the last line.
  void rdelete(Range range);

  // The last line moved becomes the current one. `after` must not be one of those before it.
  void move(Range range, Line after);

  // A mark is a lower-case letter. One that was never set is at line 0, and one whose line is gone
  // is after the last.
  void set_mark(char letter, Line line) { names_[index_of(letter)] = pointer_of(line); }
  Line marked_line(char letter) const;

  // A selected line stays so wherever it comes to lie, unless it is itself replaced or moved.
  void clear_selection();
  void select(Line line);
  std::optional<Line> take_selected();  // the first, which is then no longer selected

  // Records the state for undo, in constant time.
  void save() { saved_ = {.savdot = dot, .savnames = names_}; }

  // Exchanges the buffer with the recorded state; false if there is none.
  bool undo();

 private:
  static constexpr LinePointer kSelected = 1;

  using Names = std::array<LinePointer, 'z' - 'a' + 1>;

  // The recorded state shares its first and its last lines with the buffer. The lines between them
  // are copied as changes reach them.
  struct Difference {
    Line same_at_start = 0;
    Line same_at_end = 0;
    std::deque<LinePointer> between;
  };

  struct Saved {
    Line savdot = 0;
    Names savnames{};
    std::optional<Difference> difference;
  };

  static std::size_t index_of(char letter) { return static_cast<std::size_t>(letter - 'a'); }
  LinePointer pointer_of(Line line) const { return lines_[line] & ~kSelected; }
  std::deque<LinePointer> pointers_of(Line after, Line count) const;

  void prepare_change(Line after, Line count, Line added = 0);
  void insert(Line after, LinePointer pointer);
  void erase(Line after, Line count);

  TempFile text_;
  LineArray lines_;
  Names names_{};
  std::optional<Saved> saved_;
  Line unselected_ = 0;  // so many lines at the start are known not to be selected
};

}  // namespace velmora::ed
