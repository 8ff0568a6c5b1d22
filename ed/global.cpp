#include "ed/global.h"

#include "ed/address.h"
#include "ed/commands.h"
#include "ed/pattern.h"

namespace velmora::ed {
namespace {

constexpr std::size_t kMaxListLength = 253;

// Reads a global command up to the end of its expression, and gives its range.
Range begin_global(Editor& editor) {
  if (editor.globflg) error(Error::NestedGlobal);
  const Range range = nonzero(editor, setall(editor));
  const std::string delimiter = read_character(editor.input);
  if (delimiter.empty() || delimiter == "\n") error(Error::IncompleteGlobal);
  editor.save();
  comple(editor, delimiter);
  return range;
}

void select_lines(Editor& editor, Range range, bool matching) {
  editor.buffer.clear_selection();
  for (Line line = range.first; line <= range.last; ++line) {
    if (execute(editor, line) == matching) editor.buffer.select(line);
  }
}

// Reads commands up to a newline that has no backslash before it.
std::string read_list(Input& input) {
  std::string list;
  for (int c = 0; (c = input.getchr()) != '\n';) {
    if (c == '\\' && (c = input.getchr()) != '\n') list += '\\';
    if (c == kEndOfInput) error(Error::IncompleteGlobal);
    list += static_cast<char>(c);
    if (list.size() > kMaxListLength) error(Error::GlobalTooLong);
  }
  return list.empty() ? "p\n" : list + '\n';
}

void run_list(Editor& editor, std::string_view list) {
  const Input::List source(editor.input, list);
  editor.globflg = true;
  commands(editor);
  editor.globflg = false;
}

// Reads what is to be done with one line of a G; false if nothing. `list` is the last list given.
bool ask_for_list(Input& input, std::string& list) {
  switch (input.getchr()) {
    case kEndOfInput: error(Error::CommandExpected);
    case 'a':
    case 'c':
    case 'i': error(Error::TextCommandInG);
    case '\n': return false;
    case '&':
      if (input.getchr() != '\n') error(Error::EndOfLineExpected);
      if (list.empty()) error(Error::NoRememberedCommand);
      return true;
    default:
      input.push_back();
      list = read_list(input);
      return true;
  }
}

}  // namespace

void global(Editor& editor) {
  const Range range = begin_global(editor);
  const std::string list = read_list(editor.input);
  select_lines(editor, range, editor.current.cmd_c == 'g');
  editor.unfinished = true;
  while (const std::optional<Line> line = editor.buffer.take_selected()) {
    editor.buffer.dot = *line;
    run_list(editor, list);
  }
}

void globaln(Editor& editor) {
  const Range range = begin_global(editor);
  select_lines(editor, range, editor.current.cmd_c == 'G');
  newline(editor);
  std::string list;
  while (const std::optional<Line> line = editor.buffer.take_selected()) {
    editor.buffer.dot = *line;
    editor.display.puts(editor.buffer.getline(*line));
    if (ask_for_list(editor.input, list)) run_list(editor, list);
  }
}

}  // namespace velmora::ed
