// du: tells how many 512-byte blocks file trees take, judging by the sizes of their files.

#include <algorithm>
#include <cstdint>
#include <new>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/command.h"
#include "platform/file_system.h"
#include "platform/message.h"
#include "platform/options.h"
#include "platform/walk.h"
#include "platform/writer.h"

namespace velmora::du {
namespace {

constexpr int kFailure = 1;
constexpr int kBadUsage = 2;

constexpr std::string_view kFileError = ":37:%s: %s\n";
constexpr std::string_view kCannotReopen = ":182:Cannot reopen '.' in %s: %s\n";

using Blocks = std::uint64_t;

struct Options {
  bool Lflg = false;  // follow symbolic links
  bool aflg = false;  // a line for every file
  bool rflg = false;  // report failures
  bool sflg = false;  // a line for each operand, and none for directories
};

// The blocks of a file's data, and the indirect blocks that it takes to list them.
Blocks nblock(off_t size, std::uint64_t block_size) {
  constexpr Blocks kUnit = 512;
  constexpr Blocks kDirect = 12;
  constexpr Blocks kAddressBytes = 4;
  const Blocks data = (static_cast<Blocks>(size) + kUnit - 1) / kUnit;
  const Blocks per_block = std::max<Blocks>(block_size / kAddressBytes, 1);

  Blocks total = data;
  if (data > kDirect) total += (data - kDirect - 1) / per_block + 1;
  if (data > kDirect + per_block) total += (data - kDirect - per_block - 1) / (2 * per_block) + 1;
  if (data > kDirect + per_block + per_block * per_block) ++total;
  return total;
}

class Survey {
 public:
  explicit Survey(Options options) : options_(options) {}

  void descend(std::string_view operand);

  [[nodiscard]] int finish() { return out_.finish() && !failed_ ? 0 : kFailure; }

 private:
  Blocks count_file(const WalkEntry& file);
  std::optional<Blocks> enter(TreeWalk& walk, const WalkEntry& directory);
  std::optional<Blocks> blocks_of(const WalkEntry& file);
  bool findlink(const struct stat& status) { return !links_.emplace(status).second; }
  void print(Blocks blocks, std::string_view path);
  void report(std::string_view reference, const WalkEntry& file, int error);

  Options options_;
  Writer out_ = Writer::standard_output();
  std::unordered_set<FileId, FileId::Hash> links_;
  bool failed_ = false;
};

void Survey::descend(std::string_view operand) {
  TreeWalk walk(operand, {.follow = options_.Lflg ? FollowLinks::Always : FollowLinks::Never});
  std::vector<Blocks> sums = {0};  // of the operand, then of each directory that the walk is in
  std::string_view top = operand;
  while (const WalkEntry* file = walk.next()) {
    // The slash of "dir/" has become that of "dir/name".
    if (file->depth > 0 && operand.size() > 1 && operand.ends_with('/')) {
      top = operand.substr(0, operand.size() - 1);
    }
    switch (file->visit) {
      case Visit::File: sums.back() += count_file(*file); break;
      case Visit::Enter:
        if (const std::optional<Blocks> own = enter(walk, *file)) sums.push_back(*own);
        break;
      case Visit::Leave: {
        const Blocks sum = sums.back();
        sums.pop_back();
        sums.back() += sum;
        if (!options_.sflg) print(sum, file->depth == 0 ? top : file->path);
        break;
      }
      case Visit::Unreadable:
        // It had been opened, so it is missing only if the walk could not get back into it.
        report(file->error == ENOENT ? kCannotReopen : kFileError, *file, file->error);
        sums.pop_back();
        break;
      default: report(kFileError, *file, file->error);
    }
  }
  if (options_.sflg) print(sums.front(), top);
}

Blocks Survey::count_file(const WalkEntry& file) {
  if (file.status.st_nlink > 1 && findlink(file.status)) return 0;
  const std::optional<Blocks> blocks = blocks_of(file);
  if (blocks && options_.aflg) print(*blocks, file.path);
  return blocks.value_or(0);
}

// The directory's own blocks; nothing if it fails, and is passed over.
std::optional<Blocks> Survey::enter(TreeWalk& walk, const WalkEntry& directory) {
  const std::optional<Blocks> own = blocks_of(directory);
  if (own && walk.open() >= 0) return own;
  if (own) report(kFileError, directory, errno);
  walk.skip();
  return std::nullopt;
}

std::optional<Blocks> Survey::blocks_of(const WalkEntry& file) {
  if (const std::optional<FileSystem> system = file_system_of(file)) {
    return nblock(file.status.st_size, system->block_size);
  }
  if (options_.rflg) write_standard_error(formatted("du: bad status < %s >\n", file.path));
  failed_ = true;
  return std::nullopt;
}

void Survey::print(Blocks blocks, std::string_view path) {
  out_.write_number(blocks);
  out_.put('\t');
  out_.write_line(path);
}

void Survey::report(std::string_view reference, const WalkEntry& file, int error) {
  if (options_.rflg) pfmt(Severity::Error, reference, file.path, strerror(error));
  failed_ = true;
}

int run(Arguments arguments) try {
  Options options;
  OptionParser parser(arguments, "Lars");
  while (const char letter = parser.getopt()) {
    switch (letter) {
      case 'L': options.Lflg = true; break;
      case 'a': options.aflg = true; break;
      case 'r': options.rflg = true; break;
      case 's': options.sflg = true; break;
      default: fail_with_usage(kBadUsage, ":181:Usage: du [-Lars] [name ...]\n");
    }
  }
  Survey survey(options);
  if (parser.operands().empty()) survey.descend(".");
  for (const char* operand : parser.operands()) survey.descend(operand);
  return survey.finish();
} catch (const std::bad_alloc&) {
  write_standard_error("du: Out of memory\n");
  return kFailure;
}

}  // namespace
}  // namespace velmora::du

int main(int argc, char** argv) {
  return velmora::run_command({.name = "du", .catalog = "qvcore"}, argc, argv, velmora::du::run);
}
