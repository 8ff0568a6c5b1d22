// What tail's option word asks for.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmora::tail {

constexpr int kTrouble = 2;

enum class Unit { Lines, Characters };

struct Request {
  bool from_end = true;
  std::int64_t count = 0;  // of units to print from the end, or to skip from the start
  Unit unit = Unit::Lines;
  bool reverse = false;
  bool follow = false;
};

// `word` begins with its sign; `file` is the operand, or null. A mistake ends the command.
Request parse_request(std::string_view word, const char* file);

}  // namespace velmora::tail
