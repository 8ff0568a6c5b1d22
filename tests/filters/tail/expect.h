// Ways of running tail that its tests share.
#pragma once

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/cases.h"

namespace velmora::test {

struct Part {
  std::string option;
  std::string out;
};

// Each option prints its part of `text`, from the file named first (a second is ignored) and from a
// pipe alike.
inline void expect_from_file_and_pipe(const std::string& text, const std::vector<Part>& parts) {
  for (const auto& [option, out] : parts) {
    expect_cases({
        {.argv = {"tail", option, "f", "ignored"}, .files = {{"f", text}}, .out = out},
        {.argv = {"tail", option}, .in = text, .out = out},
    });
  }
}

// tail with standard input the file, left at `offset` as by an earlier reader.
inline Outcome run_left_at(const std::string& option, const std::string& file, off_t offset) {
  return run({.argv = {"tail", option}, .in_file = file, .prepare = [offset] {
                lseek(STDIN_FILENO, offset, SEEK_SET);
              }});
}

}  // namespace velmora::test
