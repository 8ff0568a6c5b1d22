// The commands that are typed between screens.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "pg/pager.h"

namespace velmora::pg {

// What is to be shown next.
struct Request {
  Screen new_ss;            // may reach beyond either end of the input
  std::ptrdiff_t step = 0;  // if not 0, the file that many operands on instead
};

// Reads and carries out commands until one asks for a screen or a file. `next_file` is announced in
// place of the usual prompt. Throws Quit or Interrupt to end the pager.
Request command(Pager& pager, Document& document, std::optional<std::string_view> next_file);

}  // namespace velmora::pg
