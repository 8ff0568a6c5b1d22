/*
 * Turns what is typed at the prompt into the next screen or file to show. The loop in command()
 * acts on signals, prompts and reads a line; parse() splits it into sign, count, letter and
 * argument, and execute() picks a handler by the letter. Handlers work out a target from the
 * Pager's old_ss and window but do not draw it. An empty Outcome, after refused input and finished
 * work alike, takes the loop round again, while Quit leaves it as an exception.
 */
#include "pg/commands.h"

#include <algorithm>
#include <string>
#include <utility>

#include "pg/command_reader.h"
#include "pg/help.h"
#include "pg/save.h"
#include "pg/search.h"
#include "pg/shell_escape.h"
#include "pg/signals.h"
#include "pg/status.h"
#include "platform/message.h"
#include "platform/text.h"

namespace velmora::pg {
namespace {

constexpr char kNoLetter = '\0';
constexpr char kControlD = '\004';
constexpr char kControlL = '\f';

// Nothing sends the user back to the prompt.
using Outcome = std::optional<Request>;

// Both views point into the string that command() has read, so this must not outlive that pass of
// the loop.
struct CommandLine {
  std::string_view typed;
  int sign = 0;
  LineNumber count = 0;  // 0 if none was typed
  char letter = kNoLetter;
  std::string_view argument;

  bool absolute() const { return sign == 0 && count != 0; }
  int direction() const { return sign < 0 ? -1 : 1; }
  LineNumber times() const { return std::max<LineNumber>(count, 1); }
};

std::string_view without_blanks(std::string_view text) {
  take_while(text, is_blank);
  return text;
}

CommandLine parse(std::string_view typed) {
  CommandLine line{.typed = typed};
  std::string_view rest = without_blanks(typed);
  if (rest.starts_with('+')) line.sign = 1;
  if (rest.starts_with('-')) line.sign = -1;
  if (line.sign != 0) rest.remove_prefix(1);
  line.count = take_count(rest);
  rest = without_blanks(rest);
  if (!rest.empty()) {
    line.letter = rest.front();
    line.argument = rest.substr(1);
  }
  return line;
}

Outcome refuse(Pager& pager) {
  pager.terminal.ring_bell();
  return std::nullopt;
}

// The lines that so many pages move on by: each repeats the last line of the one before.
LineNumber pages(const Pager& pager, LineNumber count) {
  // With a window of 24, two pages are 46 lines. The window must stay above 1, or the division
  // that guards the product against overflow would be by 0.
  const LineNumber length = pager.window - 1;
  return count > kFarAway / length ? kFarAway : count * length;
}

Screen turn_pages(const Pager& pager, const CommandLine& line) {
  const LineNumber between = pages(pager, line.times() - 1);
  if (line.absolute()) return pager.starting_at(between + 1);
  return line.sign < 0 ? pager.ending_at(pager.old_ss.first - between)
                       : pager.starting_at(pager.old_ss.last + between);
}

Screen scroll_lines(const Pager& pager, const CommandLine& line) {
  if (line.absolute()) return pager.starting_at(line.count);
  return line.sign < 0 ? pager.starting_at(pager.old_ss.first - line.times())
                       : pager.ending_at(pager.old_ss.last + line.times());
}

Screen skip_pages(const Pager& pager, const CommandLine& line) {
  // An unsigned count is a distance here too: "2f" moves on, and never means page 2.
  const LineNumber distance = pages(pager, line.times());
  return pager.starting_at(line.sign < 0 ? pager.old_ss.first - distance
                                         : pager.old_ss.last + distance);
}

Outcome set_window(Pager& pager, const CommandLine& line) {
  if (line.sign < 0 || (line.count != 0 && line.count < kMinWindow)) return refuse(pager);
  if (line.count != 0) pager.window = line.count;
  return Request{pager.starting_at(pager.old_ss.last)};
}

Outcome skipf(Pager& pager, std::ptrdiff_t step) {
  const std::ptrdiff_t last = std::ssize(pager.options.fnames) - 1;
  // A step too far is cut short: from the second of three files, "5n" moves on by one. The command
  // is refused only if nothing is left of the step.
  const std::ptrdiff_t possible = std::clamp(step, -pager.fnum, last - pager.fnum);
  if (possible != 0) return Request{.step = possible};
  error(pager, step < 0 ? gettxt(":420", "No previous file") : gettxt(":421", "No next file"));
  return refuse(pager);
}

Outcome last_page(const Pager& pager, LineTable& lines) try {
  const AbandonOnSuspend scope;
  // No input reaches this line, so looking for it reads to the end and makes known() the total. If
  // a suspend breaks that off, the lines found so far stay in the table.
  lines.find(kFarAway);
  return Request{pager.ending_at(lines.known())};
} catch (const Continued&) {
  return std::nullopt;
}

Outcome without_argument(Pager& pager, LineTable& lines, const CommandLine& line) {
  switch (line.letter) {
    case kNoLetter: return Request{turn_pages(pager, line)};
    case 'l': return Request{scroll_lines(pager, line)};
    case 'f': return Request{skip_pages(pager, line)};
    case 'd':
    case kControlD:
      // The product is taken before the half, so a window of 23 gives 11 lines either way. The
      // count is ignored: "3d" moves as far as "d".
      return Request{pager.ending_at(pager.old_ss.last + line.direction() * pager.window / 2)};
    case '.':
    case kControlL: return Request{pager.old_ss};
    case 'w':
    case 'z': return set_window(pager, line);
    case '$': return last_page(pager, lines);
    case 'n': return skipf(pager, line.direction() * line.times());
    case 'p': return skipf(pager, -line.direction() * line.times());
    case 'h':
      if (pager.clropt) pager.terminal.doclear();
      help(pager.terminal.out());
      return std::nullopt;
    case 'q':
    case 'Q': throw Quit{};
    default: return refuse(pager);
  }
}

// Takes the delimiters off, and a placement that follows one: in "/m" the pattern is empty.
std::string_view pattern_of(const CommandLine& line, Placement& leave_search) {
  std::string_view pattern = line.argument;
  for (const Placement place : {Placement::Top, Placement::Middle, Placement::Bottom}) {
    // Looks at the whole typed text, because the argument of "/m" has lost its delimiter. From
    // "/abc/m" this loop takes the m and the test after it the slash. If no placement is typed,
    // leave_search keeps its earlier value.
    if (!line.typed.ends_with(std::string{line.letter, static_cast<char>(place)})) continue;
    leave_search = place;
    pattern.remove_suffix(1);
  }
  if (pattern.ends_with(line.letter)) pattern.remove_suffix(1);
  return pattern;
}

Outcome search_command(Pager& pager, LineTable& lines, const CommandLine& line) try {
  if (line.sign < 0) return refuse(pager);
  const std::string_view pattern = pattern_of(line, pager.leave_search);
  const AbandonOnSuspend scope;
  // The sign carries the direction: "2/abc/" passes 2, "2?abc?" passes -2.
  const std::optional<Screen> found =
      search(pager, lines, pattern, line.letter == '/' ? line.times() : -line.times());
  return found ? Outcome(Request{*found}) : std::nullopt;
} catch (const Interrupt&) {
  return refuse(pager);
} catch (const Continued&) {
  return refuse(pager);
}

// Unlike a search, it goes on after a suspend: half a file would pass for the whole.
Outcome save_command(Pager& pager, Input& input, const CommandLine& line) try {
  const std::string name(without_blanks(line.argument));
  if (name.empty()) return refuse(pager);
  save_input(pager, input, name);
  return std::nullopt;
} catch (const Interrupt&) {
  return refuse(pager);
}

Outcome execute(Pager& pager, Document& document, const CommandLine& line) {
  switch (line.letter) {
    case '/':
    case '?':
    case '^': return search_command(pager, document.lines, line);
    case 's': return save_command(pager, document.input, line);
    case '!': shell_escape(pager, line.typed, std::string(line.argument)); return std::nullopt;
    default:
      // Text after any other letter, as in "h x", refuses the command; blanks alone do not.
      if (!without_blanks(line.argument).empty()) return refuse(pager);
      return without_argument(pager, document.lines, line);
  }
}

}  // namespace

Request command(Pager& pager, Document& document, std::optional<std::string_view> next_file) {
  for (;;) {
    act_on_signals();
    // A set flag skips the erasing and the prompt for one round only, as the exchange clears it.
    if (!std::exchange(pager.errors, false)) {
      pager.line.kill_line();
      prompt(pager, next_file);
    }
    const std::optional<std::string> typed = ttyin(pager.terminal, pager.line, pager.options.nflag);
    if (!typed) continue;
    if (const Outcome outcome = execute(pager, document, parse(*typed))) return *outcome;
  }
}

}  // namespace velmora::pg
