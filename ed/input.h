// The characters of commands: from standard input, or from a command list that stands in for it.
#pragma once

#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>

#include "ed/display.h"
#include "ed/errors.h"
#include "platform/shared_reader.h"

namespace velmora::ed {

constexpr int kEndOfInput = -1;

class Input {
 public:
  // The display is flushed before every wait for input.
  explicit Input(Display& display) : display_(display) {}

  // The next byte, or kEndOfInput. NUL bytes are dropped. A noted signal is thrown.
  int getchr() {
    while (next_byte() == '\0') continue;
    return lastc_;
  }

  // The same with NUL bytes.
  int next_byte() {
    if (peekc_) {
      lastc_ = *peekc_;
      peekc_.reset();
    } else {
      lastc_ = read_byte();
    }
    return lastc_;
  }

  // Has the last character read again.
  void push_back() { peekc_ = lastc_; }

  // Reads the next character if it is this one.
  bool take(char wanted);

  // Reads the digits that come next; a value beyond kHugeNumber is given as that.
  std::int64_t number();
  static constexpr std::int64_t kHugeNumber = std::int64_t{1} << 48;

  // The bytes of the next multibyte character: none at the end of input, nothing if it is invalid.
  std::optional<std::string> character();

  // While this exists, input comes from the list and ends with it.
  class List {
   public:
    List(Input& input, std::string_view commands) : input_(input) { input_.globp_ = commands; }
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    ~List() {
      input_.globp_.reset();
      input_.forget_line();
    }

   private:
    Input& input_;
  };

  bool in_list() const { return globp_.has_value(); }
  bool list_goes_on() const { return globp_ && !globp_->empty(); }

  // After an error: drops the rest of the command line or list, and all the rest of a script file.
  void discard();

  // Takes the command line for complete, so that `discard` will not wait for its end.
  void forget_line() {
    peekc_.reset();
    lastc_ = '\n';
  }

  // Leaves all that is unread to whoever reads standard input next.
  void give_back() { reader_.give_back(); }

  // Whether a read has failed, which has been reported.
  bool failed() const { return failed_; }

 private:
  // Every byte of a command or of typed text comes through here: only a refill costs a call.
  int read_byte() {
    check_signals();
    if (globp_) return take_from_list();
    if (reader_.empty() && !refill()) return kEndOfInput;
    return static_cast<unsigned char>(reader_.take());
  }

  int take_from_list() {
    if (globp_->empty()) return kEndOfInput;
    const auto byte = static_cast<unsigned char>(globp_->front());
    globp_->remove_prefix(1);
    return byte;
  }

  bool refill();

  Display& display_;
  SharedReader reader_{STDIN_FILENO};
  const bool terminal_ = isatty(STDIN_FILENO) != 0;
  std::optional<std::string_view> globp_;  // what is left of the command list
  std::optional<int> peekc_;
  int lastc_ = '\n';
  bool failed_ = false;
};

}  // namespace velmora::ed
