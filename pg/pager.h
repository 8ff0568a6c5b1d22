// The state of paging on a terminal, and the prompts and messages that depend on it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "pg/input.h"
#include "pg/line_table.h"
#include "pg/options.h"
#include "pg/prompt_line.h"
#include "pg/terminal.h"
#include "platform/regex.h"

namespace velmora::pg {

constexpr LineNumber kMinWindow = 2;

struct Screen {
  LineNumber first = 0;
  LineNumber last = 0;
  bool eof = false;  // the input ends with it

  bool operator==(const Screen&) const = default;
};

// Where on the screen a line that was sought is shown. The values are what the user types.
enum class Placement : char { Top = 't', Middle = 'm', Bottom = 'b' };

// The file being shown.
struct Document {
  Input& input;
  LineTable lines;
};

struct Pager {
  explicit Pager(const Options& chosen);

  const Options& options;
  Terminal terminal;
  PromptLine line;
  LineNumber window;
  bool clropt;  // as chosen, if the terminal can

  std::ptrdiff_t fnum = 0;  // the operand being shown
  bool firstf = true;       // no file has been shown yet
  Screen old_ss;            // the screen last shown
  bool errors = false;      // a message and the prompt stand on the prompt line
  Regex pattern;
  Placement leave_search = Placement::Top;
  bool failed = false;

  Screen starting_at(LineNumber first) const { return {first, first + window - 1}; }
  Screen ending_at(LineNumber last) const { return {last - window + 1, last}; }
};

// Writes the prompt for the page last shown, or the one that announces a file.
void prompt(Pager& pager, std::optional<std::string_view> next_file);

// Puts a message and the prompt on the prompt line, to stay there until a command is typed.
void error(Pager& pager, std::string_view message);

}  // namespace velmora::pg
