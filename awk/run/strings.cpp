// substr, index, matching, substitution and formatting. Positions and lengths count bytes.

#include <algorithm>

#include "awk/data/format.h"
#include "awk/data/numbers.h"
#include "awk/run/evaluate.h"
#include "platform/charset.h"

namespace velmora::awk {
namespace {

// The position of a match, as match() gives it; RSTART and RLENGTH tell the rest.
Value& report_match(Interpreter& awk, std::optional<Match> match) {
  // Offsets count from 0 but awk's positions from 1: a match of 3 bytes at offset 2 sets RSTART to
  // 3 and RLENGTH to 3. Without a match they become 0 and -1.
  const double start = match ? static_cast<double>(match->start) + 1 : 0;
  setfval(awk.variables.rstart, start);
  setfval(awk.variables.rlength, match ? static_cast<double>(match->length) : -1);
  return new_number(awk, start);
}

// Builds the result of sub or gsub.
class Substitution {
 public:
  // Only a view of the subject and a reference to the result are kept, so both must outlive this
  // object, and the subject must not change during run().
  Substitution(Op op, std::string_view subject, std::string& result)
      : global_(op == Op::Gsub), subject_(subject), result_(result) {}

  // Gives the number of replacements, from the first match on.
  int run(Dfa& machine, Match first, std::string_view replacement) {
    int count = 0;
    std::size_t done = 0;
    bool after_match = false;  // that was not empty; an empty one right after it does not count
    for (std::optional<Match> match = first; match; match = machine.pmatch(subject_, done)) {
      const bool at_end = match->end() == subject_.size();
      const bool stands_still = match->length == 0 && !at_end;
      append(subject_.substr(done, match->start - done));
      if (!stands_still || !after_match) {
        expand(replacement, subject_.substr(match->start, match->length));
        ++count;
      }
      done = match->end();
      if (at_end || !global_) break;
      if (stands_still) {
        // An empty match does not move `done`, and the same one would be found forever. Stepping
        // over a whole character, not a byte, keeps later matches from starting in the middle of
        // one.
        done += decode(subject_.substr(done)).length;
        append(subject_.substr(match->end(), done - match->end()));
      }
      after_match = !stands_still;
    }
    // The tail after the last match, which for sub is everything after the first; nothing is left
    // if the match reached the end.
    append(subject_.substr(done));
    return count;
  }

 private:
  void append(std::string_view text) {
    result_ += text;
    if (result_.size() > kMaxRecord) {
      fatal(":40:%s() result %.20s too big", global_ ? "gsub" : "sub", result_);
    }
  }

  // An & stands for the matched text and \& for a plain one: with "ab" matched, `[&]\&` becomes
  // `[ab]&`. Backslashes elsewhere are copied unchanged.
  void expand(std::string_view replacement, std::string_view matched) {
    for (std::size_t mark = 0; (mark = replacement.find('&')) != std::string_view::npos;) {
      const bool escaped = replacement.substr(0, mark).ends_with('\\');
      append(replacement.substr(0, escaped ? mark - 1 : mark));
      append(escaped ? "&" : matched);
      replacement.remove_prefix(mark + 1);
    }
    append(replacement);
  }

  bool global_;
  std::string_view subject_;
  std::string& result_;
};

// Evaluates each argument only when the format asks for it.
class ArgumentList final : public ArgumentSource {
 public:
  ArgumentList(Interpreter& awk, std::string_view format, const Node* list)
      : awk_(awk), format_(format), next_(list) {}

  double number() override { return awk::number(awk_, take()); }
  std::string_view text() override { return awk::text(awk_, take()); }

  char character() override {
    Value& value = take();
    // A number is taken as a character code, so 65 prints A, even if the cell also has a string.
    // Otherwise the first byte counts, or a NUL if there is none.
    if (value.has(T_NUM)) return static_cast<char>(to_integer(value.num));
    const std::string_view string = awk::text(awk_, value);
    return string.empty() ? '\0' : string.front();
  }

  // Arguments beyond what the format uses are still evaluated for their side effects, such as the
  // j++ in printf("%d", i, j++).
  void take_rest() {
    while (next_ != nullptr) take();
  }

 private:
  Value& take() {
    if (next_ == nullptr) fatal(":61:Not enough args in printf(%s)", format_);
    // Lets go of the previous argument before the next is evaluated, so a view given by text()
    // lasts only until the next call of take().
    current_.reset();
    return *current_.emplace(hold(awk_, std::exchange(next_, next_->link)));
  }

  Interpreter& awk_;
  std::string_view format_;
  const Node* next_;
  std::optional<Held> current_;
};

}  // namespace

Value& substr(Interpreter& awk, const Node& node) {
  const Held source = hold(awk, node.args[0]);
  const Held start = hold(awk, node.args[1]);
  std::optional<Held> length;
  if (node.args[2] != nullptr) length.emplace(hold(awk, node.args[2]));
  const std::string_view string = text(awk, *source);
  if (string.empty()) return new_string(awk, "");

  const std::int64_t end = std::ssize(string) + 1;
  // Limiting m first and then n to what remains keeps the call below in bounds. For "hello", where
  // end is 6, start 2 and length 3 give "ell"; start 9 becomes 6, which leaves n = 0 and an empty
  // string.
  const auto m = std::clamp<std::int64_t>(to_integer(number(awk, *start)), 1, end);
  const auto n =
      std::clamp<std::int64_t>(length ? to_integer(number(awk, **length)) : end, 0, end - m);
  trace("substr: m=%d, n=%d, s=%s\n", m, n, string);
  return new_string(awk, string.substr(m - 1, n));
}

Value& x_index(Interpreter& awk, const Node& node) {
  const Held source = hold(awk, node.args[0]);
  const Held sought = hold(awk, node.args[1]);
  const std::string_view string = text(awk, *source);
  const std::size_t found = string.find(text(awk, *sought));
  // A failed search gives npos, which is never below the size, so it turns into 0. An empty string
  // sought is found at 1, or at 0 if the source is empty as well.
  return new_number(awk, found < string.size() ? static_cast<double>(found) + 1 : 0);
}

Value& x_match(Interpreter& awk, const Node& node) {
  // match() needs a position from pmatch(), and ~ and !~ only a yes or no from re_match(), so the
  // machines are requested with different anchors.
  const Anchor anchor = node.op == Op::MatchFcn ? Anchor::Start : Anchor::Anywhere;
  Value& operand = evaluate(awk, node.args[1]);
  // A pattern not yet compiled is evaluated after the subject and might change it, hence the
  // snapshot; with a ready machine nothing more is evaluated and a hold will do.
  const Held subject = node.machine ? hold(awk, operand) : snapshot(awk, operand);
  Dfa& machine = node.machine
                     ? *node.machine
                     : awk.patterns.dfa_cached(text(awk, *hold(awk, node.args[0])), anchor);
  const std::string_view string = text(awk, *subject);
  if (node.op == Op::MatchFcn) return report_match(awk, machine.pmatch(string));
  return truth(awk, machine.re_match(string) == (node.op == Op::Match));
}

Value& x_substitute(Interpreter& awk, const Node& node) {
  const Held target = hold(awk, node.args[2]);
  // The pattern and the replacement may assign to the target while they are evaluated, and the
  // matches refer to the string as it was before.
  const Held subject = snapshot(awk, *target);
  std::optional<Held> pattern;
  if (!node.machine) pattern.emplace(snapshot(awk, evaluate(awk, node.args[0])));
  const Held replacement = hold(awk, node.args[1]);
  // Only now, since any evaluation may push a machine out of the cache.
  Dfa& machine = pattern ? awk.patterns.dfa_cached((*pattern)->str, Anchor::Start) : *node.machine;

  int count = 0;
  // Without a match the target is not assigned at all, not even its own value.
  if (const std::optional<Match> first = machine.pmatch(subject->str)) {
    const Held result = hold(awk, awk.variables.pool.gtemp("sub"));
    Substitution substitution(node.op, subject->str, result->storage);
    count = substitution.run(machine, *first, text(awk, *replacement));
    set_stored_string(*result);
    assign(awk, *target, result->str);
  }
  // gsub gives its count, while sub, which replaces at most once, gives a truth cell that
  // is_true() can recognise.
  return node.op == Op::Gsub ? new_number(awk, count) : truth(awk, count > 0);
}

Value& format_list(Interpreter& awk, const Node& list, std::string_view too_long) {
  // The arguments are evaluated while the format is being read, and one of them may assign to the
  // variable it came from.
  const Held format = snapshot(awk, evaluate(awk, &list));
  ArgumentList arguments(awk, format->str, list.link);
  Value& result = awk.variables.pool.gtemp("format");
  if (!format_args(result.storage, format->str, arguments)) fatal(too_long, result.storage);
  arguments.take_rest();
  set_stored_string(result);
  return result;
}

Value& x_sprintf(Interpreter& awk, const Node& node) {
  return format_list(awk, *node.args[0], kSprintfTooLong);
}

}  // namespace velmora::awk
