// Errors and warnings, with the place in the program and in the input where they arose.
#pragma once

#include <string>
#include <string_view>

#include "awk/fatal.h"
#include "platform/message.h"
#include "platform/writer.h"

namespace velmora::awk {

class Source;
class Variables;

enum class Phase { Options, Parsing, Running };

class Diagnostics {
 public:
  // `out` is flushed ahead of a warning or a fatal error.
  Diagnostics(Source& source, const Variables& variables, Writer& out)
      : source_(source), variables_(variables), out_(out) {}

  // A syntax error stops nothing, but keeps the program from being run. Only the first few show.
  void yyerror(std::string_view text);

  template <typename... Values>
  void syntax_error(std::string_view reference, const Values&... values) {
    yyerror(message_text(reference, values...));
  }

  template <typename... Values>
  [[gnu::cold]] void warning(std::string_view reference, const Values&... values) {
    rt_error(Severity::Warning, message_text(reference, values...));
  }

  void report(const Fatal& error);

  // Reads the rest of the program and tells which brackets do not balance, once in a run.
  void brace_report();

  Phase phase = Phase::Options;
  int errorflag = 0;                       // the exit status so far
  bool data_lost = false;                  // a read or a write has failed
  int current_line = 0;                    // of the node that was last begun, while running
  std::string_view current_function_name;  // of the definition being parsed

 private:
  void rt_error(Severity severity, std::string_view message);
  void show_context();

  Source& source_;
  const Variables& variables_;
  Writer& out_;
  int syntax_error_count_ = 0;
  bool context_shown_ = false;
  bool brace_report_done_ = false;
};

}  // namespace velmora::awk
