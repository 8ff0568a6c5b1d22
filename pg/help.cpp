/*
 * Writes the summary of commands between two rules of dashes: a paragraph on the commands, one on
 * counts, and a closing pointer to the manual. The wording sits in tables of message references,
 * which message_text turns into text just before each is written, so the order of a table is the
 * order on the screen.
 */
#include "pg/help.h"

#include <span>
#include <string_view>

#include "platform/message.h"

namespace velmora::pg {
namespace {

constexpr std::size_t kRuleLength = 55;

// Each entry brings its own newline, since write_paragraph adds just the blank line after the
// last. The entry for ?pattern? has no description and shares that of the entry below it, so the
// two must stay together.
constexpr std::string_view kCommands[] = {
    ":401:  h                     help\n",
    ":402:  q or Q                quit\n",
    ":403:  <blank> or <newline>  next page\n",
    ":404:  l                     next line\n",
    ":405:  d or <^D>             display half a page more\n",
    ":406:  . or <^L>             redisplay current page\n",
    ":407:  f                     skip the next page forward\n",
    ":408:  n                     next file\n",
    ":409:  p                     previous file\n",
    ":410:  $                     last page\n",
    ":411:  w or z                set window size and display next page\n",
    ":412:  s savefile            save current file in savefile\n",
    ":413:  /pattern/             search forward for pattern\n",
    ":414:  ?pattern? or\n",
    ":415:  ^pattern^             search backward for pattern\n",
    ":416:  !command              execute command\n",
};

constexpr std::string_view kCounts[] = {
    ":417:Most commands can be preceeded by a number, as in:\n",
    ":418:+1<newline> (next page,stdout); -1<newline> (previous page); 1<newline> (page 1).\n",
};

void write_rule(Writer& out) {
  out.fill(kRuleLength, '-');
  out.put('\n');
}

void write_paragraph(Writer& out, std::span<const std::string_view> references) {
  for (const std::string_view reference : references) out.write(message_text(reference));
  out.put('\n');
}

}  // namespace

void help(Writer& out) {
  write_rule(out);
  write_paragraph(out, kCommands);
  write_paragraph(out, kCounts);
  out.write(message_text(":419:See the manual page for more detail.\n"));
  write_rule(out);
}

}  // namespace velmora::pg
