// Short forms for the cases of sed.
#pragma once

#include <string>

#include "tests/support/cases.h"
#include "tests/support/messages.h"

namespace velmora::test {

inline std::string sed_error(const std::string& text) { return error_line("sed", text); }

// The script doubles as the name, cut to 60 characters because some scripts are built by
// repetition.
inline Case edits(const std::string& script, const std::string& in, const std::string& out) {
  return {.name = script.substr(0, 60), .argv = {"sed", script}, .in = in, .out = out};
}

// The same under -n.
inline Case prints(const std::string& script, const std::string& in, const std::string& out) {
  Case quiet = edits(script, in, out);
  // Replaces the whole command line but leaves the name as the bare script.
  quiet.argv = {"sed", "-n", script};
  return quiet;
}

// Takes a finished case by value and changes one field, so it nests with reporting in either
// order.
inline Case in_locale(const std::vector<std::string>& locale, Case plain) {
  plain.env = locale;
  return plain;
}

inline Case reporting(const std::string& err, int status, Case plain) {
  plain.err = err;
  plain.status = status;
  return plain;
}

}  // namespace velmora::test
