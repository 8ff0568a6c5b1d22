// pwd: prints the current directory.

#include <unistd.h>

#include "platform/command.h"
#include "platform/message.h"
#include "platform/writer.h"

namespace velmora::pwd {
namespace {

// Asks the system for the current directory and writes it as one line; an argument, or a failure
// to find or write the path, gives kTrouble.
constexpr int kTrouble = 2;
// The terminating NUL counts too, so 1023 bytes are the longest path that fits. For a longer one
// getcwd() fails, and no shortened path is printed.
constexpr std::size_t kPathCapacity = 1024;

constexpr std::string_view kNoCurrentDirectory = ":129:Cannot determine current directory";

int run(Arguments arguments) {
  if (!arguments.empty()) {
    pfmt(Severity::Error, kIncorrectUsage);
    pfmt(Severity::Info, "qvcore.abi.vrk:1:Usage: pwd\n");
    return kTrouble;
  }
  char path[kPathCapacity];
  if (getcwd(path, sizeof path) == nullptr) {
    // The catalog has this text without a newline.
    write_standard_error(diagnostic(Severity::Error, kNoCurrentDirectory) + '\n');
    return kTrouble;
  }
  Writer out = Writer::standard_output();
  out.write_line(path);
  return out.finish() ? 0 : kTrouble;
}

}  // namespace
}  // namespace velmora::pwd

int main(int argc, char** argv) {
  return velmora::run_command({.name = "pwd"}, argc, argv, velmora::pwd::run);
}
