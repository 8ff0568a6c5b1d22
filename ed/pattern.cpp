/*
 * Reads a regular expression from the command input up to its delimiter, compiles it into
 * editor.expbuf, and matches buffer lines against it. read_pattern only finds where the expression
 * ends and keeps its bytes as typed; judging the syntax is left to compile. Since the compiled
 * form stays in expbuf, execute can use it for line after line.
 */
#include "ed/pattern.h"

namespace velmora::ed {
namespace {

constexpr std::size_t kMaxPatternLength = 510;
constexpr std::size_t kMaxCompiledSize = 512;

// An error of compile() is the number of its row (errors.h). Where the editor itself names a row
// that the expressions also report, both must mean the same.
static_assert(static_cast<Error>(RegexError::BadNumber) == Error::BadNumber);
static_assert(static_cast<Error>(RegexError::BracketImbalance) == Error::BracketImbalance);
static_assert(static_cast<Error>(RegexError::Overflow) == Error::PatternTooLong);
static_assert(static_cast<Error>(RegexError::IllegalSequence) == Error::IllegalSequence);

bool ends_line(std::string_view character) { return character.empty() || character == "\n"; }

// Gives false if the line ends before the delimiter.
bool read_pattern(Input& input, std::string_view delimiter, std::string& pattern) {
  bool in_brackets = false;
  for (;;) {
    const std::string character = read_character(input);
    if (ends_line(character)) {
      if (in_brackets) error(Error::BracketImbalance);
      if (!character.empty()) input.push_back();
      return false;
    }
    if (!in_brackets && character == delimiter) return true;

    pattern += character;
    if (in_brackets) {
      in_brackets = character != "]";
    } else if (character == "[" || character == "\\") {
      in_brackets = character == "[";
      // The character after "[" or a backslash is added without a look at its meaning. So a "]"
      // right after "[" does not close the brackets, and an escaped delimiter does not end the
      // expression: with "/" as delimiter, "a\/b/" gives "a\/b".
      const std::string next = read_character(input);
      if (ends_line(next)) error(in_brackets ? Error::BracketImbalance : Error::BadDelimiter);
      pattern += next;
    }
    if (pattern.size() > kMaxPatternLength) error(Error::PatternTooLong);
  }
}

}  // namespace

std::string read_character(Input& input) {
  std::optional<std::string> character = input.character();
  if (!character) error(Error::IllegalSequence);
  return std::move(*character);
}

bool comple(Editor& editor, std::string_view delimiter) try {
  std::string pattern;
  const bool closed = read_pattern(editor.input, delimiter, pattern);
  const RegexError regerrno = editor.expbuf.compile(pattern, kMaxCompiledSize);
  if (regerrno != RegexError::None) error(static_cast<Error>(regerrno));
  return closed;
} catch (const Failure&) {
  // Failures from read_pattern arrive here as well as those from compile, so a broken expression
  // never leaves the previous one in use.
  editor.expbuf = Regex();
  throw;
}

bool execute(Editor& editor, Line line) {
  // Done for each line, so that a scan of a large buffer can be broken off.
  check_signals();
  return line != 0 && editor.expbuf.matches(editor.buffer.getline(line));
}

}  // namespace velmora::ed
