#include "filters/tail/keeper.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "filters/tail/last_lines.h"
#include "platform/block_reader.h"
#include "platform/command.h"
#include "platform/temporary.h"

namespace velmora::tail {
namespace {

// What the input may take of memory before it goes to a temporary file.
constexpr std::size_t kMemory = std::size_t{4} << 20;

// How much of the memory is used at first: a short part then stays in a few pages, in the cache.
constexpr std::size_t kFirstRoom = 4 * kBlockSize;

constexpr std::string_view kCannotCreateTemporary = "qvcore.abi:424:Cannot create temp file: %s\n";
constexpr std::string_view kWriteErrorIn = "qvcore.abi:333:Write error in %s: %s\n";

// Where input that outgrows the memory is kept, in the order of trying.
constexpr const char* kTemporaryDirectories[] = {"/var/tmp", "/tmp"};

}  // namespace

void read_exactly(const Extent& input, std::span<char> bytes, off_t offset) {
  const ssize_t count = read_fully_at(input.fd, bytes, offset);
  if (count == std::ssize(bytes)) return;
  // A file that shrinks while it is read has lost lines that were due.
  fail(kTrouble, kReadError, input.name, strerror(count < 0 ? errno : EIO));
}

std::size_t last_part_start(const Request& request, std::string_view text) {
  if (request.unit == Unit::Lines) return last_lines_start(text, request.count);
  return text.size() - std::min<std::uint64_t>(request.count, text.size());
}

// The memory is only touched as the input arrives, so a short input costs no more than it needs.
Keeper::Keeper(const Request& request)
    : request_(request),
      memory_(std::make_unique_for_overwrite<char[]>(kMemory)),
      room_(kFirstRoom) {}

void Keeper::add(std::string_view block) {
  if (file_) return write(block);
  if (held_ + block.size() > room_) make_room(block.size());
  if (file_) return write(block);
  held_ += block.copy(memory_.get() + held_, block.size());
}

// Drops what cannot be printed, and takes more of the memory, or moves what is held to the
// temporary file, if that leaves too little room. What is kept fills at most half the room, so a
// byte is looked at only a few times however the part grows.
void Keeper::make_room(std::size_t wanted) {
  const std::size_t start = last_part_start(request_, text());
  held_ -= start;
  std::memmove(memory_.get(), memory_.get() + start, held_);
  while (held_ + wanted > room_ / 2 && room_ < kMemory) room_ *= 2;
  if (held_ + wanted <= room_ / 2) return;
  create_file();
  write(text());
  held_ = 0;
  // What comes now goes straight to the file, and the file is later read without it.
  memory_.reset();
}

void Keeper::create_file() {
  for (const char* directory : kTemporaryDirectories) {
    directory_ = directory;
    file_ = create_nameless(std::string(directory) + "/tail");
    if (file_) return;
  }
  fail(kTrouble, kCannotCreateTemporary, strerror(errno));
}

void Keeper::write(std::string_view bytes) {
  if (!write_all(file_.get(), bytes)) fail(kTrouble, kWriteErrorIn, directory_, strerror(errno));
  size_ += static_cast<off_t>(bytes.size());
  // Only lines printed forwards can use the count; -r finds its lines as it reads backwards.
  if (request_.unit == Unit::Lines && !request_.reverse) newlines_ += count_newlines(bytes);
}

}  // namespace velmora::tail
