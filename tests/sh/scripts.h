// Tables of short scripts for the shell.
#pragma once

#include <string>
#include <vector>

#include "tests/support/cases.h"
#include "tests/support/messages.h"

namespace velmora::test {

struct Script {
  std::string text;
  std::string out;
  std::string err;
  int status = 0;
  std::string in;
  std::vector<std::string> env;
};

// Runs each as the operand of `sh -c`.
inline void expect_scripts(const std::vector<Script>& scripts,
                           const std::vector<File>& files = {}) {
  std::vector<Case> cases;
  for (const Script& script : scripts) {
    cases.push_back({.name = script.text.substr(0, 200),
                     .argv = {"sh", "-c", script.text},
                     .env = script.env,
                     .in = script.in,
                     .out = script.out,
                     .err = script.err,
                     .status = script.status});
  }
  expect_cases(cases, files);
}

// An error message of such a script, from the shell or from one of its builtins.
inline std::string error(const std::string& text, const std::string& who = "sh") {
  return error_line(who + " (sh)", text);
}

// A script that ends with this message before it has written anything.
inline Script fatal(const std::string& script, const std::string& text,
                    const std::string& who = "sh") {
  return {script + "\necho not reached", "", error(text, who), 1};
}

// Defines `args`, which shows where each of its arguments begins and ends.
inline const std::string kArgs = R"(args() { for a do echo "<$a>\c"; done; echo; }; )";

}  // namespace velmora::test
