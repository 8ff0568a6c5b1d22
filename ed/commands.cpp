/*
 * Reads commands and carries them out until the input ends or `quit` throws. For each, the loop
 * reads the range and the letter into `editor.current`, finds the action in a table indexed by the
 * letter, and leaves the rest of the command to that action. A print suffix is only noted in
 * flags, and the loop acts on it at its next turn.
 */
#include "ed/commands.h"

#include <array>
#include <climits>

#include "ed/address.h"
#include "ed/edit.h"
#include "ed/files.h"
#include "ed/global.h"
#include "ed/keys.h"
#include "ed/read.h"
#include "ed/report.h"
#include "ed/shell.h"
#include "ed/substitute.h"
#include "ed/write.h"

namespace velmora::ed {
namespace {

void print(Editor& editor, Range range) {
  nonzero(editor, range);
  for (Line line = range.first; line <= range.last; ++line) {
    if (editor.listn) editor.display.putd(line, '\t');
    editor.display.puts(editor.buffer.getline(line));
    check_signals();
  }
  // The flags hold for one printing only. Left set, `pflag` would make the loop print again at
  // each turn.
  editor.pflag = editor.listn = editor.display.listf = false;
  editor.buffer.dot = range.last;
}

// p, l and n
void print_lines(Editor& editor) {
  newline(editor);
  if (editor.current.cmd_c == 'l') editor.display.listf = true;
  if (editor.current.cmd_c == 'n') editor.listn = true;
  print(editor, setdot(editor));
}

// No letter at all.
void print_next(Editor& editor) {
  const Line line = editor.current.range ? editor.current.range->last : editor.buffer.dot + 1;
  print(editor, {line, line});
}

void print_line_number(Editor& editor) {
  // Without an address this is the last line's number, not the current one's.
  const Line line = setall(editor).last;
  newline(editor);
  editor.display.putd(line);
}

void toggle_prompt(Editor& editor) {
  setnoaddr(editor);
  newline(editor);
  editor.options.shflg = !editor.options.shflg;
}

// q and Q
void quit_command(Editor& editor) {
  setnoaddr(editor);
  newline(editor);
  if (editor.current.cmd_c == 'Q') editor.buffer.fchange = false;
  quit(editor);
}

using Action = void (*)(Editor&);

struct Row {
  std::string_view letters;
  Action action;
};

// Letters that share a row share an action, which can tell them apart by `cmd_c`. A letter put in
// two rows would get the later one's action.
constexpr Row kCommands[] = {
    {"\n", print_next},
    {"!", oberalcom},
    {"=", print_line_number},
    {"a", append_text},
    {"c", change_lines},
    {"CX", change_key},
    {"d", delete_lines},
    {"eE", edit_file},
    {"f", name_file},
    {"gv", global},
    {"GV", globaln},
    {"h", explain},
    {"H", toggle_help},
    {"i", insert_text},
    {"j", join},
    {"k", mark_line},
    {"lnp", print_lines},
    {"m", move_lines},
    {"P", toggle_prompt},
    {"qQ", quit_command},
    {"r", read_file},
    {"s", substitute},
    {"t", copy_lines},
    {"u", undo},
    {"wW", write_file},
    {"x", [](Editor&) { error(Error::LowerCaseX); }},
};

// Filled at compile time. A character in no row keeps a null action, which the loop reports as an
// unknown command.
constexpr auto kActionOfLetter = [] {
  std::array<Action, UCHAR_MAX + 1> actions{};
  for (const auto& [letters, action] : kCommands) {
    for (const char letter : letters) actions[static_cast<std::size_t>(letter)] = action;
  }
  return actions;
}();

}  // namespace

void commands(Editor& editor) {
  Current& current = editor.current;
  for (;;) {
    // Must come before the pending print: with no range left from the last command, `setdot` gives
    // the current line.
    current = {};
    if (!editor.globflg) editor.unfinished = false;
    if (editor.pflag) print(editor, setdot(editor));
    if (editor.options.shflg && !editor.input.in_list()) {
      editor.display.write(editor.options.prompt);
    }

    current.range = read_range(editor);
    current.cmd_c = editor.input.getchr();
    if (current.cmd_c == kEndOfInput) return;
    const Action action = kActionOfLetter[static_cast<std::size_t>(current.cmd_c)];
    if (action == nullptr) error(Error::UnknownCommand);
    action(editor);
  }
}

void quit(Editor& editor) {
  guard_changes(editor);
  throw Quit{};
}

}  // namespace velmora::ed
