#include "pg/pager.h"

#include <algorithm>

#include "platform/message.h"

namespace velmora::pg {

Pager::Pager(const Options& chosen)
    : options(chosen),
      line(terminal, chosen.soflag),
      window(std::max(chosen.window.value_or(terminal.capabilities().lines - 1), kMinWindow)),
      clropt(chosen.clropt && !terminal.capabilities().clear_screen.empty()) {}

void prompt(Pager& pager, std::optional<std::string_view> next_file) {
  constexpr LineNumber kMaxPage = 999999;
  if (next_file) {
    pager.line.sopr(gettxt(":431", "(Next file: "));
    pager.line.sopr(*next_file);
    pager.line.sopr(")");
  } else {
    // Each page begins with the last line of the one before.
    const LineNumber page = (pager.old_ss.last - 2) / (pager.window - 1) + 1;
    pager.line.sopr(formatted(pager.options.promptstr, std::clamp<LineNumber>(page, 1, kMaxPage)));
  }
}

void error(Pager& pager, std::string_view message) {
  if (message.ends_with('\n')) message.remove_suffix(1);
  pager.line.kill_line();
  pager.line.sopr(message);
  prompt(pager, std::nullopt);
  pager.errors = true;
}

}  // namespace velmora::pg
