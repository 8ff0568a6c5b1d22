#include "sort/msort.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "sort/merge_list.h"

namespace velmora::sort {
namespace {

// Under -u a line that is not to be written is left without a text.
bool is_duplicate(const Line& line) { return line.text.data() == nullptr; }

// Sorts a block so that the line to be written first is its last.
class Quicksort {
 public:
  Quicksort(const Order& order, std::size_t largest_block)
      : order_(order), equal_(largest_block), earlier_(largest_block) {}

  void qksort(std::span<Line> lines) {
    while (lines.size() >= 2) {
      auto [smaller, larger] = partition(lines);
      if (smaller.size() > larger.size()) std::swap(smaller, larger);
      qksort(smaller);
      lines = larger;
    }
  }

 private:
  const Line& choose_pivot(std::span<const Line> lines) const {
    constexpr std::size_t kMedianFrom = 16;
    const std::size_t half = lines.size() / 2;
    const Line& middle = lines[half];
    if (lines.size() < kMedianFrom) return middle;
    const Line& left = lines[half - 1];
    const Line& right = lines[half + 1];
    const int side = order_.compare(middle, left);
    if (side == 0 || side != order_.compare(middle, right)) return middle;
    return side == order_.compare(left, right) ? left : right;
  }

  // Puts the lines that come after the pivot in front and those that come before it behind, keeping
  // the order within each part, and gives those two parts.
  std::pair<std::span<Line>, std::span<Line>> partition(std::span<Line> lines) {
    const Line pivot = choose_pivot(lines);
    Line* later = lines.data();
    Line* equal = equal_.data();
    Line* earlier = earlier_.data();
    for (const Line line : lines) {
      const int order = line.text.data() == pivot.text.data() ? 0 : order_.compare(line, pivot);
      if (order == 0) {
        *equal++ = line;
        continue;
      }
      // Storing the line twice is cheaper than a branch that cannot be foreseen.
      *later = *earlier = line;
      later += order > 0;
      earlier += order < 0;
    }
    if (order_.unique()) std::fill(equal_.data(), equal - 1, Line{});
    Line* const rest = std::copy(equal_.data(), equal, later);
    return {{lines.data(), later}, {rest, std::copy(earlier_.data(), earlier, rest)}};
  }

  const Order& order_;
  std::vector<Line> equal_;
  std::vector<Line> earlier_;
};

struct Block {
  Line line;
  std::span<const Line> rest;

  bool advance() {
    while (!rest.empty()) {
      line = rest.back();
      rest = rest.first(rest.size() - 1);
      if (!is_duplicate(line)) return true;
    }
    return false;
  }
};

}  // namespace

void msort(std::span<Line> lines, const Order& order, Output& out) {
  const std::size_t count = std::min(lines.size(), kMaxSources);
  std::array<Block, kMaxSources> blocks;
  Quicksort quicksort(order, lines.size() / kMaxSources + 1);
  for (std::size_t i = 0; i < count; ++i) {
    const std::span<Line> block = lines.first(lines.size() / (count - i));
    lines = lines.subspan(block.size());
    quicksort.qksort(block);
    blocks[i].rest = block;
  }

  Shortcut shortcut;
  MergeList<Block> list(order, shortcut);
  for (std::size_t i = count; i-- > 0;) {
    if (blocks[i].advance()) list.add(blocks[i]);
  }
  shortcut = {};
  list.write(out);
}

}  // namespace velmora::sort
