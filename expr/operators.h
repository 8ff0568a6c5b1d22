// What the operators do. Every value is a string; an error is reported and ends the command.
#pragma once

#include <string>
#include <string_view>

#include "platform/regex.h"

namespace velmora::expr {

constexpr int kTrouble = 2;

enum class Operation {
  Or,
  And,
  Equal,
  Less,
  Greater,
  GreaterOrEqual,
  LessOrEqual,
  NotEqual,
  Add,
  Subtract,
  Multiply,
  Divide,
  Remainder,
  Match,
};

// Only these two spellings are false: 00 and -0 are true.
inline bool is_true(std::string_view value) { return !value.empty() && value != "0"; }

class Calculator {
 public:
  std::string apply(Operation operation, const std::string& a, const std::string& b);

 private:
  bool rel(Operation operation, std::string_view a, std::string_view b);
  std::string arith(Operation operation, std::string_view a, std::string_view b);
  std::string match(std::string_view subject, std::string_view pattern);
  bool numeric(std::string_view value);
  bool ematch(std::string_view subject, std::string_view pattern, Match& found);

  Regex saved_;  // what an empty pattern stands for; the test for a number counts too
};

}  // namespace velmora::expr
