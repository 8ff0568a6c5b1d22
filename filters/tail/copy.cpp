#include "filters/tail/copy.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "filters/tail/last_lines.h"
#include "filters/tail/reverse.h"

namespace velmora::tail {
namespace {

std::size_t start_in_text(const Request& request, std::string_view text) {
  if (request.unit == Unit::Lines) return last_lines_start(text, request.count);
  return text.size() - std::min<std::uint64_t>(request.count, text.size());
}

// Nothing if the file does not read as its size promises.
std::optional<off_t> start_of_last_lines(int fd, std::int64_t count, off_t first, off_t size) {
  constexpr off_t kPieceSize = off_t{16} * 1024;
  char piece[kPieceSize];
  LastLines lines(count);
  for (off_t end = size; end > first;) {
    const off_t start = std::max(first, end - kPieceSize);
    const auto length = static_cast<std::size_t>(end - start);
    if (read_fully_at(fd, {piece, length}, start) != end - start) return std::nullopt;
    if (const auto found = lines.find_start({piece, length})) {
      return start + static_cast<off_t>(*found);
    }
    end = start;
  }
  return first;
}

// Positions a regular file at the start of its last part; false for any other input.
bool seek_to_last_part(const Request& request, int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  const off_t first = lseek(fd, 0, SEEK_CUR);
  // The files of /proc have no size and those of /sys a false one; all of them are small.
  if (first < 0 || status.st_size - first <= static_cast<off_t>(kBlockSize)) return false;
  const std::optional<off_t> start =
      request.unit == Unit::Lines ? start_of_last_lines(fd, request.count, first, status.st_size)
                                  : std::max(first, status.st_size - request.count);
  return start && lseek(fd, *start, SEEK_SET) >= 0;
}

// Reads to the end, keeping at least the last part and at most about twice as much.
std::string read_last_part(const Request& request, BlockReader& in) {
  std::string text;
  std::size_t kept = 0;
  for (std::string_view block; !(block = in.next()).empty();) {
    text += block;
    if (text.size() < 2 * kept) continue;
    kept = text.erase(0, start_in_text(request, text)).size();
  }
  return text;
}

void copy_from_end(const Request& request, int fd, const char* name, BlockReader& in, Writer& out) {
  if (request.count == 0) {
    lseek(fd, 0, SEEK_END);
    return;
  }
  if (request.reverse) return copy_reversed(request.count, fd, name, in, out);
  if (seek_to_last_part(request, fd)) return copy_rest(in, out);

  const std::string text = read_last_part(request, in);
  out.write(std::string_view(text).substr(start_in_text(request, text)));
}

// Takes up to `count` units off a block, and gives the number still to be skipped.
std::int64_t skip_units(std::string_view& block, Unit unit, std::int64_t count) {
  if (unit == Unit::Characters) {
    const std::int64_t skipped = std::min<std::int64_t>(count, std::ssize(block));
    block.remove_prefix(static_cast<std::size_t>(skipped));
    return count - skipped;
  }
  for (; count > 0; --count) {
    const std::size_t newline = block.find('\n');
    if (newline == std::string_view::npos) {
      block = {};
      break;
    }
    block.remove_prefix(newline + 1);
  }
  return count;
}

bool seek_from_start(int fd, off_t offset) {
  // A character device may claim to be positioned and stay where it is.
  if (S_ISCHR(file_type_of(fd))) return false;
  // Beyond the end of any file, but not so far that a read from there is refused.
  constexpr off_t kFarthest = std::numeric_limits<off_t>::max() / 2;
  return lseek(fd, std::min(offset, kFarthest), SEEK_SET) >= 0;
}

void copy_from_start(const Request& request, int fd, BlockReader& in, Writer& out) {
  std::int64_t left = request.count;
  if (request.unit == Unit::Characters && left > 0 && seek_from_start(fd, left)) left = 0;
  while (left > 0) {
    std::string_view block = in.next();
    if (block.empty()) return;
    left = skip_units(block, request.unit, left);
    out.write(block);
  }
  copy_rest(in, out);
}

}  // namespace

void copy_part(const Request& request, int fd, const char* name, BlockReader& in, Writer& out) {
  if (request.from_end) return copy_from_end(request, fd, name, in, out);
  copy_from_start(request, fd, in, out);
}

void copy_rest(BlockReader& in, Writer& out) {
  for (std::string_view block; out.flush() && !(block = in.next()).empty();) out.write(block);
}

}  // namespace velmora::tail
