// The input files as one stream of lines, without their NUL bytes. However long a line is, memory
// stays at one block. A file that cannot be opened or read is reported and passed over.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/command.h"
#include "platform/descriptor.h"
#include "sed/space.h"

namespace velmora::sed {

class Input {
 public:
  // Standard input if there are no files.
  explicit Input(Arguments files);

  // Whether no line is left. Only this looks ahead, so a script that does not ask for the last
  // line edits each line from a pipe or terminal as soon as it arrives.
  bool at_end() { return unread_.empty() && !find_more(); }

  // Appends the next line, without its newline. There must be one.
  void read_line(Space& space) {
    ++line_number_;
    while (!take_to_newline(space) && refill()) continue;
  }

  std::int64_t line_number() const { return line_number_; }
  bool failed() const { return failed_; }

 private:
  // False when the block ends first.
  bool take_to_newline(Space& space) {
    const std::string_view part = unread_.substr(0, unread_.find('\n'));
    const bool complete = part.size() < unread_.size();
    space.append(part);
    unread_.remove_prefix(part.size() + (complete ? 1 : 0));
    return complete;
  }

  bool find_more();
  void open_next();
  bool refill();
  void report(std::string_view message);

  Arguments files_;  // not yet opened
  const char* name_ = kStandardInputName;
  Descriptor file_;
  std::unique_ptr<char[]> block_ = std::make_unique_for_overwrite<char[]>(kBlockSize);
  std::string_view unread_;
  std::int64_t line_number_ = 0;
  bool failed_ = false;
};

}  // namespace velmora::sed
