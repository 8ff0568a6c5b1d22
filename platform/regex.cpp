/*
 * Compiles an expression into an Engine and answers each question about it with as little work as
 * settles it. A text that every match must contain is looked up first, and a subject without it is
 * refused at once. If that text is the whole expression, its place is the match; otherwise the
 * scanner may refuse the subject or, when exact, accept it, and the matcher finds the places and
 * groups. Regex adds the rules for empty patterns, anchors and repeated matches.
 */
#include "platform/regex.h"

#include <cstring>
#include <iterator>
#include <utility>

#include "platform/message.h"
#include "platform/regex/literal.h"
#include "platform/regex/matcher.h"
#include "platform/regex/parser.h"
#include "platform/regex/scanner.h"

namespace velmora {
namespace {

constexpr std::size_t kNowhere = std::string_view::npos;

struct ErrorRow {
  RegexError error;
  std::string_view id;
  std::string_view text;
};

constexpr ErrorRow kErrorRows[] = {
    {RegexError::RangeEndpoint, "qvcore.abi:173", "Range endpoint too large"},
    {RegexError::BadNumber, "qvcore.abi:177", "Bad number"},
    {RegexError::BadBackReference, "qvcore.abi:186", "`\\digit' out of range"},
    {RegexError::NoRememberedPattern, "qvcore.abi:199", "No remembered search string"},
    {RegexError::GroupImbalance, "qvcore.abi:200", "'\\( \\)' imbalance"},
    {RegexError::TooManyGroups, "qvcore.abi:201", "Too many `\\(' s"},
    {RegexError::TooManyNumbers, "qvcore.abi:202", "More than two numbers given in '\\{ \\}'"},
    {RegexError::BraceExpected, "qvcore.abi:203", "'\\}' expected"},
    {RegexError::NumbersReversed, "qvcore.abi:204", "First number exceeds second in '\\{ \\}'"},
    {RegexError::BracketImbalance, "qvcore.abi:207", "'[ ]' imbalance"},
    {RegexError::Overflow, "qvcore.abi:208", "Regular expression overflow"},
    {RegexError::IllegalSequence, "qvcore.abi:224", "Illegal byte sequence"},
    {RegexError::None, "qvcore.abi:209", "Regular expression error"},  // and any other
};

// The search in `describe` ends at the last row.
static_assert(std::end(kErrorRows)[-1].error == RegexError::None);

// A finder for the longest text that every match must contain, if there is one.
std::optional<regex::LiteralFinder> required_literal(const regex::Pattern& pattern) {
  std::string_view longest;
  for (const regex::Item& item : pattern.items) {
    // On a tie the earlier text stays. The view points into the pattern's items, which must
    // therefore outlive the finder.
    if (item.text.size() > longest.size()) longest = item.text;
  }
  if (longest.empty()) return std::nullopt;
  return regex::LiteralFinder(longest);
}

// The start of the line that holds `at`, in a text where a line starts at `from`.
std::size_t line_start(std::string_view lines, std::size_t from, std::size_t at) {
  // With `at` equal to `from` no byte is searched, and the line starts at `from`.
  const auto* newline = static_cast<const char*>(memrchr(lines.data() + from, '\n', at - from));
  return newline == nullptr ? from : static_cast<std::size_t>(newline - lines.data()) + 1;
}

}  // namespace

RegexErrorText describe(RegexError error) {
  int row = 0;
  while (kErrorRows[row].error != error && kErrorRows[row].error != RegexError::None) ++row;
  return {row, gettxt(kErrorRows[row].id, kErrorRows[row].text)};
}

// Chooses the cheapest means that answers each question.
class Regex::Engine {
 public:
  explicit Engine(regex::Pattern pattern)
      : pattern_(std::move(pattern)),
        matcher_(pattern_),
        required_(required_literal(pattern_)),
        only_literal_(required_ && pattern_.items.size() == 1 && !pattern_.anchored) {}

  const regex::Pattern& pattern() const { return pattern_; }

  bool advance(std::string_view subject, Match& match) {
    return matcher_.match_start(subject, match);
  }

  bool matches(std::string_view subject) {
    if (pattern_.anchored) return advance(subject, unwanted_);
    return find_required(subject, 0) != kNowhere && (only_literal_ || confirm(subject));
  }

  // Not for an anchored expression.
  bool search(std::string_view subject, std::size_t from, Match& match) {
    const std::size_t found = find_required(subject, from);
    if (found == kNowhere) return false;
    // The scanner's refusal is final and spares the matcher from trying every way; its acceptance
    // is not enough here, as the caller wants the place.
    if (pattern_.has_back_reference && !scanner().accepts(subject.substr(from))) return false;
    // The required text need not be where the match starts: for `x*abc` in "xxabc" it is found at
    // 2, yet the match starts at 0. The matcher therefore begins at `from`, not at `found`.
    if (!only_literal_) return matcher_.search(subject, from, match);
    match.loc1 = found;
    match.loc2 = found + pattern_.items.front().text.size();
    return true;
  }

  std::optional<std::string_view> find_line(std::string_view lines) {
    // No single line can hold a text with a newline in it.
    if (required_ && required_->text().find('\n') != kNowhere) return std::nullopt;
    for (std::size_t from = 0; from < lines.size();) {
      // Jumps over the lines without the required text. For "cd" in "ab\nxcd\nef" it finds 4, the
      // line starts at 3 and is "xcd"; if that holds no match, the search goes on at 3 + 3 + 1 =
      // 7.
      const std::size_t found = find_required(lines, from);
      if (found == kNowhere) break;
      const std::size_t start = line_start(lines, from, found);
      // If no newline follows, the count is huge and substr stops at the end of the text.
      const std::string_view line = lines.substr(start, lines.find('\n', found) - start);
      if (only_literal_ || confirm(line)) return line;
      from = start + line.size() + 1;
    }
    return std::nullopt;
  }

 private:
  std::size_t find_required(std::string_view subject, std::size_t from) const {
    return required_ ? required_->find(subject, from) : from;
  }

  // Whether a subject that has the required text holds a match.
  bool confirm(std::string_view subject) {
    if (pattern_.anchored) return advance(subject, unwanted_);
    // With a prefix the matcher is the faster, unless a back-reference makes it try every way.
    if (!matcher_.has_prefix() || pattern_.has_back_reference) {
      if (!scanner().accepts(subject)) return false;
      // Unless the scanner is exact, its yes is not proof, and the matcher has the last word.
      if (scanner().exact()) return true;
    }
    return matcher_.search(subject, 0, unwanted_);
  }

  const regex::Scanner& scanner() {
    if (!scanner_) scanner_ = std::make_unique<regex::Scanner>(pattern_);
    return *scanner_;
  }

  // Must be declared before matcher_ and required_, which are built from it and point into its
  // items; it may neither change nor move while they live.
  const regex::Pattern pattern_;
  regex::Matcher matcher_;
  const std::optional<regex::LiteralFinder> required_;
  const bool only_literal_;
  std::unique_ptr<regex::Scanner> scanner_;  // made when first needed
  Match unwanted_;                           // for callers that do not ask where
};

// These are defined here because destroying the unique_ptr's object needs the whole of Engine.
Regex::Regex() = default;
Regex::Regex(Regex&& other) noexcept = default;
Regex& Regex::operator=(Regex&& other) noexcept = default;
Regex::~Regex() = default;

RegexError Regex::compile(std::string_view pattern, std::size_t limit) {
  if (pattern.empty()) return empty() ? RegexError::NoRememberedPattern : RegexError::None;
  regex::Pattern parsed;
  const RegexError error = regex::parse(pattern, limit, parsed);
  if (error == RegexError::None) engine_ = std::make_unique<Engine>(std::move(parsed));
  return error;
}

bool Regex::anchored() const { return engine_->pattern().anchored; }

std::size_t Regex::nbra() const { return engine_->pattern().nbra; }

bool Regex::matches(std::string_view subject) { return engine_->matches(subject); }

bool Regex::step(std::string_view subject, Match& match) {
  return anchored() ? advance(subject, match) : engine_->search(subject, 0, match);
}

bool Regex::step(std::string_view subject, std::size_t locs, Match& match) {
  if (anchored() || locs >= subject.size() || !engine_->search(subject, locs, match)) return false;
  // An end at `locs` means an empty match there, so the search starts again one whole character
  // further on. For `x*` in "abx" with `locs` 1, the first search ends at 1 and the second, from
  // 2, gives 2 to 3.
  if (match.loc2 > locs) return true;
  // Repetitions take all they can, so there is no longer match in the same place.
  return engine_->search(subject, locs + decode(subject.substr(locs)).length, match);
}

bool Regex::advance(std::string_view subject, Match& match) {
  return engine_->advance(subject, match);
}

std::optional<std::string_view> Regex::find_line(std::string_view lines) {
  return engine_->find_line(lines);
}

}  // namespace velmora
