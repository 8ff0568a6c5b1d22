#include "pg/prompt_line.h"

#include "platform/charset.h"

namespace velmora::pg {
namespace {

// A byte that the locale cannot show may still take a column: better to erase one too many.
int width_of(std::string_view text) {
  int width = 0;
  while (!text.empty()) {
    const Character character = decode(text);
    width += wisprint(character) ? scrwidth(character) : 1;
    text.remove_prefix(character.length);
  }
  return width;
}

}  // namespace

void PromptLine::sopr(std::string_view text) {
  const Capabilities& can = terminal_.capabilities();
  const bool standout =
      soflag_ && !can.enter_standout_mode.empty() && !can.exit_standout_mode.empty();
  if (standout) terminal_.out().write(can.enter_standout_mode);
  echo(text);
  if (standout) terminal_.out().write(can.exit_standout_mode);
  if (text.ends_with('\n')) promptlen_ = 0;
}

void PromptLine::echo(std::string_view text) {
  terminal_.out().write(text);
  promptlen_ += width_of(text);
}

void PromptLine::rub_out(std::string_view text) {
  for (int width = width_of(text); width > 0; --width) {
    terminal_.out().write("\b \b");
    --promptlen_;
  }
}

bool PromptLine::has_room_for(std::string_view text, std::string_view replaced) const {
  // A message that is longer than a row must not lock the keyboard: its last row counts.
  const int columns = terminal_.capabilities().columns;
  return (promptlen_ - width_of(replaced)) % columns + width_of(text) < columns;
}

void PromptLine::kill_line() {
  const Capabilities& can = terminal_.capabilities();
  Writer& out = terminal_.out();
  if (promptlen_ != 0 && can.hard_copy) {
    out.put('\n');
  } else if (promptlen_ != 0) {
    out.put('\r');
    if (can.clr_eol.empty()) {
      out.fill(static_cast<std::size_t>(promptlen_));
    } else {
      out.write(can.clr_eol);
      out.put('\r');
    }
  }
  if (can.clr_eol.empty()) out.put('\r');
  promptlen_ = 0;
}

}  // namespace velmora::pg
