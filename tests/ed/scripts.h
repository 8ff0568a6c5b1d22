// Tables of editing scripts.
#pragma once

#include <string>
#include <vector>

#include "tests/support/cases.h"
#include "tests/support/messages.h"

namespace velmora::test {

inline const std::string kFive = "one\ntwo\nthree\nfour\nfive\n";

// What an error looks like in help mode.
inline std::string refusal(const std::string& text) { return "?\n" + error_line("ed", text); }

inline const std::string kUnsaved = "?\nQV:ed: WARNING: Expecting `w'\n";

// Commands that are piped to a silent editor in help mode, on a file "f".
struct Script {
  std::string in;
  std::string out;
  std::string text = kFive;
  std::vector<std::string> env;
};

inline void expect_scripts(const std::vector<Script>& scripts) {
  for (const Script& script : scripts) {
    const bool refused = script.out.find("QV:ed: ERROR") != std::string::npos;
    expect_cases({{.name = script.in.substr(0, 80),
                   .argv = {"ed", "-s", "f"},
                   .env = script.env,
                   .files = {{"f", script.text}},
                   .in = "H\n" + script.in,
                   .out = script.out,
                   .status = refused ? 2 : 0}});
  }
}

}  // namespace velmora::test
