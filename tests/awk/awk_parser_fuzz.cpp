// Parses any text as a program, and never runs it.

#include <cstdint>
#include <memory>
#include <string_view>

#include "awk/run/interpreter.h"
#include "awk/syntax/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora::awk;
  // A new interpreter for each input keeps the variables and error flags of one program out of the
  // next.
  const auto awk = std::make_unique<Interpreter>();
  awk->source.set_text({reinterpret_cast<const char*>(data), size});
  awk->diagnostics.phase = Phase::Parsing;
  try {
    parse_program(awk->source, awk->variables, awk->record, awk->diagnostics);
    // Reached only if parsing returns normally; a Fatal skips it and is reported below.
    if (awk->diagnostics.errorflag != 0) awk->diagnostics.brace_report();
  } catch (const Fatal& error) {
    awk->diagnostics.report(error);
  } catch (const TokenTooLong&) {
  }
  return 0;
}
