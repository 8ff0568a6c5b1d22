// Matching, by a deterministic automaton whose states are built as the subjects call for them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "awk/regex/pattern.h"

namespace velmora::awk {

// Whether a machine finds a match wherever it lies, or only one that begins where it is started.
enum class Anchor { Anywhere, Start };

struct Match {
  std::size_t start;
  std::size_t length;

  std::size_t end() const { return start + length; }
};

class Dfa {
 public:
  // Whether there is a match. For Anchor::Anywhere.
  bool re_match(std::string_view subject);

  // The leftmost-longest match that starts at `from` or later, and the same among those that are
  // not empty. For Anchor::Start.
  std::optional<Match> pmatch(std::string_view subject, std::size_t from = 0) {
    return search(subject, from, 0);
  }
  std::optional<Match> nematch(std::string_view subject, std::size_t from = 0) {
    return search(subject, from, 1);
  }

  // When this many states are in use, all but the first few are forgotten.
  static constexpr std::size_t kMaxStates = 256;

  Dfa(Pattern pattern, Anchor anchor);

 private:
  using StateIndex = std::uint8_t;
  using PositionSet = std::vector<PositionIndex>;  // sorted, and without forks and empty positions

  // The states that are always there.
  enum : StateIndex { kUnknown, kDead, kInner, kInitial, kFixedStates };

  struct State {
    std::array<StateIndex, 256> transitions{};  // by byte; never known for part of a character
    bool accepting = false;
    bool accepting_at_end = false;  // of the subject
    PositionSet positions;
  };

  // Moves `at` past a character of the subject.
  StateIndex advance(StateIndex state, std::string_view subject, std::size_t& at) {
    const StateIndex next = states_[state].transitions[static_cast<unsigned char>(subject[at])];
    if (next != kUnknown) [[likely]] {
      ++at;
      return next;
    }
    const std::string_view character = first_character(subject.substr(at));
    at += character.size();
    return cgoto(state, character);
  }

  static std::string_view first_character(std::string_view text);
  std::optional<Match> search(std::string_view subject, std::size_t from, std::size_t shortest);
  StateIndex cgoto(StateIndex from, std::string_view character);
  std::vector<PositionIndex> successors(const PositionSet& set, auto takes) const;
  PositionSet closure(std::vector<PositionIndex> pending);
  bool holds_final(const PositionSet& set) const;
  void add_state(PositionSet set);
  void recycle();

  Pattern pattern_;
  Anchor anchor_;
  std::vector<State> states_;
  std::vector<std::uint64_t> marks_;  // for each position, the last closure that reached it
  std::uint64_t closure_count_ = 0;
};

// A text that is no regular expression is fatal.
std::unique_ptr<Dfa> makedfa(std::string_view text, Anchor anchor);

// The machines for patterns that a program computes while it runs.
class DfaCache {
 public:
  // The machine lasts until the next call.
  Dfa& dfa_cached(std::string_view text, Anchor anchor);

 private:
  struct Entry {
    std::string pattern_text;
    Anchor anchored;
    std::uint64_t use_count;
    std::unique_ptr<Dfa> machine;
  };

  std::vector<Entry> entries_;
};

}  // namespace velmora::awk
