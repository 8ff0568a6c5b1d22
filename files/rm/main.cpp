// rm: removes files and trees of files.

#include "files/rm/remover.h"
#include "platform/command.h"
#include "platform/options.h"
#include "platform/writer.h"

namespace velmora::rm {
namespace {

// Reads the options and hands the operands, one after another, to a single Remover, which puts its
// questions through the writer made here. A failure with one operand does not keep the next from
// being tried, unless the Remover ends the run itself, but it does decide the exit status.
constexpr int kNoMemory = 1;

constexpr std::string_view kUsage = ":433:Usage: rm [-fir] file ...\n";

int run(Arguments arguments) {
  Options options;
  OptionParser parser(arguments, "fri");
  while (const char letter = parser.getopt()) {
    switch (letter) {
      case 'f': options.fflg = true; break;
      case 'r': options.rflg = true; break;
      case 'i': options.iflg = true; break;
    }
  }
  if (parser.failed()) fail_with_usage(kTrouble, kUsage);
  parser.skip_lone_dash();
  const Arguments operands = parser.operands();
  if (operands.empty()) fail_incorrect_usage(kTrouble, kUsage);

  Writer out = Writer::standard_output();
  Remover remover(options, out);
  for (const char* operand : operands) remover.remove(operand);
  // finish() stands first so that it is called whatever the Remover has noted.
  return out.finish() && !remover.failed() ? 0 : kTrouble;
}

}  // namespace
}  // namespace velmora::rm

int main(int argc, char** argv) {
  using namespace velmora;
  return run_command({.name = "rm", .failure = rm::kNoMemory}, argc, argv, rm::run);
}
