// How cat -v shows each byte in the locale in force.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/writer.h"

namespace velmora::cat {

class VisibleForms {
 public:
  VisibleForms(bool show_tabs, bool show_line_ends);

  void write(std::string_view bytes, Writer& out) const;

 private:
  std::array<std::string, 256> forms_;
};

}  // namespace velmora::cat
