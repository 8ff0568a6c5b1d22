// mkdir: makes directories.

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/command.h"
#include "platform/file_mode.h"
#include "platform/message.h"
#include "platform/options.h"
#include "platform/path.h"

namespace velmora::mkdir {
namespace {

// Makes each operand a directory, with its missing parents under -p. The options are read in full
// and the umask is settled before the first directory is made, since both hold for all operands. A
// failure is reported and kept for the exit status, and the next operand is still tried.
constexpr int kTrouble = 2;

constexpr std::string_view kUsage = ":329:Usage: mkdir [-m mode] [-p] dirname ...\n";

struct Options {
  mode_t mode = ACCESSPERMS;
  bool mflag = false;  // the mode is meant as it stands, whatever the umask
  bool pflag = false;  // make missing parents
};

mode_t parse_mode(std::string_view digits) {
  const std::optional<mode_t> mode = parse_octal_mode(digits);
  if (!mode) fail(kTrouble, kInvalidMode);
  return *mode;
}

Options parse_options(OptionParser& parser) {
  Options options;
  while (const char letter = parser.getopt()) {
    switch (letter) {
      case 'm':
        options.mflag = true;
        options.mode = parse_mode(parser.optarg());
        break;
      case 'p': options.pflag = true; break;
    }
  }
  if (parser.failed()) fail_with_usage(kTrouble, kUsage);
  if (parser.operands().empty()) fail_incorrect_usage(kTrouble, kUsage);
  return options;
}

bool make(std::string_view operand, const Options& options) {
  // `a/b//` becomes `a/b` for make_directory() and for the message, while mkdirp() gets the
  // operand as it was given.
  std::string name(operand);
  while (name.ends_with('/')) name.pop_back();
  if (options.pflag ? mkdirp(operand, options.mode) : make_directory(name.c_str(), options.mode)) {
    return true;
  }
  pfmt(Severity::Error, ":328:Cannot create directory \"%s\": %s\n", name, strerror(errno));
  return false;
}

int run(Arguments arguments) {
  OptionParser parser(arguments, "m:p");
  const Options options = parse_options(parser);
  // Otherwise the umask would take bits from the mode asked for: under 022, `-m 777` would give
  // 755. Without -m that is just what is wanted.
  if (options.mflag) umask(0);
  if (setuid(getuid()) != 0 || setgid(getgid()) != 0) {
    pfmt(Severity::Error, ":330:Cannot set effective user/group ids to real user/group ids\n");
  }

  int status = 0;
  for (const char* operand : parser.operands()) {
    if (!make(operand, options)) status = kTrouble;
  }
  return status;
}

}  // namespace
}  // namespace velmora::mkdir

int main(int argc, char** argv) {
  return velmora::run_command({.name = "mkdir"}, argc, argv, velmora::mkdir::run);
}
