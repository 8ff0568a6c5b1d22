#include "pg/screen.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "pg/commands.h"
#include "pg/search.h"
#include "pg/signals.h"
#include "platform/charset.h"
#include "platform/message.h"

namespace velmora::pg {
namespace {

constexpr std::ptrdiff_t kNextFile = 1;
constexpr int kNoMargin = std::numeric_limits<int>::max();

// Calls `work`; false, after the bell, if it was interrupted.
bool uninterrupted(Pager& pager, auto work) try {
  work();
  return true;
} catch (const Interrupt&) {
  pager.terminal.ring_bell();
  return false;
}

Request first_request(Pager& pager, Document& document) {
  const Options& options = pager.options;
  if (!std::exchange(pager.firstf, false)) {
    return command(pager, document, options.fnames[static_cast<std::size_t>(pager.fnum)]);
  }
  if (!options.initbuf) return {pager.starting_at(options.initline)};

  std::optional<Screen> found;
  if (!uninterrupted(pager, [&] { found = search(pager, document.lines, *options.initbuf, 1); })) {
    report_not_found(pager);
  }
  return found ? Request{*found} : command(pager, document, std::nullopt);
}

// Lines that are on the screen already are not written again.
LineNumber first_new_line(const Screen& old_ss, const Screen& new_ss) {
  const bool overlaps =
      new_ss.first == old_ss.last || (new_ss.first > old_ss.first && new_ss.first < old_ss.last);
  return overlaps && new_ss != old_ss ? old_ss.last + 1 : new_ss.first;
}

void begin_screen(Pager& pager, LineNumber from) {
  if (pager.clropt) {
    pager.terminal.doclear();
  } else if (from < pager.old_ss.first) {
    pager.line.sopr(gettxt(":393", "...skipping backward\n"));
  } else if (from > pager.old_ss.last + 1) {
    pager.line.sopr(gettxt(":394", "...skipping forward\n"));
  }
}

// Writes known lines. Gives the one after which an interrupt stopped it, if one did.
std::optional<LineNumber> write_lines(Pager& pager, LineTable& lines, LineNumber from,
                                      LineNumber to) {
  const Capabilities& can = pager.terminal.capabilities();
  Writer& out = pager.terminal.out();
  bool at_margin = false;
  for (LineNumber number = from; number <= to; ++number) {
    const std::string_view text = lines.text(number);
    // A terminal that wraps only for a visible character would swallow an empty line or a tab.
    if (at_margin && can.eat_newline_glitch && (text.empty() || scrwidth(decode(text)) == 0)) {
      out.put('\n');
    }
    out.write(text);
    at_margin = can.auto_right_margin && lines.fills_row(text);
    if (!at_margin) out.put('\n');
    if (!uninterrupted(pager, act_on_signals)) return number;
  }
  return std::nullopt;
}

// Shows as much of the screen asked for as the input has, and makes that the screen last shown.
void show(Pager& pager, LineTable& lines, Screen new_ss) {
  new_ss.last = std::max(new_ss.last, pager.window);
  new_ss.eof = false;
  const bool read = uninterrupted(pager, [&] { new_ss.eof = !lines.find(new_ss.last + 1); });
  if (new_ss.eof) new_ss = {pager.ending_at(lines.known()).first, lines.known(), true};
  new_ss.first = std::max<LineNumber>(new_ss.first, 1);

  const LineNumber from = pager.clropt ? new_ss.first : first_new_line(pager.old_ss, new_ss);
  if (!read) {
    if (from > lines.known()) return;
    new_ss.last = from;
  }
  begin_screen(pager, from);
  if (const std::optional<LineNumber> stop = write_lines(pager, lines, from, new_ss.last)) {
    new_ss = {new_ss.first, *stop};
  }
  // On a slow line the page is still appearing, and an interrupt is not yet one at the prompt.
  uninterrupted(pager, [&] { pager.terminal.drain(); });
  pager.old_ss = new_ss;
}

std::ptrdiff_t page(Pager& pager, Document& document) {
  pager.old_ss = {};
  Request request = first_request(pager, document);
  for (; request.step == 0; request = command(pager, document, std::nullopt)) {
    if (pager.old_ss.eof && request.new_ss.last > pager.old_ss.last) return kNextFile;
    show(pager, document.lines, request.new_ss);
    if (!pager.old_ss.eof) continue;
    if (!pager.options.eof_pause || pager.old_ss.last == 0) return kNextFile;
    const std::string& fault = document.input.fault();
    error(pager, fault.empty() ? gettxt(":395", "(EOF)") : fault);
  }
  return request.step;
}

}  // namespace

std::ptrdiff_t screen(Pager& pager, Input& input) {
  const int columns = pager.options.fflag ? kNoMargin : pager.terminal.capabilities().columns;
  Document document{input, LineTable(input, columns)};
  const std::ptrdiff_t step = page(pager, document);

  // The user may come back to a pipe, and its writer should not be kept waiting meanwhile.
  if (!uninterrupted(pager, [&] { input.save_pipe(); })) {
    input.abandon_pipe();
    error(pager, gettxt(":428", "Piped input only partially saved"));
  }
  pager.terminal.out().flush();
  return step;
}

}  // namespace velmora::pg
