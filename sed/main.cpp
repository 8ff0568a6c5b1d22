// sed: edits a stream of text by a script.
#include "platform/command.h"
#include "platform/options.h"
#include "sed/compiler.h"
#include "sed/cycle.h"
#include "sed/outputs.h"
#include "sed/status.h"

namespace velmora::sed {
namespace {

// Compiles the pieces of the script in the order given, and leaves the input files.
Arguments parse_options(Arguments arguments, Compiler& compiler) {
  OptionParser parser(arguments, "gne:f:");
  bool has_script = false;
  // The pieces compile as their options are met, so -g does not reach an -e before it.
  while (const char letter = parser.getopt()) {
    switch (letter) {
      case 'g': compiler.set_gflag(); break;
      case 'n': compiler.set_nflag(); break;
      case 'e': compiler.compile_script(Source::from_text(parser.optarg())); break;
      case 'f': compiler.compile_script(Source::from_file(parser.optarg())); break;
      default: throw Exit{kTrouble};
    }
    has_script = has_script || letter == 'e' || letter == 'f';
  }
  const Arguments operands = parser.operands();
  if (has_script) return operands;
  if (operands.empty()) fail(kTrouble, kIncorrectUsage);
  // With neither -e nor -f, the first operand is the script: sed p x compiles p and leaves x as
  // input.
  compiler.compile_script(Source::from_text(operands.front()));
  return operands.subspan(1);
}

int run(Arguments arguments) {
  if (arguments.empty()) return 0;
  Outputs outputs;
  Compiler compiler(outputs);
  const Arguments files = parse_options(arguments, compiler);
  // Only now is every piece in, so labels and open blocks can be settled.
  Script script = compiler.finish();
  const bool edited = execute_files(script, files, outputs.standard());
  // finish stands first so that the outputs are closed even if the editing failed; after && it
  // would be skipped.
  return outputs.finish() && edited ? 0 : kTrouble;
}

}  // namespace
}  // namespace velmora::sed

int main(int argc, char** argv) {
  return velmora::run_command({.name = "sed"}, argc, argv, velmora::sed::run);
}
