/*
 * Each command here works out its lines, reads the rest of its command line and, if it changes
 * text, saves the undo state before it touches the buffer. Typed text for a, c and i goes through
 * one reader, which adds lines after the current one. The range commands share a common opening,
 * and m and t read a destination as well.
 */
#include "ed/edit.h"

#include "ed/address.h"

namespace velmora::ed {
namespace {

constexpr std::size_t kMaxTypedLength = 509;
constexpr std::size_t kMaxJoinedLength = 510;

// Reads a line of text; false at the end of the text.
bool gettty(Input& input, std::string& line) {
  // The length is tested before a byte is added, so 509 bytes pass and the next one is an error. A
  // lone "." ends the text, which is why "\." is the way to enter a line holding just a dot.
  line.clear();
  for (int c = 0; (c = input.getchr()) != '\n';) {
    if (c == kEndOfInput) return false;
    if (line.size() == kMaxTypedLength) error(Error::LineTooLong);
    line += static_cast<char>(c);
  }
  if (line == ".") return false;
  if (line == "\\.") line = ".";
  return true;
}

// Each line goes after `dot`, so the text keeps its order only because appending moves `dot` on to
// the new line.
void read_text(Editor& editor, Line after) {
  Buffer& buffer = editor.buffer;
  buffer.dot = after;
  for (std::string line; gettty(editor.input, line);) buffer.append(buffer.dot, line);
}

// Reads the end of a command that changes the lines of a range.
Range begin_change(Editor& editor, Range range) {
  // Saving comes last, so that an error in the command line or the range leaves the earlier undo
  // state alone.
  newline(editor);
  nonzero(editor, range);
  editor.save();
  return range;
}

struct Transfer {
  Range range;
  Line destination;
};

// Reads the rest of an m or a t.
Transfer begin_transfer(Editor& editor) {
  // Only the range goes through `nonzero`; a destination of 0 is let through, to mean before the
  // first line.
  const Range range = nonzero(editor, setdot(editor));
  const std::optional<Line> destination = address(editor);
  if (!destination) error(Error::BadDestination);
  return {begin_change(editor, range), *destination};
}

}  // namespace

void append_text(Editor& editor) {
  const Line line = setdot(editor).last;
  newline(editor);
  editor.save();
  read_text(editor, line);
}

void change_lines(Editor& editor) {
  const Range range = begin_change(editor, setdot(editor));
  editor.buffer.rdelete(range);
  read_text(editor, range.first - 1);
}

void delete_lines(Editor& editor) { editor.buffer.rdelete(begin_change(editor, setdot(editor))); }

void insert_text(Editor& editor) {
  const Line line = begin_change(editor, nonzero(editor, setdot(editor))).last;
  read_text(editor, line - 1);
  if (editor.buffer.dot < line) editor.buffer.dot = line;
}

void join(Editor& editor) {
  Buffer& buffer = editor.buffer;
  // Without addresses the range is the current line and the next. A single address gives one line,
  // and nothing is joined.
  if (!editor.current.range) editor.current.range = {buffer.dot, buffer.dot + 1};
  const Range range = begin_change(editor, setdot(editor));
  if (range.count() == 1) return;

  // The whole text is built first, so a result over 510 bytes is refused with the lines still
  // intact.
  std::string joined;
  for (Line line = range.first; line <= range.last; ++line) {
    joined += buffer.getline(line);
    if (joined.size() > kMaxJoinedLength) error(Error::LineTooLong);
  }
  buffer.replace(range.first, joined, Buffer::Marks::Lost);
  buffer.rdelete({range.first + 1, range.last});
  buffer.dot = range.first;
}

void mark_line(Editor& editor) {
  const char letter = read_mark(editor.input);
  newline(editor);
  editor.buffer.set_mark(letter, nonzero(editor, setdot(editor)).last);
}

void move_lines(Editor& editor) {
  const auto [range, destination] = begin_transfer(editor);
  // For 2,5m the destinations 2 to 4 are refused, but 1 and 5 are accepted.
  if (destination >= range.first && destination < range.last) error(Error::BadDestination);
  editor.buffer.move(range, destination);
}

void copy_lines(Editor& editor) {
  const auto [range, destination] = begin_transfer(editor);
  // Set before the loop, since a signal may end it with only some lines copied.
  if (!editor.globflg) editor.unfinished = true;
  for (Line copied = 0; copied < range.count(); ++copied) {
    check_signals();
    const Line line = range.first + copied;
    const Line source = line > destination ? line + copied : line;
    editor.buffer.append(destination + copied, editor.buffer.getline(source));
  }
}

void undo(Editor& editor) {
  setdot(editor);
  newline(editor);
  if (!editor.buffer.undo()) error(Error::NothingToUndo);
}

}  // namespace velmora::ed
