#include "pg/command_reader.h"

#include <string_view>
#include <utility>
#include <vector>

#include "platform/charset.h"
#include "platform/text.h"

namespace velmora::pg {
namespace {

constexpr std::size_t kMaxCommand = 1023;

constexpr std::string_view onekey_cmds = "h\f.wz\004dqQfl np$";
constexpr std::string_view kSearches = "/?^";
constexpr std::string_view kOtherCommands = "s!";

// A backslash before one of these is part of the pattern, and stays.
constexpr std::string_view kPatternEscapes = "(){}123456789.*[]^$";

enum class State { Start, Signed, Counting, Argument, Pattern, Complete };

// The state after a key; nothing if the key is refused.
std::optional<State> set_state(State state, char key, bool nflag) {
  if (state == State::Argument || state == State::Pattern) return state;
  if (state == State::Start) {
    if (key == '\t' || (key == ' ' && !nflag)) return state;
    if (key == '+' || key == '-') return State::Signed;
  }
  if (is_digit(key)) return State::Counting;
  if (is_one_of(key, onekey_cmds)) return nflag ? State::Complete : State::Argument;
  if (is_one_of(key, kSearches)) return State::Pattern;
  if (is_one_of(key, kOtherCommands)) return State::Argument;
  return std::nullopt;
}

std::string visible(std::string_view key) {
  return is_control(key.front()) ? caret_form(key.front()) : std::string(key);
}

class Reader {
 public:
  Reader(Terminal& terminal, PromptLine& line, bool nflag)
      : terminal_(terminal), keyboard_(terminal), line_(line), nflag_(nflag) {}

  std::optional<std::string> read();

 private:
  // A character of the command, and the state that erasing it leads back to.
  struct Typed {
    std::size_t start;
    State before;
  };

  std::optional<std::string> next_key();
  bool accept(std::string_view key);
  void erase();

  Terminal& terminal_;
  Keyboard keyboard_;
  PromptLine& line_;
  bool nflag_;
  std::string cmdbuf_;
  std::vector<Typed> typed_;
  State state_ = State::Start;
  bool escaped_ = false;  // the last character is a backslash that quotes the next
};

std::optional<std::string> Reader::read() {
  while (state_ != State::Complete) {
    const std::optional<std::string> key = next_key();
    if (!key) return std::nullopt;
    const bool may_edit = !escaped_ && key->size() == 1;
    if (may_edit && key->front() == '\n') break;
    if (may_edit && keyboard_.is_erase(key->front())) {
      erase();
    } else if (may_edit && keyboard_.is_kill(key->front())) {
      if (terminal_.capabilities().hard_copy) line_.echo(visible(*key));
      return std::nullopt;
    } else if (!accept(*key)) {
      terminal_.ring_bell();
    }
  }
  line_.kill_line();
  return cmdbuf_;
}

// The bytes of the next character that can be typed at all; nothing if a signal is noted.
std::optional<std::string> Reader::next_key() {
  constexpr std::uint32_t kLastAscii = 127;
  std::string key;
  while (const std::optional<char> byte = keyboard_.readch()) {
    key += *byte;
    const Character character = decode(key);
    if (character.truncated) continue;
    if (character.code <= kLastAscii || wisprint(character)) return key;
    // The byte that spoiled a sequence may be a key of its own.
    if (!character.valid && key.size() > 1) keyboard_.push_back(*byte);
    terminal_.ring_bell();
    key.clear();
  }
  return std::nullopt;
}

bool Reader::accept(std::string_view key) {
  const std::string shown = visible(key);
  // Spent even on a key that is refused, so that newline, erase and kill work again at once.
  const bool quoted = std::exchange(escaped_, false);
  const bool replaces =
      quoted && !(state_ == State::Pattern && is_one_of(key.front(), kPatternEscapes));
  // A key that takes the place of its backslash has that backslash's room too.
  const std::string_view freed = replaces ? "\\" : "";
  if (cmdbuf_.size() - freed.size() + key.size() > kMaxCommand ||
      !line_.has_room_for(shown, freed)) {
    return false;
  }

  if (replaces) erase();
  escaped_ = !quoted && key == "\\";
  const std::optional<State> next = escaped_ ? state_ : set_state(state_, key.front(), nflag_);
  if (!next) return false;

  typed_.push_back({cmdbuf_.size(), std::exchange(state_, *next)});
  cmdbuf_ += key;
  line_.echo(shown);
  return true;
}

void Reader::erase() {
  if (typed_.empty()) return;
  const auto [start, before] = typed_.back();
  typed_.pop_back();
  line_.rub_out(visible(cmdbuf_.substr(start)));
  cmdbuf_.resize(start);
  state_ = before;
}

}  // namespace

std::optional<std::string> ttyin(Terminal& terminal, PromptLine& line, bool nflag) {
  return Reader(terminal, line, nflag).read();
}

}  // namespace velmora::pg
