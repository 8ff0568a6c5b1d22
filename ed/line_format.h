// Format specifications: tab stops and a line size, named between "<:" and ":>" in the first line
// of a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::ed {

struct FormatSpec {
  std::vector<std::uint8_t> stops;  // columns, from 1; a 0 ends them
  std::uint8_t size = 0;            // the most columns that a line may take; 0 for no limit
  bool in_effect = false;
};

// Fills the record from the first line of `text`; false for a malformed specification. One that is
// found takes effect only if standard output is a terminal that expands tabs.
bool fspec(std::string_view text, FormatSpec& spec);

struct Expansion {
  std::string text;
  bool too_long = false;
  bool out_of_stops = false;  // a tab lay beyond the last stop
};

// Expands the tabs of a line into `into`, whose memory serves again for every line.
void expnd(std::string_view line, const FormatSpec& spec, Expansion& into);

}  // namespace velmora::ed
