/*
 * Writes errors and warnings to standard error, with the place they belong to. How much of a place
 * is told depends on `phase`: nothing while options are read, the source context while parsing,
 * the line of the current node while running. Flags keep the context and the report on brackets
 * from appearing twice.
 */
#include "awk/diagnostics.h"

#include <utility>

#include "awk/data/variables.h"
#include "awk/syntax/source.h"

namespace velmora::awk {
namespace {

constexpr int kMaxSyntaxErrors = 3;

void print_line(const std::string& line) { write_standard_error(line + '\n'); }

// A positive depth counts brackets left open, a negative one those closed too often: 2 gives "2
// missing }'s", -1 gives "Extra }", and 0 prints nothing.
void brace_report_one(int depth, char closing) {
  if (depth == 1) pfmt(Severity::Error, ":21:Missing %c\n", closing);
  if (depth > 1) pfmt(Severity::Error, ":22:%d missing %c's\n", depth, closing);
  if (depth == -1) pfmt(Severity::Error, ":23:Extra %c\n", closing);
  if (depth < -1) pfmt(Severity::Error, ":24:%d extra %c's\n", -depth, closing);
}

}  // namespace

void Diagnostics::yyerror(std::string_view text) {
  // Further errors are dropped in silence; the three before them have already set `errorflag`.
  if (syntax_error_count_ == kMaxSyntaxErrors) return;
  ++syntax_error_count_;
  std::string line = diagnostic_prefix(Severity::Error).append(text);
  line += message_text(":18: at source line %d", source_.source_line);
  if (!current_function_name.empty()) {
    line += message_text(":19: in function %s", current_function_name);
  }
  print_line(line);
  errorflag = kTrouble;
  show_context();
}

void Diagnostics::report(const Fatal& error) {
  try {
    rt_error(Severity::Error, error.message);
  } catch (const Fatal& next) {  // the quoted line ran on into a file that cannot be opened
    rt_error(Severity::Error, next.message);
  }
}

void Diagnostics::rt_error(Severity severity, std::string_view message) {
  // Puts what the program has printed so far ahead of the message.
  out_.flush();
  print_line(diagnostic_prefix(severity).append(message));
  if (phase == Phase::Options) return;

  // NR tells whether there has been input, but the number shown is FNR, which counts within the
  // file named beside it.
  if (variables_.nr.num > 0) {
    std::string line = diagnostic(Severity::Info, ":25:Input record number %g", variables_.fnr.num);
    const std::string_view file = variables_.filename.str;
    if (file != "-") line += message_text(":26:, file %s", file);
    print_line(line);
  }
  pfmt(Severity::Info, ":27:Source line number %d\n",
       phase == Phase::Running ? current_line : source_.source_line);
  show_context();
}

void Diagnostics::show_context() {
  // The flag is set before the context is read. If quote_context throws, report calls rt_error
  // once more, and that call must not try to quote again.
  if (phase != Phase::Parsing || std::exchange(context_shown_, true)) return;
  print_line(diagnostic(Severity::Info, ":28:Context is\n\t") + source_.quote_context());
}

void Diagnostics::brace_report() {
  if (std::exchange(brace_report_done_, true)) return;
  // Counting goes on from the depths reached so far, so only the unread rest of the program is
  // needed.
  Nesting& nesting = source_.nesting;
  while (const char c = source_.lex_getc()) nesting.brace_count(c);
  brace_report_one(nesting.brace_depth, '}');
  brace_report_one(nesting.bracket_depth, ']');
  brace_report_one(nesting.paren_depth, ')');
}

}  // namespace velmora::awk
