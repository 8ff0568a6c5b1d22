// awk: runs a program of patterns and actions over the records of files.

#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "awk/assignment.h"
#include "awk/run/interpreter.h"
#include "awk/syntax/parser.h"
#include "platform/charset.h"
#include "platform/command.h"
#include "platform/interrupt.h"
#include "platform/number.h"

namespace velmora::awk {
namespace {

// Exit status for an empty command line and for an input string over the token limit. An error
// caught as Fatal ends with kTrouble instead.
constexpr int kMisuse = 1;

constexpr std::string_view kUsage =
    ":33:Usage: %s [-f programfile | 'program'] [-Ffieldsep] [-v var=value] [files]\n";

struct CommandLine {
  std::string_view separator;  // of -F
  Arguments operands;
};

// The value may be attached, as in `-F:`, or be the next word, and a lone `t` means a tab. A later
// -F without a value keeps the separator of an earlier one, and the warning comes only if there is
// none.
void set_separator(Interpreter& awk, CommandLine& line, std::string_view value) {
  if (value.empty() && !line.operands.empty()) value = take_word(line.operands);
  if (!value.empty()) line.separator = value == "t" ? "\t" : value;
  if (line.separator.empty()) awk.diagnostics.warning(":35:Field separator FS is empty");
}

// The output has to be set before the first trace() call below. A level of 0 is raised to 1, so
// `-d0` traces at level 1 and `-d3` at level 3.
void start_tracing(Interpreter& awk, std::string_view level) {
  trace_output = &awk.out;
  debug_level = static_cast<int>(leading_integer(level));
  if (debug_level == 0) debug_level = 1;
  trace("%s%s %s\n", diagnostic_prefix(Severity::Info), invoked_name(),
        gettxt(":31", "version Oct 11, 1989"));
}

void apply_option(Interpreter& awk, CommandLine& line, std::string_view option) {
  const std::string_view attached = option.substr(2);
  switch (option[1]) {
    case 'f':
      if (line.operands.empty()) fatal(":34:No program filename");
      awk.source.add_file(take_word(line.operands));
      break;
    case 'v':
      if (const char* const word = attached.empty() ? take_word(line.operands) : nullptr) {
        if (is_assignment_arg(word)) cmdline_assign(word, awk.variables, awk.diagnostics);
      }
      break;
    case 'F': set_separator(awk, line, attached); break;
    case 'd': start_tracing(awk, attached); break;
    default: pfmt(Severity::Warning, ":36:Unknown option %s ignored\n", option);
  }
}

// Applies the options as they come and leaves the operands behind. A word shorter than two
// characters ends the options, so a lone `-` is an operand, while `--` is consumed. Without any
// -f, the next word is the program text.
CommandLine parse_command_line(Interpreter& awk, Arguments arguments) {
  CommandLine line{.operands = arguments};
  while (!line.operands.empty()) {
    const std::string_view option = line.operands.front();
    if (option.size() < 2 || option.front() != '-') break;
    take_word(line.operands);
    if (option == "--") break;
    apply_option(awk, line, option);
  }
  if (!awk.source.has_files()) {
    const char* const text = take_word(line.operands);
    if (text == nullptr) fatal(":37:No program given");
    trace("program = |%s|\n", text);
    awk.source.set_text(text);
  }
  return line;
}

void parse_and_run(Interpreter& awk, Arguments arguments) {
  const auto [separator, operands] = parse_command_line(awk, arguments);
  Diagnostics& diagnostics = awk.diagnostics;

  diagnostics.phase = Phase::Parsing;
  trace("argc=%d, argv[0]=%s\n", operands.size() + 1, invoked_name());
  awk.variables.init_argv(invoked_name(), operands);
  awk.variables.init_environ(environ);
  const Program program = parse_program(awk.source, awk.variables, awk.record, diagnostics);
  // The -v assignments were made while the options were read, so setting FS here lets -F win over
  // an FS given by -v.
  if (!separator.empty()) setsval(awk.variables.fs, unescape(separator, diagnostics));

  trace("errorflag=%d\n", diagnostics.errorflag);
  // Nothing of the program is run once parsing has raised an error.
  if (diagnostics.errorflag != 0) return diagnostics.brace_report();
  diagnostics.phase = Phase::Running;
  run_program(awk, program);
}

int run(Arguments arguments) {
  if (arguments.empty()) {
    pfmt(Severity::Error, ":32:Incorrect usage\n");
    pfmt(Severity::Action, kUsage, invoked_name());
    return kMisuse;
  }
  // The language reads numbers with a point in every locale, so it must write them so too.
  set_locale(LC_NUMERIC, "C");
  catch_signal(SIGFPE);
  set_memory_aside();

  // Lives outside the try block, since the handlers and the final check still need its diagnostics
  // and output.
  Interpreter awk;
  int status = kTrouble;
  try {
    parse_and_run(awk, arguments);
    status = awk.diagnostics.errorflag;
  } catch (const Fatal& error) {
    awk.diagnostics.report(error);
    if (debug_level != 0) std::abort();
  } catch (const TokenTooLong&) {
    awk.out.write(formatted("Input string too long, limit %d\n", TokenTooLong::kLimit));
    status = kMisuse;
  }
  // finish() stands first so that it is called even when data_lost is already set. Incomplete
  // output turns a status of 0 into kTrouble but leaves another status alone.
  const bool complete = awk.out.finish() && !awk.diagnostics.data_lost;
  return status == 0 && !complete ? kTrouble : status;
}

}  // namespace
}  // namespace velmora::awk

int main(int argc, char** argv) {
  constexpr std::size_t kMaxNameInLabel = 20;
  using namespace velmora;
  return run_command({.name = invoked_name().substr(0, kMaxNameInLabel), .catalog = "dedod"}, argc,
                     argv, awk::run);
}
