// tail: copies the last part of a file, and perhaps what is added to it later.

#include <unistd.h>

#include "filters/tail/copy.h"
#include "filters/tail/request.h"
#include "platform/command.h"

namespace velmora::tail {
namespace {

constexpr unsigned kFollowSeconds = 1;

Descriptor open_operand(const char* name) {
  Descriptor file = open_file(name, O_RDONLY);
  if (!file) fail(kTrouble, ":92:Cannot open %s: %s\n", name, strerror(errno));
  return file;
}

// Returns only after a failure.
void follow(BlockReader& in, Writer& out) {
  // The flush comes before the pause, so that text already copied does not wait in the buffer
  // while nothing new arrives.
  while (out.flush() && in.error() == 0) {
    sleep(kFollowSeconds);
    copy_rest(in, out);
  }
}

int run(Arguments arguments) {
  const std::string_view first = arguments.empty() ? "" : arguments[0];
  // A bare sign counts as an option word too, not as a file name.
  const bool has_option = first.starts_with('-') || first.starts_with('+');
  const Arguments operands = arguments.subspan(has_option ? 1 : 0);
  const char* const name = operands.empty() ? nullptr : operands[0];

  // Opened before the option word is parsed, so a file that cannot be opened is reported ahead of
  // a bad option.
  const Descriptor file = name != nullptr ? open_operand(name) : Descriptor();
  const int fd = file ? file.get() : STDIN_FILENO;
  const Request request = parse_request(has_option ? first : "-10l", name);

  const char* const input_name = file ? name : kStandardInputName;
  BlockReader in(fd);
  Writer out = Writer::standard_output();
  copy_part(request, fd, input_name, in, out);
  // Standard input is followed only if it is a regular file; from a pipe, f has no effect.
  if (request.follow && (file || S_ISREG(file_type_of(fd)))) follow(in, out);

  const bool all_read = in.finish(input_name);
  // The output is finished even after a failed read; with the operands swapped, && would skip it.
  return out.finish() && all_read ? 0 : kTrouble;
}

}  // namespace
}  // namespace velmora::tail

int main(int argc, char** argv) {
  using namespace velmora;
  return run_command({.name = "tail", .catalog = "qvcore"}, argc, argv, tail::run);
}
