// cat: copies files to standard output, as they are or with every byte made visible.

#include <unistd.h>

#include <algorithm>
#include <optional>

#include "filters/cat/visible.h"
#include "platform/block_reader.h"
#include "platform/command.h"
#include "platform/interrupt.h"
#include "platform/options.h"
#include "platform/writer.h"

namespace velmora::cat {
namespace {

constexpr int kTrouble = 2;

constexpr std::string_view kUsage = ":2:Usage: cat -usvte [-|file] ...\n";

struct Options {
  bool sflag = false;  // no messages
  bool vflag = false;  // make bytes visible
  bool tflag = false;  // tabs and form feeds too
  bool eflag = false;  // and the ends of lines
  Arguments files;
};

// State shared by all operands of one run. Nothing sets status back to 0, so one complaint decides
// the exit status even if later files are copied well.
struct Job {
  bool silent = false;
  std::optional<VisibleForms> visible;
  std::optional<FileId> output_file;  // if standard output is a regular file
  Writer out{Descriptor(STDOUT_FILENO)};
  int status = 0;

  // Silence drops the message only; the failure still counts.
  void complain(std::string_view reference, const auto&... values) {
    if (!silent) pfmt(Severity::Error, reference, values...);
    status = kTrouble;
  }
};

Options parse_options(Arguments arguments) {
  Options options;
  OptionParser parser(arguments, "usvte");
  while (const char letter = parser.getopt()) {
    switch (letter) {
      case 'u': break;  // whatever is read is written before the next read anyway
      case 's': options.sflag = true; break;
      case 'v': options.vflag = true; break;
      case 't': options.tflag = true; break;
      case 'e': options.eflag = true; break;
      // Only an -s that came before the bad letter silences the usage message: "-s -z" ends
      // quietly, "-z -s" does not.
      default:
        if (options.sflag) throw Exit{kTrouble};
        fail_with_usage(kTrouble, kUsage);
    }
  }
  options.files = parser.operands();
  return options;
}

// The counts are those of the piece at which the output stopped, however much was read at once.
void report_short_write(Job& job, std::size_t written, std::size_t size, int error) {
  constexpr std::size_t kPiece = 4096;
  // With 5000 of 10000 bytes written, start is 4096 and the message says 904/4096. With 9000
  // written, start is 8192 and the last piece is short: 808/1808.
  const std::size_t start = written - written % kPiece;
  job.complain(":7:Write error (%d/%d characters written): %s\n", written - start,
               std::min(size - start, kPiece), strerror(error));
}

// Writes straight to the descriptor, past the buffer of job.out. A short write ends this input,
// but leaves job.out.error() at 0, so run still goes on to the next operand.
void cat_plain(Job& job, BlockReader& in) {
  for (std::string_view block; !(block = in.next()).empty();) {
    const std::size_t written = write_interruptibly(STDOUT_FILENO, block);
    if (written < block.size()) return report_short_write(job, written, block.size(), errno);
  }
}

void cat_visible(Job& job, BlockReader& in) {
  // Flushing before each read shows what has been converted even if the read then waits. It also
  // ends the loop once output fails, which run reports when it closes job.out.
  for (std::string_view block; job.out.flush() && !(block = in.next()).empty();) {
    job.visible->write(block, job.out);
  }
}

void cat_input(Job& job, int fd, std::string_view name) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return job.complain(kCannotAccess, name, strerror(errno));
  // Must come before the first read: a file appended to itself would grow as fast as it is read,
  // and the copy would not end. An unset output_file equals no input, so pipes and terminals pass.
  if (job.output_file == FileId(status)) {
    return job.complain(":6:Input/output files '%s' identical\n", name);
  }
  BlockReader in(fd);
  if (job.visible) {
    cat_visible(job, in);
  } else {
    cat_plain(job, in);
  }
  // An empty block ends the copying loops at the end of input and on a read error alike; only this
  // check tells them apart.
  if (in.error() != 0) job.complain(kReadError, name, strerror(in.error()));
}

void cat_operand(Job& job, const char* name) {
  if (name == kStandardInput) return cat_input(job, STDIN_FILENO, name);
  Descriptor file = open_file(name, O_RDONLY);
  if (!file) return job.complain(kCannotOpen, name, strerror(errno));
  cat_input(job, file.get(), name);
  if (!file.close()) job.complain(kWriteError, strerror(errno));
}

int run(Arguments arguments) {
  const Options options = parse_options(arguments);
  Job job;
  job.silent = options.sflag;
  // -t and -e merely adjust the table, so without -v they have no effect.
  if (options.vflag) job.visible.emplace(options.tflag, options.eflag);

  struct stat output {};
  if (fstat(STDOUT_FILENO, &output) != 0) {
    job.complain(":3:Cannot access stdout: %s\n", strerror(errno));
    return job.status;
  }
  if (S_ISREG(output.st_mode)) job.output_file = FileId(output);

  if (options.files.empty()) cat_input(job, STDIN_FILENO, kStandardInput);
  for (const char* name : options.files) {
    // Once job.out has failed, the remaining operands are not even opened, and the close below
    // makes the one complaint about it.
    if (job.out.error() == 0) cat_operand(job, name);
  }
  if (!job.out.close()) job.complain(kWriteError, strerror(job.out.error()));
  return job.status;
}

}  // namespace
}  // namespace velmora::cat

int main(int argc, char** argv) {
  return velmora::run_command({.name = "cat"}, argc, argv, velmora::cat::run);
}
