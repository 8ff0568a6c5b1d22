#include "sort/runs.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "sort/msort.h"
#include "sort/streams.h"

namespace velmora::sort {
namespace {

constexpr std::size_t kAreaSize = std::size_t{1024} * 1024;

// A line is charged for its newline, a terminator and a pointer of four bytes. The charge is the
// same on every host, because where a run ends bears on which of several equal lines -u keeps.
constexpr std::size_t kLineCharge = 6;

// The lines of one run.
class Area {
 public:
  Area() try : text_(std::make_unique_for_overwrite<char[]>(kAreaSize)) {
    lines_.reserve(kAreaSize / kLineCharge);
  } catch (const std::bad_alloc&) {
    fail(kTrouble, ":571:Out of memory before sort: %s\n", strerror(ENOMEM));
  }

  bool has_room_for(std::string_view text) const {
    return used_ + text.size() + kLineCharge <= kAreaSize;
  }

  void add(std::string_view text, const Order& order) {
    char* const copy = text_.get() + used_;
    lines_.push_back(order.make_line({copy, text.copy(copy, text.size())}));
    used_ += text.size() + kLineCharge;
  }

  // Leaves the area empty.
  void write_run(const Order& order, Output out) {
    std::ranges::reverse(lines_);
    msort(lines_, order, out);
    out.close(Phase::Sorting);
    lines_.clear();
    used_ = 0;
  }

 private:
  std::unique_ptr<char[]> text_;
  std::vector<Line> lines_;
  std::size_t used_ = 0;
};

}  // namespace

void sort_runs(const Options& options, const Order& order, RunFiles& files) {
  Area area;
  for (const char* name : options.files) {
    Input in(name, Phase::Sorting, kAreaSize - kLineCharge);
    while (const std::optional<std::string_view> line = in.rline()) {
      if (!area.has_room_for(*line)) area.write_run(order, files.newfile());
      area.add(*line, order);
    }
  }
  area.write_run(order, files.size() == 0 ? oldfile(options.outfil) : files.newfile());
}

}  // namespace velmora::sort
