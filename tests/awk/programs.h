// Short ways to write the commonest cases: a program, its input, and what it prints.
#pragma once

#include <string>

#include "tests/support/cases.h"
#include "tests/support/messages.h"

namespace velmora::test {

inline std::string error(const std::string& text) { return error_line("awk", text); }
inline std::string warning(const std::string& text) { return message_line("awk", "WARNING", text); }
inline std::string info(const std::string& text) { return message_line("awk", "INFO", text); }

inline const std::string kLineOne = info("Source line number 1");
inline const std::string kRecordOne = info("Input record number 1");

inline Case filters(const std::string& program, const std::string& in, const std::string& out) {
  return {.argv = {"awk", program}, .in = in, .out = out};
}

// Statements for BEGIN, which may use the functions, and the line that they print.
inline Case prints(const std::string& statements, const std::string& line,
                   const std::string& functions = "") {
  return filters(functions + "BEGIN { " + statements + " }", "", line + "\n");
}

inline Case warns(const std::string& statements, const std::string& line,
                  const std::string& message, const std::string& functions = "") {
  Case test = prints(statements, line, functions);
  test.err = warning(message) + kLineOne;
  return test;
}

inline Case dies(const std::string& statements, const std::string& message,
                 const std::string& functions = "") {
  return {.argv = {"awk", functions + "BEGIN { " + statements + " }"},
          .err = error(message) + kLineOne,
          .status = 2};
}

}  // namespace velmora::test
