// Standard output: lines of the buffer, counts and messages, all in the order of their making.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "ed/line_format.h"
#include "platform/message.h"
#include "platform/writer.h"

namespace velmora::ed {

class Display {
 public:
  explicit Display(Writer out) : out_(std::move(out)) { out_.stop_at_signals(); }

  // Shows a line: in list mode, with its tabs expanded, or as it is.
  void puts(std::string_view line);

  void putd(std::int64_t number, char after = '\n') {
    out_.write_number(number);
    out_.put(after);
  }

  void write(std::string_view text) { out_.write(text); }

  template <typename... Arguments>
  void message(Severity severity, std::string_view reference, const Arguments&... arguments) {
    out_.write(diagnostic(severity, reference, arguments...));
  }

  // Complains if the format specification finds the line too long.
  void check_length(std::string_view line, std::int64_t number) {
    if (fss.in_effect && fss.size != 0) check_expanded_length(line, number);
  }

  // For before a wait, and before anything else may write to the same place.
  void flush();

  // Goes on after a signal, which may have cut a blocked write short.
  void resume() { out_.resume(); }

  // Whether all output has been written; says so on standard error if not.
  [[nodiscard]] bool finish();

  bool listf = false;  // list mode
  FormatSpec fss;

 private:
  void put_listed(std::string_view line);
  void put_expanded(std::string_view line);
  void check_expanded_length(std::string_view line, std::int64_t number);

  Writer out_;
  Expansion expansion_;
};

}  // namespace velmora::ed
