/*
 * Replaces matches of an expression in a range of lines. compsub reads the whole command before a
 * line is touched, so a malformed one leaves the text as it was. For each line, build_line
 * assembles the new text in editor.genbuf and store puts it into the buffer, split at its
 * newlines. The replacement lives in editor.savrhs and rhsbuf is only a view of it, so savrhs must
 * not change while lines are worked on.
 */
#include "ed/substitute.h"

#include "ed/address.h"
#include "ed/pattern.h"

namespace velmora::ed {
namespace {

constexpr std::size_t kMaxReplacementLength = 1023;
constexpr std::int64_t kMaxOccurrence = 512;
// build_line counts matches from 1, so its count never equals 0 and it goes on to the last match.
constexpr std::int64_t kEveryOccurrence = 0;

struct Substitution {
  std::string_view rhsbuf;  // the replacement as it was typed
  std::int64_t gsubf = 1;   // which match of each line is replaced
};

std::string read_replacement(Editor& editor, std::string_view delimiter, bool nodelim) {
  Input& input = editor.input;
  std::string replacement;
  for (;;) {
    std::string character = read_character(input);
    if (character == "\\") {
      // The backslash is kept and the character after it is added below unexamined, be it the
      // delimiter or a newline. dosub relies on each backslash having a successor.
      replacement += std::exchange(character, read_character(input));
    } else if (character == delimiter) {
      return replacement;
    } else if (character == "\n") {
      if (nodelim) error(Error::BadDelimiter);
      // In a command list the backslash before a newline has been taken away.
      if (!input.list_goes_on()) {
        input.push_back();
        // A replacement that the newline ends, as in "s/a/b", also asks for the result to be
        // printed.
        editor.pflag = true;
        return replacement;
      }
    }
    if (character.empty()) error(Error::BadDelimiter);
    replacement += character;
    if (replacement.size() > kMaxReplacementLength) error(Error::ReplacementTooLong);
  }
}

std::int64_t read_occurrence(Input& input) {
  if (input.take('g')) return kEveryOccurrence;
  const int c = input.getchr();
  input.push_back();
  // Any other character is left for newline to judge, and the first match is the one replaced.
  if (c < '1' || c > '9') return 1;
  const std::int64_t occurrence = input.number();
  if (occurrence > kMaxOccurrence) error(Error::IllegalSuffix);
  return occurrence;
}

// Reads all that follows the letter.
Substitution compsub(Editor& editor) {
  const std::string delimiter = read_character(editor.input);
  if (delimiter.empty() || delimiter == "\n" || delimiter == " ") error(Error::BadDelimiter);
  const bool nodelim = !comple(editor, delimiter);
  std::string replacement = read_replacement(editor, delimiter, nodelim);
  // A lone "%" recalls the previous replacement. A new one is remembered even if the suffix after
  // it turns out to be wrong.
  if (replacement != "%") editor.savrhs = std::move(replacement);
  if (!editor.savrhs) error(Error::NoRememberedReplacement);
  const std::int64_t occurrence = read_occurrence(editor.input);
  newline(editor);
  return {*editor.savrhs, occurrence};
}

// Adds the replacement for one match.
void dosub(std::string& genbuf, std::string_view rhsbuf, std::string_view matched,
           std::span<const std::string_view> groups) {
  for (std::size_t i = 0; i < rhsbuf.size(); ++i) {
    if (rhsbuf[i] == '&') {
      genbuf += matched;
    } else if (rhsbuf[i] != '\\') {
      genbuf += rhsbuf[i];
    } else if (const auto group = static_cast<std::size_t>(rhsbuf[++i] - '1');
               group < groups.size()) {
      genbuf += groups[group];
    } else {
      // "\0" wraps round to a huge index and "\2" is past the end if there is one group, so both
      // add just the digit. An escaped "&" or newline comes here too and stands for itself.
      genbuf += rhsbuf[i];
    }
  }
}

// Builds the new text of a line; false if nothing in it is replaced.
bool build_line(std::string& genbuf, std::string_view line, Regex& regex,
                const Substitution& substitution) {
  Match match;
  if (!regex.step(line, match)) return false;
  genbuf.clear();
  std::optional<std::size_t> done;  // how much of the line has been dealt with
  std::int64_t numpass = 0;
  do {
    if (++numpass < substitution.gsubf) continue;
    // Adds the text between the previous replaced match and this one. Replacing each "X" of
    // "aXbXc" by "-" adds "a-", then "b-", and the tail "c" follows after the loop. Matches
    // skipped on the way to a later occurrence leave done empty, so their text is copied here too.
    genbuf += line.substr(0, match.loc1).substr(done.value_or(0));
    dosub(genbuf, substitution.rhsbuf, line.substr(match.loc1, match.loc2 - match.loc1),
          {match.groups.data(), regex.nbra()});
    done = match.loc2;
    // The limit holds for the whole result, before store splits it at newlines.
    if (genbuf.size() + (line.size() - *done) > kMaxLineLength) error(Error::LineTooLong);
  } while (numpass != substitution.gsubf && match.loc2 < line.size() &&
           regex.step(line, match.loc2, match));
  if (done) genbuf += line.substr(*done);
  return done.has_value();
}

// Puts a text in the place of a line; each newline in it starts another line.
void store(Buffer& buffer, Line line, std::string_view text) {
  std::size_t end = text.find('\n');
  // The loop below relies on dot standing at the line just stored, and substitute on dot ending at
  // the last new line.
  buffer.replace(line, text.substr(0, end), Buffer::Marks::Follow);
  while (end != std::string_view::npos) {
    text.remove_prefix(end + 1);
    end = text.find('\n');
    buffer.append(buffer.dot, text.substr(0, end));
  }
}

}  // namespace

void substitute(Editor& editor) {
  Buffer& buffer = editor.buffer;
  Range range = nonzero(editor, setdot(editor));
  editor.save();
  const Substitution substitution = compsub(editor);
  // If a hangup comes halfway through the range, this mark has the session undo the changes before
  // it saves the buffer.
  if (!editor.globflg) editor.unfinished = true;

  bool replaced = false;
  std::string& genbuf = editor.genbuf;
  for (Line line = range.first; line <= range.last; ++line) {
    check_signals();
    if (!build_line(genbuf, buffer.getline(line), editor.expbuf, substitution)) continue;
    store(buffer, line, genbuf);
    range.last += buffer.dot - line;
    line = buffer.dot;
    replaced = true;
  }
  // Under a global command a line without a match is no error.
  if (!replaced && !editor.globflg) error(Error::NoMatch);
}

}  // namespace velmora::ed
