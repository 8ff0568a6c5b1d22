// The engine prunes its search and takes short cuts; a plain backtracker that does neither must
// agree with it on random expressions.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/regex.h"
#include "tests/support/locales.h"

namespace velmora {
namespace {

using Characters = std::vector<std::string>;

// A Set stands for min to max characters that are all in members or, when negated, all outside it.
// A dot is a negated set without members. The other kinds leave these fields at their defaults.
struct Piece {
  enum class Kind { Set, Open, Close, BackReference, End } kind = Kind::Set;
  Characters members = {};
  bool negated = false;
  std::size_t min = 1;
  std::size_t max = 1;
};

// An expression with at most one group, both as text and as pieces.
struct Expression {
  std::string text;
  std::vector<Piece> pieces;
  bool anchored = false;
};

// Writes the text for the engine and the pieces for the backtracker side by side; a change to one
// must be made to the other, or the two sides would test different expressions.
class Generator {
 public:
  explicit Generator(Characters alphabet) : alphabet_(std::move(alphabet)) {}

  Expression expression() {
    Expression made;
    made.anchored = below(6) == 0;
    if (made.anchored) made.text += '^';
    const auto add = [&](Piece::Kind kind, const char* text) {
      made.pieces.push_back({kind});
      made.text += text;
    };
    add_sets(made);
    // The group is forced when nothing has been made yet, because an empty pattern is not an
    // expression of its own.
    if (made.text.empty() || below(2) == 0) {
      add(Piece::Kind::Open, "\\(");
      add_sets(made);
      add(Piece::Kind::Close, "\\)");
      add_sets(made);
      // Added only after Close, since a reference to an open group is an error.
      if (below(4) == 0) add(Piece::Kind::BackReference, "\\1");
    }
    if (below(4) == 0) add(Piece::Kind::End, "$");
    return made;
  }

  // Now and then it has a byte that is no character in a multibyte locale.
  Characters subject() {
    // Three in four have fewer than 10 characters, the others up to 39.
    Characters made(below(4) == 0 ? below(40) : below(10));
    for (std::string& character : made) character = below(20) == 0 ? "\xa0" : letter();
    return made;
  }

 private:
  std::size_t below(std::size_t limit) { return random_() % limit; }
  const std::string& letter() { return alphabet_[below(alphabet_.size())]; }

  void add_sets(Expression& made) {
    for (std::size_t count = below(4); count > 0; --count) {
      Piece& piece = made.pieces.emplace_back();
      made.text += choose_members(piece);
      made.text += choose_repetition(piece);
    }
  }

  // Of six forms, 0 is a dot, 1 a negated bracket, 2 a bracket of two letters, which may be the
  // same, and 3 to 5 a plain letter.
  std::string choose_members(Piece& piece) {
    const std::size_t form = below(6);
    piece.negated = form < 2;
    if (form == 0) return ".";
    piece.members = {letter()};
    if (form == 1) return "[^" + piece.members[0] + "]";
    if (form > 2) return piece.members[0];
    piece.members.push_back(letter());
    return "[" + piece.members[0] + piece.members[1] + "]";
  }

  // Form 0 is a star, 1 an interval with both bounds, 2 one without an upper bound, and the rest
  // leave the piece at exactly one.
  std::string choose_repetition(Piece& piece) {
    const std::size_t form = below(6);
    if (form > 2) return "";
    piece.min = form == 0 ? 0 : below(3);
    // The upper bound is usually at most 2 above the lower, but one time in eight up to 69 above.
    // The largest is therefore 71, below the 256 that the compiler refuses.
    piece.max = form == 1 ? piece.min + below(below(8) == 0 ? 70 : 3) : SIZE_MAX;
    if (form == 0) return "*";
    std::string interval = "\\{";
    interval += std::to_string(piece.min) + ',';
    if (form == 1) interval += std::to_string(piece.max);
    return interval + "\\}";
  }

  Characters alphabet_;
  std::mt19937 random_{1};  // the same cases every time
};

// Places are counted in characters.
struct Backtracker {
  // Both are held by reference and must outlive this object; the temporary subject made for
  // compare lasts until that call returns.
  const Expression& expression;
  const Characters& subject;
  std::size_t open = 0, close = 0, end = 0;

  bool match(std::size_t index, std::size_t at) {
    end = at;
    if (index == expression.pieces.size()) return true;
    // The index is advanced here, so the calls below already pass that of the next piece.
    const Piece& piece = expression.pieces[index++];
    switch (piece.kind) {
      case Piece::Kind::Open: return match(index, open = at);
      case Piece::Kind::Close: return match(index, close = at);
      case Piece::Kind::End: return at == subject.size() && match(index, at);
      case Piece::Kind::BackReference:
        // text stops at the end of the subject, so a reference that would run past it gives a
        // shorter string and fails before the place goes too far.
        return text(at, at + close - open) == text(open, close) && match(index, at + close - open);
      case Piece::Kind::Set: break;
    }
    std::size_t count = 0;
    while (count < piece.max && at + count < subject.size() &&
           (std::ranges::count(piece.members, subject[at + count]) > 0) != piece.negated) {
      ++count;
    }
    // Tries the longest run first. With count 3 and min 1 it tries 3, 2 and 1; with count 0 and
    // min 1 it tries nothing. Raising count first lets 0 be tried without the unsigned value
    // wrapping beforehand.
    for (++count; count-- > piece.min;) {
      if (match(index, at + count)) return true;
    }
    return false;
  }

  std::optional<std::size_t> search() {
    // The place after the last character is included, since an expression may match nothing there.
    for (std::size_t start = 0; start <= (expression.anchored ? 0 : subject.size()); ++start) {
      if (match(0, start)) return start;
    }
    return std::nullopt;
  }

  // Turns places in characters into bytes; the size of the text before a place is its byte offset,
  // which is what the engine reports.
  std::string text(std::size_t from, std::size_t to) const {
    std::string bytes;
    for (; from < std::min(to, subject.size()); ++from) bytes += subject[from];
    return bytes;
  }
};

void compare(Regex& regex, Backtracker reference) {
  const std::string subject = reference.text(0, reference.subject.size());
  SCOPED_TRACE(reference.expression.text + " on " + subject);
  const std::optional<std::size_t> start = reference.search();
  Match match;
  ASSERT_EQ(regex.matches(subject), start.has_value());
  ASSERT_EQ(regex.advance(subject, match), start == 0U);
  ASSERT_EQ(regex.step(subject, match), start.has_value());

  const std::string lines = "zz\n" + subject + "\nzz";
  // The line before the subject wins if it matches. The one after it is the same, so it can never
  // be the first to match, and none stands for no line.
  const std::string first = regex.matches("zz") ? "zz" : start ? subject : "none";
  ASSERT_EQ(regex.find_line(lines).value_or("none"), first);

  if (!start) return;
  ASSERT_EQ(match.loc1, reference.text(0, *start).size());
  ASSERT_EQ(match.loc2, reference.text(0, reference.end).size());
  // Without a group, open and close are both 0, and the engine's first group must be empty too.
  ASSERT_EQ(match.groups[0], reference.text(reference.open, reference.close));
}

void compare_in(const std::vector<std::string>& settings, Characters alphabet) {
  constexpr int kExpressions = 2000;
  constexpr int kSubjects = 10;
  // Set before any expression is compiled, and kept until the last subject has been matched.
  const test::LocaleScope locale(settings);
  Generator generator(std::move(alphabet));
  // A failed ASSERT in compare leaves only that function, so the loop itself has to stop after a
  // failure.
  for (int i = 0; i < kExpressions && !testing::Test::HasFailure(); ++i) {
    const Expression expression = generator.expression();
    Regex regex;
    ASSERT_EQ(regex.compile(expression.text), RegexError::None) << expression.text;
    for (int j = 0; j < kSubjects; ++j) compare(regex, {expression, generator.subject()});
  }
}

TEST(RegexAtRandom, SingleBytes) { compare_in({"LC_ALL=C"}, {"a", "b", "\xe9"}); }

// The letters take one, two and three bytes.
TEST(RegexAtRandom, Utf8) { compare_in(test::utf8_locale(), {"a", "é", "€"}); }

// Two of these characters in a row hold the bytes of another.
TEST(RegexAtRandom, Euc) {
  // For example, \xb0\xb1 twice holds \xb1\xb0 in its middle, where no character begins, so a
  // search by bytes would find a false match.
  compare_in(test::euc_locale(), {"a", "\xb0\xb1", "\xb1\xb0", "\x8f\xb0\xb1"});
}

}  // namespace
}  // namespace velmora
