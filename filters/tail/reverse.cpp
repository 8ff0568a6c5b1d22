#include "filters/tail/reverse.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "filters/tail/keeper.h"
#include "filters/tail/last_lines.h"

namespace velmora::tail {
namespace {

constexpr std::size_t kStride = 64;

// Bit i is set when bytes[i] is a newline.
std::uint64_t newlines_in_stride(const char* bytes) {
#ifdef __SSE2__
  const __m128i newline = _mm_set1_epi8('\n');
  const auto places = [&](std::size_t offset) {
    const __m128i part = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + offset));
    const auto found = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(part, newline)));
    return std::uint64_t{found} << offset;
  };
  return places(0) | places(16) | places(32) | places(48);
#else
  std::uint64_t places = 0;
  for (std::size_t i = 0; i < kStride; ++i) places |= std::uint64_t{bytes[i] == '\n'} << i;
  return places;
#endif
}

// Hands out the newlines of a text from the last to the first, a stride at a time: a search per
// line would cost more than the line, and would mislead the processor's guesses at every one.
class NewlinesBackwards {
 public:
  // Up to a stride before `start` is read, and ignored.
  void reset(const char* start, const char* end) {
    start_ = start;
    stride_ = end;
    places_ = 0;
  }

  // Null when there are no more.
  const char* previous() {
    while (places_ == 0) {
      if (stride_ <= start_) return nullptr;
      stride_ -= kStride;
      places_ = newlines_in_stride(stride_);
      if (stride_ < start_) places_ &= ~std::uint64_t{0} << (start_ - stride_);
    }
    const int place = static_cast<int>(kStride) - 1 - std::countl_zero(places_);
    places_ ^= std::uint64_t{1} << place;
    return stride_ + place;
  }

 private:
  const char* start_ = nullptr;
  const char* stride_ = nullptr;
  std::uint64_t places_ = 0;
};

// Reads an input backwards a block at a time, and prints its lines. Memory holds the block and,
// above it, what the block before held of the line that follows; a line longer than a block is
// read again when it is printed. The lines are gathered in a buffer of its own.
class Reverser {
 public:
  // Most lines are shorter than this, and are copied in one move of this fixed size.
  static constexpr std::size_t kShortLine = 128;
  static constexpr std::size_t kWindow = kBlockSize;
  static constexpr std::size_t kOutput = kBlockSize;
  static constexpr std::size_t kFootprint =
      kOutput + kShortLine + kStride + 2 * kWindow + kShortLine;

  Reverser(const Extent& input, Writer& out)
      : input_(input), memory_(std::make_unique_for_overwrite<char[]>(kFootprint)), out_(out) {
    next_ = memory_.get();
    middle_ = next_ + kOutput + kShortLine + kStride + kWindow;
    // What lies below a short block is searched too, and must be known.
    std::memset(middle_ - kWindow - kStride, 0, kStride + kWindow);
  }

  // The last `count` lines, at least one; a last line without a newline gets one.
  void print(std::int64_t count) {
    if (input_.end <= input_.first) return;
    char last = 0;
    read_exactly(input_, {&last, 1}, input_.end - 1);
    unterminated_ = last != '\n';
    low_ = top_ = line_end_ = input_.end;
    scan_ = unterminated_ ? input_.end : input_.end - 1;
    bytes_ = middle_;
    newlines_.reset(bytes_, bytes_);
    while (print_block(count)) {
      if (low_ == input_.first) {
        print_line(low_);
        break;
      }
      read_previous_block();
    }
    flush();
  }

 private:
  // Prints the lines that begin in the block, the last first; false once `count` are printed.
  bool print_block(std::int64_t& count) {
    // Only the first may lie partly outside memory, or lack its newline.
    if (line_end_ > top_ || unterminated_) {
      const char* const newline = newlines_.previous();
      if (newline == nullptr) return true;
      print_line(low_ + (newline - bytes_) + 1);
      if (--count == 0) return false;
    }
    // The hot loop, on copies that can stay in registers.
    NewlinesBackwards newlines = newlines_;
    char* next = next_;
    char* const limit = memory_.get() + kOutput;
    const char* line_end = bytes_ + (line_end_ - low_);
    std::int64_t left = count;
    while (const char* const newline = newlines.previous()) {
      const char* const start = newline + 1;
      const auto length = static_cast<std::size_t>(line_end - start);
      // Memory can always be read for a short line's length beyond the bytes.
      if (length <= kShortLine && next <= limit) [[likely]] {
        std::memcpy(next, start, kShortLine);
        next += length;
      } else {
        next_ = next;
        put(start, length);
        next = next_;
      }
      line_end = start;
      if (--left == 0) break;
    }
    newlines_ = newlines;
    next_ = next;
    line_end_ = low_ + (line_end - bytes_);
    count = left;
    return left > 0;
  }

  // Any line, however long.
  void print_line(off_t start) {
    const off_t held_end = std::min(line_end_, top_);
    put(bytes_ + (start - low_), static_cast<std::size_t>(held_end - start));
    for (off_t at = held_end; at < line_end_;) {
      const auto length = static_cast<std::size_t>(std::min<off_t>(kWindow, line_end_ - at));
      read_exactly(input_, {middle_, length}, at);
      put(middle_, length);
      at += static_cast<off_t>(length);
    }
    if (std::exchange(unterminated_, false)) put("\n", 1);
    line_end_ = start;
  }

  void read_previous_block() {
    std::size_t kept = line_end_ <= top_ ? static_cast<std::size_t>(line_end_ - low_) : 0;
    if (kept > kWindow) kept = 0;
    std::memmove(middle_, bytes_, kept);
    const off_t searched_end = std::min(scan_, low_);
    const auto length = static_cast<std::size_t>(std::min<off_t>(kWindow, low_ - input_.first));
    bytes_ = middle_ - length;
    top_ = low_ + static_cast<off_t>(kept);
    low_ -= static_cast<off_t>(length);
    read_exactly(input_, {bytes_, length}, low_);
    newlines_.reset(bytes_, bytes_ + (searched_end - low_));
    scan_ = low_;
  }

  void put(const char* bytes, std::size_t length) {
    if (next_ + length > memory_.get() + kOutput) flush();
    if (length >= kOutput) return out_.write({bytes, length});
    next_ = std::copy_n(bytes, length, next_);
  }

  void flush() {
    out_.write({memory_.get(), static_cast<std::size_t>(next_ - memory_.get())});
    next_ = memory_.get();
  }

  const Extent input_;
  const std::unique_ptr<char[]> memory_;  // the lines to print, then the block and what follows
  Writer& out_;
  char* next_;             // of the lines to print
  char* middle_;           // where the block ends
  char* bytes_ = nullptr;  // holds the input from `low_` up to `top_`
  off_t low_ = 0;
  off_t top_ = 0;
  off_t line_end_ = 0;  // of the line to print next
  off_t scan_ = 0;      // newlines from here on are past
  bool unterminated_ = false;
  NewlinesBackwards newlines_;
};

// The last `count` lines of a text, at least one; a last line without a newline gets one.
void write_reversed(std::string_view text, std::int64_t count, Writer& out) {
  if (!text.empty() && !text.ends_with('\n')) {
    const std::size_t start = last_lines_start(text, 0);
    out.write_line(text.substr(start));
    text = text.substr(0, start);
    --count;
  }
  text = text.substr(last_lines_start(text, count));
  while (!text.empty()) {
    const std::size_t start = last_lines_start(text, 1);
    out.write(text.substr(start));
    text = text.substr(0, start);
  }
}

// What is left of an input that can be read backwards; nothing for any other.
std::optional<Extent> positioned_rest(int fd, const char* name) {
  struct stat status {};
  const off_t first = lseek(fd, 0, SEEK_CUR);
  if (fstat(fd, &status) != 0 || first < 0) return std::nullopt;
  if (S_ISBLK(status.st_mode)) {
    const off_t end = lseek(fd, 0, SEEK_END);
    if (end < 0 || lseek(fd, first, SEEK_SET) < 0) return std::nullopt;
    return Extent{fd, first, end, name};
  }
  // The files of /proc have no size and those of /sys a false one; all of them are small.
  if (!S_ISREG(status.st_mode) || status.st_size - first <= static_cast<off_t>(kBlockSize)) {
    return std::nullopt;
  }
  return Extent{fd, first, status.st_size, name};
}

}  // namespace

void copy_reversed(const Request& request, int fd, const char* name, BlockReader& in, Writer& out) {
  if (const std::optional<Extent> rest = positioned_rest(fd, name)) {
    Reverser(*rest, out).print(request.count);
    lseek(fd, rest->end, SEEK_SET);
    return;
  }
  Keeper keeper(request);
  for (std::string_view block; !(block = in.next()).empty();) keeper.add(block);
  if (keeper.in_file()) return Reverser(keeper.file(), out).print(request.count);
  write_reversed(keeper.text(), request.count, out);
}

}  // namespace velmora::tail
