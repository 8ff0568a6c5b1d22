#include "ed/address.h"

#include <algorithm>

#include "ed/pattern.h"
#include "platform/text.h"

namespace velmora::ed {
namespace {

// Tries every line once, going round the end of the buffer, and the current line last.
Line search(Editor& editor, char delimiter) {
  comple(editor, {&delimiter, 1});
  const Line places = editor.buffer.dol() + 1;
  const Line step = delimiter == '/' ? 1 : places - 1;
  Line line = editor.buffer.dot;
  do {
    line = (line + step) % places;
    if (execute(editor, line)) return line;
  } while (line != editor.buffer.dot);
  error(Error::NotFound);
}

// The characters that begin a term naming a line.
constexpr std::string_view kNamedLine = "$.'/?";

// The line named by the term that begins with this character.
Line named_line(Editor& editor, char c) {
  switch (c) {
    case '$': return editor.buffer.dol();
    case '.': return editor.buffer.dot;
    case '\'': return editor.buffer.marked_line(read_mark(editor.input));
    default: return search(editor, c);
  }
}

Range in_order(Range range) {
  if (range.first > range.last) error(Error::BadRange);
  return range;
}

}  // namespace

std::optional<Line> address(Editor& editor) {
  Input& input = editor.input;
  std::optional<Line> line;
  Line signs = 0;  // each counts one line, unless a number follows
  for (;;) {
    const int c = input.getchr();
    if (is_digit(static_cast<char>(c))) {
      input.push_back();
      // Signs before a number give only its direction: "5-3" is 2, and "5--3" is 2 as well. A
      // number without a sign is added, so "2 3" is 5. The clamp keeps a long row of numbers from
      // overflowing.
      const Line offset = signs < 0 ? -input.number() : input.number();
      line = std::clamp(line.value_or(0) + offset, -Input::kHugeNumber, Input::kHugeNumber);
      signs = 0;
    } else if (c == '+' || c == '-' || c == '^') {
      signs += c == '+' ? 1 : -1;
      if (!line) line = editor.buffer.dot;
    } else if (c != kEndOfInput && is_one_of(static_cast<char>(c), kNamedLine)) {
      // Neither the mark nor the expression is read after a term that it cannot follow.
      if (line) error(Error::BadNumber);
      line = named_line(editor, static_cast<char>(c));
    } else if (c != ' ' && c != '\t') {
      break;
    }
  }
  // The character that ended the address belongs to the caller: a separator or the command's
  // letter.
  input.push_back();
  if (!line) return std::nullopt;
  *line += signs;
  if (*line < 0 || *line > editor.buffer.dol()) error(Error::OutOfRange);
  return line;
}

std::optional<Range> read_range(Editor& editor) {
  Buffer& buffer = editor.buffer;
  if (editor.input.take(',')) return Range{1, buffer.dol()};
  if (editor.input.take(';')) return Range{buffer.dot, buffer.dol()};

  std::optional<Line> previous;
  while (const std::optional<Line> line = address(editor)) {
    if (editor.input.take(';')) {
      // The next address is counted from here: "3;+2" is 3 to 5.
      buffer.dot = *line;
    } else if (!editor.input.take(',')) {
      return Range{previous.value_or(*line), *line};
    }
    previous = line;
  }
  if (!previous) return std::nullopt;
  return Range{*previous, *previous};
}

char read_mark(Input& input) {
  const int letter = input.getchr();
  if (letter < 'a' || letter > 'z') error(Error::BadMark);
  return static_cast<char>(letter);
}

Range setdot(const Editor& editor) {
  const Line dot = editor.buffer.dot;
  return in_order(editor.current.range.value_or(Range{dot, dot}));
}

Range setall(const Editor& editor) {
  const Line dol = editor.buffer.dol();
  // An empty buffer gives 0 to 0, since 1 to 0 would be refused as out of order.
  return in_order(editor.current.range.value_or(Range{dol == 0 ? 0 : 1, dol}));
}

void setnoaddr(const Editor& editor) {
  if (editor.current.range) error(Error::AddressCount);
}

Range nonzero(const Editor& editor, Range range) {
  if (range.first <= 0 || range.last > editor.buffer.dol()) error(Error::OutOfRange);
  return range;
}

// Prints nothing itself: the flags are acted on by `commands` before it reads the next command.
void newline(Editor& editor) {
  int c = editor.input.getchr();
  if (c == 'p' || c == 'l' || c == 'n') {
    editor.pflag = true;
    if (c == 'l') editor.display.listf = true;
    if (c == 'n') editor.listn = true;
    c = editor.input.getchr();
  }
  if (c != '\n') error(Error::IllegalSuffix);
}

}  // namespace velmora::ed
