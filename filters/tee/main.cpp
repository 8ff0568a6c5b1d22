// tee: copies standard input to standard output and to files.

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <utility>
#include <vector>

#include "platform/block_reader.h"
#include "platform/command.h"
#include "platform/options.h"

namespace velmora::tee {
namespace {

constexpr int kTrouble = 2;

// Small enough that a slow device holds none of the other outputs far behind.
constexpr std::size_t kPiece = 16;

struct Options {
  bool aflag = false;  // append
  Arguments files;
};

struct Outputs {
  std::vector<Descriptor> table;  // those that have not failed
  bool in_pieces = false;
  int status = 0;

  void complain(std::string_view reference, const auto&... values) {
    pfmt(Severity::Error, reference, values...);
    status = kTrouble;
  }
};

Options parse_options(Arguments arguments) {
  Options options;
  OptionParser parser(arguments, "ai");
  while (const char letter = parser.getopt()) {
    if (letter == 'a') options.aflag = true;
    if (letter == 'i') std::signal(SIGINT, SIG_IGN);
  }
  if (parser.failed()) fail_with_usage(kTrouble, ":582:Usage: tee [-ai] [file ...]\n");
  options.files = parser.operands();
  return options;
}

bool is_character_device(int fd) { return S_ISCHR(file_type_of(fd)); }

bool is_pipe(int fd) { return lseek(fd, 0, SEEK_CUR) < 0 && errno == ESPIPE; }

// All files are open at once, and there may be more than the usual limit allows.
void raise_descriptor_limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

// A file that is there but may not be written is one that cannot be opened; one that cannot be
// reached at all is one that cannot be accessed.
void report_unopened(Outputs& outputs, const char* name) {
  const int error = errno;
  struct stat status {};
  if (error != EACCES && error != EISDIR && stat(name, &status) != 0) {
    return outputs.complain(kCannotAccess, name, strerror(errno));
  }
  outputs.complain(kCannotOpen, name, strerror(error));
}

Outputs open_outputs(const Options& options) {
  raise_descriptor_limit();
  Outputs outputs{.in_pieces = is_character_device(STDOUT_FILENO) || is_pipe(STDOUT_FILENO)};
  outputs.table.emplace_back(STDOUT_FILENO);
  for (const char* name : options.files) {
    Descriptor file = open_file(name, O_WRONLY | O_CREAT | (options.aflag ? O_APPEND : O_TRUNC));
    if (!file) {
      report_unopened(outputs, name);
      continue;
    }
    if (is_character_device(file.get())) outputs.in_pieces = true;
    outputs.table.push_back(std::move(file));
  }
  return outputs;
}

void write_everywhere(Outputs& outputs, std::string_view piece) {
  for (auto file = outputs.table.begin(); file != outputs.table.end();) {
    if (write_all(file->get(), piece)) {
      ++file;
    } else {
      outputs.complain(kWriteError, strerror(errno));
      file = outputs.table.erase(file);
    }
  }
}

void stash(Outputs& outputs, std::string_view block) {
  const std::size_t size = outputs.in_pieces ? kPiece : block.size();
  for (std::size_t offset = 0; offset < block.size(); offset += size) {
    write_everywhere(outputs, block.substr(offset, size));
  }
}

int run(Arguments arguments) {
  Outputs outputs = open_outputs(parse_options(arguments));
  BlockReader in(STDIN_FILENO);
  for (std::string_view block; !outputs.table.empty() && !(block = in.next()).empty();) {
    stash(outputs, block);
  }
  for (Descriptor& file : outputs.table) {
    if (!file.close()) outputs.complain(kWriteError, strerror(errno));
  }
  return in.finish(kStandardInputName) ? outputs.status : kTrouble;
}

}  // namespace
}  // namespace velmora::tee

int main(int argc, char** argv) {
  return velmora::run_command({.name = "tee"}, argc, argv, velmora::tee::run);
}
