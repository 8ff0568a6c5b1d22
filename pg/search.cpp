#include "pg/search.h"

#include "pg/signals.h"
#include "platform/message.h"

namespace velmora::pg {
namespace {

void re_error(Pager& pager, std::string_view message) {
  error(pager, message);
  pager.terminal.ring_bell();
}

Screen placed(const Pager& pager, LineNumber found) {
  switch (pager.leave_search) {
    case Placement::Middle: return pager.starting_at(found - (pager.window - 1) / 2);
    case Placement::Bottom: return pager.ending_at(found);
    default: return pager.starting_at(found);
  }
}

}  // namespace

std::optional<Screen> search(Pager& pager, LineTable& lines, std::string_view pattern,
                             LineNumber n) {
  if (const RegexError failure = pager.pattern.compile(pattern); failure != RegexError::None) {
    re_error(pager, describe(failure).text);
    return std::nullopt;
  }
  const LineNumber step = n > 0 ? 1 : -1;
  const LineNumber edge = n > 0 ? pager.old_ss.last : pager.old_ss.first;
  for (LineNumber line = edge + step; line > 0 && lines.find(line); line += step) {
    act_on_signals();
    if (pager.pattern.matches(lines.text(line))) n -= step;
    if (n == 0) return placed(pager, line);
  }
  report_not_found(pager);
  return std::nullopt;
}

void report_not_found(Pager& pager) { re_error(pager, gettxt(":427", "Pattern not found")); }

}  // namespace velmora::pg
