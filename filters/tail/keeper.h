// Keeps the end of an input that can be read only once, from its first byte to its last, so that
// its last part can be printed when it has all arrived.
//
// Memory stays within a few MiB whatever the input and whatever the part. What can no longer be
// printed is dropped; when what is left would fill more than half the memory, all of it goes to a
// temporary file, which has no name, so that nothing is left behind by any end. So a short part of
// an endless input never touches the disk. A temporary file that cannot be made or written ends
// the command before anything is printed.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "filters/tail/request.h"
#include "platform/descriptor.h"

namespace velmora::tail {

// The bytes [first, end) of a descriptor that can be read at any offset.
struct Extent {
  int fd;
  off_t first;
  off_t end;
  const char* name;  // in a message
};

// Reads exactly these bytes, at `offset` within the extent's file, or ends the command.
void read_exactly(const Extent& input, std::span<char> bytes, off_t offset);

// Where the last part that `request` asks for, lines or bytes, begins in `text`.
std::size_t last_part_start(const Request& request, std::string_view text);

class Keeper {
 public:
  explicit Keeper(const Request& request);

  void add(std::string_view block);

  // What was kept, from at or before the start of the last part to the end of the input: in the
  // temporary file when there is one, and else in memory. Both last as long as the keeper.
  bool in_file() const { return static_cast<bool>(file_); }
  Extent file() const { return {file_.get(), 0, size_, directory_}; }
  std::string_view text() const { return {memory_.get(), held_}; }

  // How many newlines the temporary file holds, when lines are printed forwards.
  std::size_t newlines_in_file() const { return newlines_; }

 private:
  void make_room(std::size_t wanted);
  void create_file();
  void write(std::string_view bytes);

  Request request_;
  std::unique_ptr<char[]> memory_;
  std::size_t room_;  // of the memory, that may be used for now
  std::size_t held_ = 0;
  Descriptor file_;
  const char* directory_ = nullptr;
  off_t size_ = 0;
  std::size_t newlines_ = 0;
};

}  // namespace velmora::tail
