#include "awk/assignment.h"

#include <utility>

#include "awk/text.h"

namespace velmora::awk {
namespace {

// Whether a name could be that of a number, such as 12 or 1e5.
bool is_number_text(std::string_view name) {
  if (take_digit_run(name).empty()) return false;
  if (name.starts_with('e') || name.starts_with('E')) {
    name.remove_prefix(1);
    if (take_digit_run(name).empty()) return false;
  }
  return name.empty();
}

}  // namespace

std::string unescape(std::string_view value, Diagnostics& diagnostics) {
  constexpr std::size_t kMaxValue = 399;
  std::string result;
  bool warned = false;
  for (std::string_view rest = value; !rest.empty();) {
    char c = rest.front();
    rest.remove_prefix(1);
    if (c == '\n' && !std::exchange(warned, true)) diagnostics.warning(kNewlineInString, value);
    if (c == '\\') c = static_cast<char>(take_escape(rest));
    if (result.size() < kMaxValue) {
      result += c;
    } else {
      diagnostics.syntax_error(":89:String %.10s ... too long", value);
    }
  }
  return std::string(before_nul(result));
}

void cmdline_assign(std::string_view assignment, Variables& variables, Diagnostics& diagnostics) {
  const std::string_view name = assignment.substr(0, assignment.find('='));
  const std::string value = unescape(assignment.substr(name.size() + 1), diagnostics);
  // The program's numbers are entered under their own text, and none of them may change.
  if (is_number_text(name)) return;
  Value& variable = variables.enter(name, value, T_STR);
  setsval(variable, value);
  note_if_numeric(variable);
  trace("command line set %s to |%s|\n", name, value);
}

}  // namespace velmora::awk
