#include "sort/merge.h"

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "sort/merge_list.h"
#include "sort/streams.h"

namespace velmora::sort {
namespace {

constexpr std::size_t kNway = 16;  // files that one merge reads

// The limit of -z counts a newline and a terminator. Runs hold only lines that were let in before.
std::ptrdiff_t longest_line(const Options& options) {
  constexpr std::ptrdiff_t kDefaultMaxrec = 1024;
  if (!options.mflg && !options.cflg) return std::numeric_limits<std::ptrdiff_t>::max();
  return (options.maxrec != 0 ? options.maxrec : kDefaultMaxrec) - 2;
}

struct SortedFile {
  const Order& order;
  Input in;
  Line line;

  bool advance() {
    const std::optional<std::string_view> text = in.rline();
    if (text) line = order.make_line(*text);
    return text.has_value();
  }
};

// Whether creating the output would destroy an operand that has yet to be read.
bool output_is_operand(const char* outfil, std::span<const char* const> operands) {
  struct stat output {};
  if (outfil == nullptr || operands.empty() || stat(outfil, &output) != 0) return false;
  return std::ranges::any_of(operands, [&](const char* name) {
    struct stat input {};
    const int result = name == kStandardInput ? fstat(STDIN_FILENO, &input) : stat(name, &input);
    return result == 0 && FileId(input) == FileId(output);
  });
}

// The files wait in a queue, operands before runs, and the result of a pass joins its end.
class Merger {
 public:
  Merger(const Options& options, const Order& order, RunFiles& runs)
      : options_(options), order_(order), runs_(runs) {
    if (options.mflg) operands_ = options.files;
  }

  void merge_all() {
    const bool unsafeout = output_is_operand(options_.outfil, operands_);
    if (waiting() > kNway) {
      // An odd number first, while the files are small, lets every later pass be a full one.
      const std::size_t odd = (waiting() - 1) % (kNway - 1) + 1;
      if (odd > 1) merge_into_run(odd);
    }
    while (waiting() > kNway || (unsafeout && !operands_.empty())) {
      merge_into_run(std::min(waiting(), kNway));
    }
    merge(waiting(), oldfile(options_.outfil));
  }

 private:
  std::size_t waiting() const { return operands_.size() + runs_.size(); }

  const char* setfil(std::size_t index) const {
    return index < operands_.size() ? operands_[index] : runs_.name(index - operands_.size());
  }

  void merge_into_run(std::size_t count) { merge(count, runs_.newfile()); }

  // Takes the first `count` files off the queue.
  void merge(std::size_t count, Output out) {
    std::vector<SortedFile> files;
    files.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      files.push_back({order_, Input(setfil(i), Phase::Merging, longest_line(options_))});
      if (!files.back().advance()) files.pop_back();
    }

    MergeList<SortedFile> list(order_, shortcut_);
    for (auto file = files.rbegin(); file != files.rend(); ++file) list.add(*file);
    list.write(out);
    out.close(Phase::Merging);

    const std::size_t operands = std::min(count, operands_.size());
    operands_ = operands_.subspan(operands);
    runs_.remove_oldest(count - operands);
  }

  const Options& options_;
  const Order& order_;
  std::span<const char* const> operands_;
  RunFiles& runs_;
  Shortcut shortcut_;
};

bool disorder(std::string_view reference, const Line& line) {
  pfmt(Severity::Info, reference, line.text);
  return false;
}

}  // namespace

void merge_files(const Options& options, const Order& order, RunFiles& runs) try {
  Merger(options, order, runs).merge_all();
} catch (const std::bad_alloc&) {
  fail(kTrouble, ":573:Out of memory before merge: %s\n", strerror(ENOMEM));
}

bool checksort(const Options& options, const Order& order) {
  SortedFile file{order, Input(options.files.front(), Phase::Merging, longest_line(options))};
  if (!file.advance()) return true;
  for (std::string text;;) {
    const Line previous{file.line.rank, text.assign(file.line.text)};
    if (!file.advance()) return true;
    const int result = order.compare(previous, file.line);
    if (result > 0) return disorder(":576:disorder: %s\n", file.line);
    if (result == 0 && order.unique()) return disorder(":577:non-unique: %s\n", file.line);
  }
}

}  // namespace velmora::sort
