/*
 * Runs a pattern over a subject one character at a time, building each state when it is first
 * needed. re_match() and search() step through advance(), which falls back on cgoto() where a
 * transition is unknown. cgoto() gathers the positions that take the character, closes them over
 * forks and empty positions, and finds or adds the state with that set. When the table is full,
 * recycle() keeps only the fixed states. DfaCache holds whole machines, by text and anchor.
 */
#include "awk/regex/dfa.h"

#include <algorithm>
#include <utility>

#include "awk/fatal.h"
#include "platform/charset.h"

namespace velmora::awk {
namespace {

using Kind = Position::Kind;

constexpr std::size_t kCacheSize = 20;
constexpr std::string_view kTooBig = ":5:Regular expression too big: out of space in %s";

auto is_a(Kind kind) {
  return [kind](const Position& position) { return position.kind == kind; };
}

}  // namespace

// Where the positions of a set lead that take what is being read.
std::vector<PositionIndex> Dfa::successors(const PositionSet& set, auto takes) const {
  std::vector<PositionIndex> found;
  for (const PositionIndex index : set) {
    const Position& position = pattern_.positions[index];
    if (takes(position)) found.push_back(position.next);
  }
  return found;
}

// The states must be added in the order of the enum, from kUnknown to kInitial. kInitial is kInner
// with the step over each Beginning already made: for `^a`, kInner holds just the Beginning, and
// kInitial also holds the `a`.
Dfa::Dfa(Pattern pattern, Anchor anchor)
    : pattern_(std::move(pattern)), anchor_(anchor), marks_(pattern_.positions.size()) {
  states_.reserve(kFixedStates);
  add_state({});
  add_state({});
  add_state(closure({pattern_.first}));
  std::vector<PositionIndex> begun = successors(states_[kInner].positions, is_a(Kind::Beginning));
  begun.push_back(pattern_.first);
  add_state(closure(std::move(begun)));
}

bool Dfa::re_match(std::string_view subject) {
  StateIndex state = kInitial;
  for (std::size_t at = 0; !states_[state].accepting && at < subject.size();) {
    state = advance(state, subject, at);
    if (state == kDead) return false;
  }
  // An accepting state also accepts at the end, so this answers for both ways out of the loop.
  return states_[state].accepting_at_end;
}

// Tries each start in turn and keeps the last accepting end, which is the longest. For `a*` on
// "baa", a shortest of 0 gives the empty match at 0, while 1 rejects that and finds start 1,
// length 2. `from` may be at most the subject's size.
std::optional<Match> Dfa::search(std::string_view subject, std::size_t from, std::size_t shortest) {
  for (std::size_t start = from;;) {
    std::optional<std::size_t> end;
    StateIndex state = start == 0 ? kInitial : kInner;
    std::size_t at = start;
    for (; state != kDead && at < subject.size(); state = advance(state, subject, at)) {
      if (states_[state].accepting) end = at;
    }
    if (states_[state].accepting_at_end) end = at;
    if (end && *end - start >= shortest) return Match{start, *end - start};
    // Checked after the attempt, so that an empty match at the very end is still found.
    if (start == subject.size()) return std::nullopt;
    start += first_character(subject.substr(start)).size();
  }
}

std::string_view Dfa::first_character(std::string_view text) {
  return {text.data(), decode(text).length};
}

Dfa::StateIndex Dfa::cgoto(StateIndex from, std::string_view character) try {
  const auto byte = static_cast<unsigned char>(character.front());
  std::vector<PositionIndex> reached = successors(states_[from].positions, [&](const Position& p) {
    if (p.kind == Kind::Class) return pattern_.classes[p.value].class_has(character);
    return p.kind == Kind::Byte && p.value == byte;
  });
  // Starting afresh at every character is what finds a match wherever it lies.
  if (anchor_ == Anchor::Anywhere) reached.push_back(pattern_.first);
  PositionSet set = closure(std::move(reached));

  // The search skips kUnknown, whose set is empty too, so that an empty set is found as kDead.
  const auto known =
      std::ranges::find(states_.begin() + kDead, states_.end(), set, &State::positions);
  const auto index = static_cast<std::size_t>(known - states_.begin());
  if (index == kMaxStates) {
    recycle();  // `from` may be gone with the rest, so this transition is not recorded
    add_state(std::move(set));
    return kFixedStates;
  }
  if (known == states_.end()) add_state(std::move(set));
  // A lead byte does not tell which multibyte character follows, so only a byte that is a whole
  // character gets a transition.
  if (byte < 0x80 || !multibyte_locale()) states_[from].transitions[byte] = index;
  return index;
} catch (const std::bad_alloc&) {
  fatal(kTooBig, "cgoto");
}

// All that can be reached from some positions without reading anything.
Dfa::PositionSet Dfa::closure(std::vector<PositionIndex> pending) {
  ++closure_count_;
  PositionSet set;
  while (!pending.empty()) {
    const PositionIndex index = pending.back();
    pending.pop_back();
    // A mark equal to the current count means already visited. This ends the loops that
    // repetitions make, and the marks never need clearing.
    if (std::exchange(marks_[index], closure_count_) == closure_count_) continue;
    const Position& position = pattern_.positions[index];
    if (position.kind == Kind::Fork) pending.push_back(position.value);
    if (position.kind == Kind::Fork || position.kind == Kind::Empty) {
      pending.push_back(position.next);
    } else {
      set.push_back(index);
    }
  }
  std::ranges::sort(set);
  return set;
}

bool Dfa::holds_final(const PositionSet& set) const {
  // Relies on closure() sorting the set and on the parser adding the Final position last, with the
  // highest index.
  return !set.empty() && pattern_.positions[set.back()].kind == Kind::Final;
}

void Dfa::add_state(PositionSet set) {
  State& state = states_.emplace_back();
  state.accepting = holds_final(set);
  state.accepting_at_end =
      state.accepting || holds_final(closure(successors(set, is_a(Kind::End))));
  state.positions = std::move(set);
}

void Dfa::recycle() {
  states_.resize(kFixedStates);
  // The states that stay may point to some that are gone, whose indexes will be used again.
  for (State& state : states_) state.transitions.fill(kUnknown);
}

std::unique_ptr<Dfa> makedfa(std::string_view text, Anchor anchor) {
  return allocating([&] { return std::make_unique<Dfa>(re_parse(text), anchor); }, kTooBig,
                    "makedfa");
}

Dfa& DfaCache::dfa_cached(std::string_view text, Anchor anchor) {
  for (Entry& entry : entries_) {
    if (entry.anchored != anchor || entry.pattern_text != text) continue;
    ++entry.use_count;
    return *entry.machine;
  }
  // Made before a slot is chosen, so that a fatal expression leaves the cache as it was. With 20
  // entries in use, the least used one is then replaced.
  Entry made{std::string(text), anchor, 1, makedfa(text, anchor)};
  Entry& slot = entries_.size() < kCacheSize
                    ? entries_.emplace_back()
                    : *std::ranges::min_element(entries_, {}, &Entry::use_count);
  slot = std::move(made);
  return *slot.machine;
}

}  // namespace velmora::awk
