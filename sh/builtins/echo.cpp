/*
 * Writes the operands with a space between them, in one of two styles that shell_flags.plain_echo
 * selects. The plain style copies words as they are; the other sends each through write_escaped,
 * which copies up to a backslash and lets take_escape consume what follows it. A \c stops
 * everything, including later words and the final newline.
 */
#include "platform/text.h"
#include "sh/builtins/builtins.h"
#include "sh/exit.h"
#include "sh/output.h"
#include "sh/search_path.h"
#include "sh/state.h"

namespace velmora::sh {
namespace {

// Takes what follows a backslash. One that starts no escape stands for itself.
char take_escape(std::string_view& text) {
  constexpr std::string_view kLetters = "bfnrtv\\";
  constexpr std::string_view kMeanings = "\b\f\n\r\t\v\\";
  const std::size_t index = text.empty() ? std::string_view::npos : kLetters.find(text.front());
  // Nothing is consumed here, so the character after the backslash is written next as ordinary
  // text: \q gives both characters.
  if (index == std::string_view::npos && !text.starts_with('0')) return '\\';
  text.remove_prefix(1);
  if (index != std::string_view::npos) return kMeanings[index];

  // The leading 0 is already gone: \07 reads 7, and \0 without digits gives a null byte.
  return take_octal(text).value_or('\0');
}

// False at \c, which ends all output.
bool write_escaped(std::string_view text) {
  for (std::size_t at = 0; (at = text.find('\\')) != std::string_view::npos;) {
    out_string(text.substr(0, at));
    text.remove_prefix(at + 1);
    if (text.starts_with('c')) return false;
    out_char(take_escape(text));
  }
  out_string(text);
  return true;
}

bool asks_for_no_newline(std::string_view word) {
  // In the plain style any word that merely begins with -n counts, such as -nx, and is not
  // printed.
  return shell_flags.plain_echo ? word.starts_with("-n") : word == "-n" && ucb_first();
}

}  // namespace

void echo_builtin(const Call& call) {
  const bool newline = call.operands.empty() || !asks_for_no_newline(call.operands.front());
  for (bool first = true; const char* word : call.operands.subspan(newline ? 0 : 1)) {
    check_interrupt();
    if (!std::exchange(first, false)) out_char(' ');
    if (shell_flags.plain_echo) {
      out_string(word);
    } else if (!write_escaped(word)) {
      return;
    }
  }
  if (newline) out_char('\n');
}

}  // namespace velmora::sh
