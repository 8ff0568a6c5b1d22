// One piece of a script, an argument or a file, as logical lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace velmora::sed {

// A failure is reported and ends the command.
class Source {
 public:
  static Source from_text(std::string_view text);
  static Source from_file(const char* name);

  // The next line with all its backslashes; a newline after a backslash does not end it. A last
  // line that ends in a backslash is dropped.
  std::optional<std::string> read_script_line();

 private:
  Source() = default;
  std::optional<char> next_byte();

  std::string buffer_;
  std::size_t next_ = 0;
  Descriptor file_;  // open as long as it may have more
  const char* name_ = nullptr;
};

}  // namespace velmora::sed
