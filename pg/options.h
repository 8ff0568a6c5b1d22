// The command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pg/line_number.h"
#include "platform/command.h"

namespace velmora::pg {

struct Options {
  std::optional<LineNumber> window;
  bool clropt = false;    // -c: clear the screen for each page
  bool eof_pause = true;  // unless -e
  bool fflag = false;     // -f: do not fold lines at the width of the screen
  bool nflag = false;     // -n: one-key commands need no newline
  bool rmode = false;     // -r: no shell escape
  bool soflag = false;    // -s: prompts and messages stand out

  std::string promptstr = ":";  // a format for the page number

  // Where the first file starts: at this pattern if there is one, else at this line.
  std::optional<std::string_view> initbuf;
  LineNumber initline = 1;

  std::vector<std::string_view> fnames;  // at least one; a NUL follows each
};

// A mistake is reported and ends the command.
Options parse_options(Arguments arguments);

}  // namespace velmora::pg
