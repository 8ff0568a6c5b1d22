// dd: copies its input to its output in blocks of chosen sizes, converting it on the way.

#include <unistd.h>

#include <csignal>
#include <utility>

#include "filters/dd/converter.h"
#include "filters/dd/input.h"
#include "filters/dd/output.h"
#include "filters/dd/settings.h"
#include "filters/dd/status.h"
#include "platform/command.h"
#include "platform/interrupt.h"

namespace velmora::dd {
namespace {

// The named file, or without a name a copy of a standard descriptor.
Descriptor open_end(const char* name, int flags, int standard, std::string_view complaint) {
  // A null name means the operand was not given. The duplicate belongs to the caller, who can
  // close it and leave the standard descriptor open.
  Descriptor file = name != nullptr ? open_file(name, flags) : duplicate_descriptor(standard);
  if (!file) fail(kTrouble, complaint, name != nullptr ? name : "", strerror(errno));
  return file;
}

// Reads blocks and drops them, which also works on input that cannot be positioned, such as a
// pipe. A short block uses up one of the count like a full one, and so does a failed read.
void skip_blocks(Input& input, std::size_t count) {
  for (; count > 0; --count) {
    // Reaching the end of a file is no error and sets no errno, so a reason left by an earlier
    // call must not show up in the message below.
    errno = 0;
    const auto block = input.read_block();
    // This comes before the test for a single failure, so the failure that makes the input
    // hopeless ends the command instead of being reported and passed over.
    if (input.hopeless()) fail(kTrouble, ":150:Skip failed: %s\n", strerror(errno));
    if (!block) {
      pfmt(Severity::Error, ":151:Read error during skip: %s\n", strerror(errno));
    } else if (block->empty()) {
      fail(kSkippedPastEnd, ":152:Cannot skip past end-of-file: %s\n", strerror(errno));
    }
  }
}

void seek_blocks(int fd, std::size_t count, std::size_t size, std::string_view complaint) {
  // Both factors stay under 2^28, so the product stays under 2^56. With a count of 3 and a size of
  // 512 the distance is 1536 bytes.
  const off_t distance = static_cast<off_t>(count) * static_cast<off_t>(size);
  // A count of 0 makes no call at all, so a pipe, which cannot be positioned, is accepted as long
  // as no seek is asked for.
  if (count != 0 && lseek(fd, distance, SEEK_CUR) < 0) fail(kTrouble, complaint, strerror(errno));
}

// Returns only if the copy is to go on.
void report_read_error(const Settings& settings, const Input& input, Converter& converter,
                       const Statistics& statistics) {
  pfmt(Severity::Error, ":155:Read error: %s\n", strerror(errno));
  // Under noerror the statistics are printed at each failure and the copy goes on, until the sixth
  // failure in a row makes the input hopeless. Otherwise the output collected so far is flushed
  // first, because terminate does not return.
  if (settings.noerror && !input.hopeless()) return print_stats(statistics);
  converter.flush_output();
  terminate(statistics);
}

void copy(const Settings& settings, Input& input, Converter& converter, Statistics& statistics) {
  RecordCounts& records = statistics.in;
  std::size_t files_ended = 0;
  // Full and partial blocks both count towards the limit, so count=2 may copy less than two whole
  // blocks.
  while (settings.count == 0 || records.full + records.partial < settings.count) {
    std::optional<std::span<char>> block = input.read_block();
    if (!block) {
      report_read_error(settings, input, converter, statistics);
      // A block of NULs stands in for the one that could not be read, so what follows keeps its
      // distance in the output. From here on it is treated like any block that was read.
      block = input.padded_block(0);
    }
    if (block->empty()) {
      // An empty read ends one file, not necessarily the copy: with files=2 the first end only
      // finishes the record, and reading goes on to the second.
      if (++files_ended >= settings.files) break;
      converter.finish_record();
    } else {
      // The size is taken before padding: with ibs=512 a read of 100 bytes is a partial record,
      // even if sync then fills it up to 512.
      records.add(block->size(), settings.ibs);
      converter.convert(settings.sync ? input.padded_block(block->size()) : *block);
    }
  }
  converter.finish_record();
  converter.flush_output();
}

int run(Arguments arguments) {
  const Settings settings = parse_operands(arguments);
  // Input and Output keep references to this, so it must be declared before them and outlive them.
  Statistics statistics;
  // The input is opened first, because opening the output truncates it: if the input cannot be
  // opened, an existing output file keeps its contents.
  Descriptor source = open_end(settings.input, O_RDONLY, STDIN_FILENO, kCannotOpen);
  Output output(
      open_end(settings.output, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO, kCannotCreate),
      settings.obs, statistics);
  Input input(std::move(source), settings.ibs, statistics);
  Converter converter(settings, output, statistics);
  catch_signal_unless_ignored(SIGINT);

  // Skipping and seeking both move on from the current position, so they add up: with ibs=512,
  // skip=2 and iseek=3 start the copy of a regular file at byte 2560.
  skip_blocks(input, settings.skip);
  seek_blocks(input.fd(), settings.iseek, settings.ibs, ":153:Input seek error: %s\n");
  seek_blocks(output.fd(), settings.oseek, settings.obs, ":154:Output seek error: %s\n");
  copy(settings, input, converter, statistics);
  // Closing here, not in a destructor, lets an error that the system reports only at close end the
  // command with a failure status.
  output.close();
  print_stats(statistics);
  return 0;
}

}  // namespace
}  // namespace velmora::dd

int main(int argc, char** argv) {
  return velmora::run_command({.name = "dd"}, argc, argv, velmora::dd::run);
}
