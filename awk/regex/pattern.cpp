/*
 * Parses a regular expression in one pass into a graph of positions linked by `next`. parse()
 * keeps a stack of open groups, appends each primary with its repetitions to the current sequence,
 * and folds that sequence into the alternatives at a '|', a ')' or the end. Fragments refer to
 * positions by index, so they stay valid while the vector grows. The Final position is added last,
 * and the matcher depends on that.
 */
#include "awk/regex/pattern.h"

#include <optional>
#include <utility>

#include "awk/fatal.h"
#include "awk/text.h"
#include "awk/trace.h"
#include "platform/charset.h"
#include "platform/text.h"

namespace velmora::awk {
namespace {

using Kind = Position::Kind;

constexpr std::string_view kSyntaxError = ":3:Syntax error in regular expression %s at %s";
constexpr std::string_view kIllegalPrimary = ":9:Illegal primary in regular expression %s at %s";

// A piece of the graph with one way in and one way out: the `next` of `last`, which is not yet set.
struct Fragment {
  PositionIndex first;
  PositionIndex last;
};

// What has been read of the whole expression, or of one in parentheses.
struct Group {
  // The branches already ended by a '|', merged into one.
  std::optional<Fragment> alternatives;
  // The branch being read; unset until it has its first primary.
  std::optional<Fragment> sequence;
};

// Open groups lie on a stack of their own, so that no nesting is too deep.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text), rest_(text) {}

  Pattern parse() {
    std::vector<Group> groups(1);
    while (!rest_.empty()) {
      if (rest_.starts_with('|')) {
        end_alternative(groups.back());
        rest_.remove_prefix(1);
      } else if (rest_.starts_with(')')) {
        const Fragment group = end_alternative(groups.back());
        groups.pop_back();
        // The outermost group was popped, so this ')' has no partner.
        if (groups.empty()) fatal(kSyntaxError, text_, rest_);
        rest_.remove_prefix(1);
        append(groups.back(), group);
      } else if (rest_.starts_with('^') && groups.back().sequence) {
        // Within a group, '^' may only begin a branch: `(^a)` and `a|^b` pass, but `a^b` is fatal.
        fatal(kSyntaxError, text_, rest_);
      } else if (take("()")) {
        // Has to be tried before a plain '(', because a group that closes without any primary is
        // fatal.
        append(groups.back(), add(Kind::Empty));
      } else if (take("(")) {
        groups.emplace_back();
      } else {
        append(groups.back(), primary());
      }
    }
    const Fragment whole = end_alternative(groups.back());
    if (groups.size() > 1) fatal(kSyntaxError, text_, rest_);
    pattern_.first = join(whole, add(Kind::Final)).first;
    return std::move(pattern_);
  }

 private:
  bool take(std::string_view token) { return take_prefix(rest_, token); }

  Fragment add(Kind kind, std::uint32_t value = 0) {
    const auto index = static_cast<PositionIndex>(pattern_.positions.size());
    pattern_.positions.push_back({kind, value});
    return {index, index};
  }

  Fragment add_class(CharClass set) {
    pattern_.classes.push_back(std::move(set));
    return add(Kind::Class, pattern_.classes.size() - 1);
  }

  Fragment join(Fragment left, Fragment right) {
    pattern_.positions[left.last].next = right.first;
    return {left.first, right.last};
  }

  // Both branches lead to a shared empty position. For `a|b`, with the bytes at 0 and 1, the
  // meeting point is 2 and the fork is 3, with value 0 and next 1; the result runs from 3 to 2.
  Fragment either(Fragment left, Fragment right) {
    const Fragment meeting = add(Kind::Empty);
    join(left, meeting);
    return join(add(Kind::Fork, left.first), join(right, meeting));
  }

  // Adds a primary to a group, with the repetitions that follow it.
  void append(Group& group, Fragment piece) {
    for (;;) {
      if (take("?")) {
        piece = either(piece, add(Kind::Empty));
      } else if (take("+")) {
        // The fork comes after the piece and leads back to it or onward, so the piece is taken at
        // least once.
        piece = join(piece, add(Kind::Fork, piece.first));
      } else if (take("*")) {
        const Fragment loop = add(Kind::Fork, piece.first);
        join(piece, loop);
        // The same loop as for '+', but entered at the fork, which allows no pass at all.
        piece = loop;
      } else {
        break;
      }
    }
    group.sequence = group.sequence ? join(*group.sequence, piece) : piece;
  }

  // Clears the sequence for the next branch. A branch without a primary is fatal, as in `a|` or
  // `(|b)`.
  Fragment end_alternative(Group& group) {
    if (!group.sequence) fatal(kIllegalPrimary, text_, rest_);
    const Fragment last = *std::exchange(group.sequence, std::nullopt);
    group.alternatives = group.alternatives ? either(*group.alternatives, last) : last;
    return *group.alternatives;
  }

  Fragment primary() {
    if (rest_.starts_with('*') || rest_.starts_with('+') || rest_.starts_with('?')) {
      fatal(kIllegalPrimary, text_, rest_);
    }
    if (take("^")) return add(Kind::Beginning);
    if (take("$")) return add(Kind::End);
    if (take(".")) return add_class({.negated = true});
    if (take("[")) return bracket_expression();
    if (take("\\") && (rest_.empty() || decode(rest_).length == 1)) {
      const unsigned value = take_escape(rest_);
      return value == 0 ? add(Kind::End) : add(Kind::Byte, value);  // a NUL ends every string
    }
    // Also reached by a multibyte character after a backslash, which has been taken by now, so the
    // character stands for itself.
    const Character character = decode(rest_);
    rest_.remove_prefix(character.length);
    if (character.length == 1) return add(Kind::Byte, character.code);
    // A Byte position compares the first byte only, so a multibyte character needs a class of its
    // own.
    return add_class({.wide = {{character.code, character.code}}});
  }

  Fragment bracket_expression() {
    const bool negated = take("^");
    std::size_t length = 0;
    for (; length < rest_.size() && rest_[length] != ']'; ++length) {
      if (rest_[length] == '\n') fatal(":10:Newline in character class %s...", text_);
      // Steps over the escaped byte, so that `\]` does not close the brackets.
      if (rest_[length] == '\\') ++length;
    }
    // The length can pass the end by one when the text stops at a backslash.
    if (length >= rest_.size()) fatal(":4:Nonterminated character class %s", text_);
    const std::string members = cclenter(rest_.substr(0, length));
    rest_.remove_prefix(length + 1);

    // `[]` takes nothing, while `[^]` goes on to become a class that takes any character.
    if (members.empty() && !negated) return add(Kind::Empty);
    CharClass set = class_of(members);
    set.negated = negated;
    return add_class(std::move(set));
  }

  std::string_view text_;
  std::string_view rest_;
  Pattern pattern_;
};

}  // namespace

Pattern re_parse(std::string_view text) {
  trace("Reparse <%s>\n", text);
  if (text.empty()) fatal(":8:Empty regular expression");
  return Parser(text).parse();
}

}  // namespace velmora::awk
