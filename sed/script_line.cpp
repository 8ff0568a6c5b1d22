/*
 * Takes a script line apart from the front: `rest_` shrinks with each successful take, while
 * `whole_` stays complete for error messages. The operand parsers start just after an opening
 * delimiter and run until they have taken the closing one. If the line ends first, take_character
 * refuses it, which is what ends their loops on unfinished input. Views that are returned point
 * into the text given to the constructor, which must outlive them.
 */
#include "sed/script_line.h"

#include <numeric>
#include <utility>

#include "platform/charset.h"
#include "platform/command.h"
#include "platform/number.h"
#include "platform/text.h"
#include "sed/status.h"

namespace velmora::sed {

void ScriptLine::refuse(std::string_view message) const { fail(kTrouble, message, whole_); }

bool ScriptLine::take(std::string_view wanted) { return take_prefix(rest_, wanted); }

void ScriptLine::expect(std::string_view wanted) {
  if (!take(wanted)) garbled();
}

void ScriptLine::skip(std::string_view any_of) { take_all_of(rest_, any_of); }

std::int64_t ScriptLine::take_number() { return take_digits(rest_); }

std::string_view ScriptLine::take_rest() { return std::exchange(rest_, {}); }

std::string_view ScriptLine::take_character() {
  if (at_end()) garbled();
  return velmora::take_character(rest_);
}

std::string_view ScriptLine::take_on_line() {
  const std::string_view character = take_character();
  if (character == "\n" || !decode(character).valid) garbled();
  return character;
}

std::string_view ScriptLine::take_expression(std::string_view delimiter) {
  const std::string_view start = rest_;
  while (!take(delimiter)) {
    // A bracket expression is skipped as a unit, so a delimiter inside it does not end the
    // expression.
    if (take('[')) {
      skip_bracket();
    } else {
      // The backslash goes together with the character after it, which keeps an escaped delimiter
      // from ending the loop. Both stay in the result.
      take('\\');
      take_on_line();
    }
  }
  // `rest_` is already past the closing delimiter. With "ab/p" and "/", 4 - 1 - 1 leaves the 2
  // characters of "ab".
  return start.substr(0, start.size() - rest_.size() - delimiter.size());
}

// The first character is a member, even if it is `]`.
void ScriptLine::skip_bracket() {
  take('^');
  do {
    take_on_line();
  } while (!take(']'));
}

std::vector<ReplacementPiece> ScriptLine::compile_rhs(std::string_view delimiter,
                                                      std::size_t nbra) {
  std::vector<ReplacementPiece> pieces(1);
  while (!take(delimiter)) {
    // A group closes its piece, as the text of a piece comes before its group. So a&b\1 gives two
    // pieces: "a" with the whole match, and "b" with group 1.
    if (pieces.back().group) pieces.emplace_back();
    ReplacementPiece& piece = pieces.back();
    if (take('&')) {
      // The backslash is consumed even when no digit from 1 to 9 follows. The last branch then
      // adds the next character as plain text, so \& gives an ampersand.
      piece.group = ReplacementPiece::kWholeMatch;
    } else if (take('\\') && is_digit(peek()) && peek() != '0') {
      piece.group = take_character().front() - '0';
      if (piece.group > nbra) garbled();
    } else {
      piece.text += take_character();
    }
  }
  return pieces;
}

std::vector<std::string_view> ScriptLine::take_y_string(std::string_view delimiter) {
  std::vector<std::string_view> characters;
  while (!take(delimiter)) {
    const bool newline = take('\\') && (take('n') || take('\n'));
    characters.push_back(newline ? "\n" : take_on_line());
  }
  return characters;
}

Transliteration ScriptLine::compile_ytab(std::string_view delimiter) {
  const std::vector<std::string_view> sources = take_y_string(delimiter);
  const std::vector<std::string_view> destinations = take_y_string(delimiter);
  if (sources.size() != destinations.size()) garbled();

  Transliteration result{};
  // Each byte starts out as itself, so characters that the command does not name pass unchanged.
  std::iota(result.table.begin(), result.table.end(), 0);
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const std::string_view source = sources[i];
    const std::string_view destination = destinations[i];
    const bool in_table = source.size() == 1 && destination.size() == 1;
    if (!in_table) result.pairs.push_back({std::string(source), std::string(destination)});
    if (source.size() == 1) {
      result.table[static_cast<unsigned char>(source.front())] =
          in_table ? destination.front() : Transliteration::kSeePairs;
    }
  }
  return result;
}

std::string ScriptLine::compile_text() {
  std::string text;
  while (!at_end()) {
    // Whatever follows the backslash is kept, even another backslash or a newline. A backslash at
    // the very end leaves nothing to take, and the line is refused.
    take('\\');
    text += take_character();
  }
  return text;
}

}  // namespace velmora::sed
