// grep: prints the lines of files that a regular expression matches.

#include <string_view>

#include "filters/grep/case_folder.h"
#include "filters/grep/search.h"
#include "platform/command.h"
#include "platform/options.h"
#include "platform/regex.h"
#include "platform/writer.h"

namespace velmora::grep {
namespace {

constexpr int kSelected = 0;
constexpr int kNoneSelected = 1;
constexpr int kTrouble = 2;

constexpr std::string_view kUsage = ":317:Usage: grep -hblcnsvi pattern file . . .\n";

// The pattern and the files refer to the argument strings and own nothing.
struct CommandLine {
  Options options;
  std::string_view pattern;
  Arguments files;
};

CommandLine parse_command_line(Arguments arguments) {
  Options options;
  bool hflag = false;
  OptionParser parser(arguments, "hblcnsviy");
  while (const char letter = parser.getopt()) {
    switch (letter) {
      case 'h': hflag = true; break;
      case 'b': options.bflag = true; break;
      case 'l': options.lflag = true; break;
      case 'c': options.cflag = true; break;
      case 'n': options.nflag = true; break;
      case 's': options.sflag = true; break;
      case 'v': options.vflag = true; break;
      case 'i':
      case 'y': options.iflag = true; break;
    }
  }
  // An unknown letter does not stop the command inside the loop, so the failure has to be looked
  // for once the loop is over.
  if (parser.failed()) fail_with_usage(kTrouble, kUsage);
  if (parser.operands().empty()) fail_incorrect_usage(kTrouble, kUsage);

  const Arguments files = parser.operands().subspan(1);
  // Settled after all options are read, from the number of files: two files put names ahead of
  // lines, a single one or standard input does not, and -h turns them off.
  options.show_names = files.size() > 1 && !hflag;
  return {options, parser.operands().front(), files};
}

[[noreturn]] void re_error(RegexError error) {
  const auto [row, text] = describe(error);
  fail(kTrouble, ":320:RE error %d: %s\n", row, text);
}

Regex compile_pattern(std::string_view pattern, const Options& options) {
  // A pattern with a newline is refused before it gets to the compiler, and is reported with the
  // text of this error.
  if (pattern.find('\n') != std::string_view::npos) re_error(RegexError::NoRememberedPattern);
  Regex regex;
  CaseFolder folder;
  // Under -i the pattern is folded here and the lines are folded in Search, so both sides are
  // compared in lower case.
  const RegexError error = regex.compile(options.iflag ? folder.fold(pattern) : pattern);
  if (error != RegexError::None) re_error(error);
  return regex;
}

int run(Arguments arguments) {
  const auto [options, pattern, files] = parse_command_line(arguments);
  Writer out = Writer::standard_output();
  // The pattern is compiled before any file is opened, so a bad one ends the command without
  // output. The search keeps a reference to the writer, which must outlive it.
  Search search(options, compile_pattern(pattern, options), out);

  bool trouble = files.empty() && !search.grep_standard_input();
  for (const char* name : files) {
    // A file that fails does not stop the search of the others; it only settles the exit status.
    if (!search.grep_file(name)) trouble = true;
  }
  // The writer is finished before the status is chosen, since a write error may only appear then.
  // Trouble outranks a match: a line found in one file and a second file missing give 2, not 0.
  if (!out.finish() || trouble) return kTrouble;
  return search.selected_any() ? kSelected : kNoneSelected;
}

}  // namespace
}  // namespace velmora::grep

int main(int argc, char** argv) {
  return velmora::run_command({.name = "grep"}, argc, argv, velmora::grep::run);
}
