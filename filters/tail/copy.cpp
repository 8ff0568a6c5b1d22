#include "filters/tail/copy.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "filters/tail/keeper.h"
#include "filters/tail/last_lines.h"
#include "filters/tail/reverse.h"
#include "platform/command.h"

namespace velmora::tail {
namespace {

// Nothing if the file does not read as its size promises; errno tells why.
std::optional<off_t> start_of_last_lines(int fd, std::int64_t count, off_t first, off_t size) {
  constexpr off_t kPieceSize = off_t{16} * 1024;
  char piece[kPieceSize];
  LastLines lines(count);
  for (off_t end = size; end > first;) {
    const off_t start = std::max(first, end - kPieceSize);
    const auto length = static_cast<std::size_t>(end - start);
    const ssize_t got = read_fully_at(fd, {piece, length}, start);
    if (got != end - start) {
      if (got >= 0) errno = EIO;
      return std::nullopt;
    }
    if (const auto found = lines.find_start({piece, length})) {
      return start + static_cast<off_t>(*found);
    }
    end = start;
  }
  return first;
}

// Positions a regular file at the start of its last part; false for any other input, and for a
// small file whose last part lies in what is left of it to read, which is then read through.
bool seek_to_last_part(const Request& request, int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  const off_t first = lseek(fd, 0, SEEK_CUR);
  if (first < 0) return false;
  // The files of /proc have no size and those of /sys a false one; all of them are small, and
  // give their last part when read to their true end.
  const bool small = status.st_size - first <= static_cast<off_t>(kBlockSize);
  if (request.unit == Unit::Characters) {
    // Fewer bytes than the file holds are its last, wherever it was left; more are what is left.
    const off_t start = request.count < status.st_size ? status.st_size - request.count : first;
    // A small file is still read through, unless bytes before where it was left are due.
    if (small && start >= first) return false;
    return lseek(fd, start, SEEK_SET) >= 0;
  }
  if (small) return false;
  // A file that reads short of its size has shrunk, and what is left of it is read through.
  const std::optional<off_t> start = start_of_last_lines(fd, request.count, first, status.st_size);
  return start && lseek(fd, *start, SEEK_SET) >= 0;
}

// Writes the kept file from `start` on.
void write_extent(const Extent& extent, off_t start, Writer& out) {
  const std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(kBlockSize);
  for (off_t at = start; at < extent.end;) {
    const auto length = static_cast<std::size_t>(std::min<off_t>(kBlockSize, extent.end - at));
    read_exactly(extent, {block.get(), length}, at);
    out.write({block.get(), length});
    at += static_cast<off_t>(length);
  }
}

void write_kept(const Request& request, const Keeper& keeper, Writer& out) {
  if (!keeper.in_file()) {
    const std::string_view text = keeper.text();
    return out.write(text.substr(last_part_start(request, text)));
  }
  const Extent file = keeper.file();
  if (request.unit == Unit::Characters) {
    return write_extent(file, std::max<off_t>(0, file.end - request.count), out);
  }
  // A count of lines that the file does not reach needs no search.
  if (keeper.newlines_in_file() <= static_cast<std::uint64_t>(request.count)) {
    return write_extent(file, 0, out);
  }
  const std::optional<off_t> start = start_of_last_lines(file.fd, request.count, 0, file.end);
  if (!start) fail(kTrouble, kReadError, file.name, strerror(errno));
  write_extent(file, *start, out);
}

void copy_from_end(const Request& request, int fd, const char* name, BlockReader& in, Writer& out) {
  if (request.count == 0) {
    // Nothing is printed, but under -f what is added from now on is.
    lseek(fd, 0, SEEK_END);
    return;
  }
  if (request.reverse) return copy_reversed(request, fd, name, in, out);
  if (seek_to_last_part(request, fd)) return copy_rest(in, out);

  Keeper keeper(request);
  for (std::string_view block; !(block = in.next()).empty();) keeper.add(block);
  write_kept(request, keeper, out);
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
