/*
 * Formats the listing column by column. print_header and print go through the same columns in the
 * same order, as the layout's flags choose, so a change to one needs its match in the other. Each
 * line starts with print_identity and print_scheduling; then prcom completes a live process, while
 * przom puts blanks, the CPU time and a fixed mark for a zombie. The command's text passes through
 * namencnt or short_name on its way out.
 */
#include "sysinfo/ps/listing.h"

#include "platform/calendar.h"
#include "platform/charset.h"
#include "platform/format.h"
#include "platform/number.h"

namespace velmora::ps {
namespace {

// Eight bits make at most two hexadecimal digits, which is what the column under F holds.
constexpr std::uint32_t kShownFlags = 0xff;

// The widths of the columns, each with the blank before it.
constexpr std::size_t kIdWidth = 6;
constexpr std::size_t kClassWidth = 5;
constexpr std::size_t kUsageWidth = 3;
constexpr std::size_t kPriorityWidth = 4;
constexpr std::size_t kNiceWidth = 3;
constexpr std::size_t kAddressWidth = 9;
constexpr std::size_t kSizeWidth = 7;
constexpr std::size_t kStartWidth = 9;
constexpr std::size_t kTerminalWidth = 8;

// How much of a command is shown.
constexpr std::size_t kNameColumns = 8;
constexpr std::size_t kArgumentColumns = 80;
constexpr std::size_t kArgumentColumnsInLong = 35;

// Exactly half a second is rounded down: 1.5 seconds give 1, and 1.6 give 2.
std::time_t rounded(timespec time) {
  constexpr long kHalfSecond = 500'000'000;
  return time.tv_sec + (time.tv_nsec > kHalfSecond ? 1 : 0);
}

bool is_printable(std::string_view text) {
  while (!text.empty()) {
    const Character character = decode(text);
    if (!wisprint(character)) return false;
    text.remove_prefix(character.length);
  }
  return true;
}

// A process chooses its own name, and could otherwise make up lines of the listing with it.
std::string short_name(std::string_view name) { return printable_form(cut_to(name, kNameColumns)); }

// The whole characters that fit in the columns; of a text that cannot be measured, a few bytes.
std::string namencnt(std::string_view text, std::size_t columns) {
  // `length` counts bytes and `used` counts screen columns. A wide character that does not fit is
  // left out whole: with 7 of 8 columns used, one of width 2 ends the loop.
  std::size_t length = 0;
  for (std::size_t used = 0; length < text.size();) {
    const Character character = decode(text.substr(length));
    // One unprintable character gives up the whole measurement, including the part already
    // accepted.
    if (!wisprint(character)) return short_name(text);
    used += static_cast<std::size_t>(scrwidth(character));
    if (used > columns) break;
    length += character.length;
  }
  return std::string(text.substr(0, length));
}

}  // namespace

void Listing::print_header() {
  // The names are bound by position, so they depend on the order in which Layout declares its
  // members.
  const auto [cflg, fflg, jflg, lflg] = layout_;
  // Each title is as wide as the columns below it: ADDR, SZ and WCHAN take 9 + 7 + 9 places, and
  // TTY with TIME takes 8 + 6.
  const std::pair<bool, std::string_view> titles[] = {
      {lflg, " F S"},
      {lflg && fflg, " "},
      {fflg, "     UID"},
      {lflg && !fflg, "   UID"},
      {true, "   PID"},
      {detailed(), "  PPID"},
      {jflg, "  PGID   SID"},
      {cflg, "  CLS PRI"},
      {!cflg && detailed(), "  C"},
      {!cflg && lflg, " PRI NI"},
      {lflg, "     ADDR     SZ    WCHAN"},
      {fflg, "    STIME"},
      {true, " TTY      TIME CMD\n"},
  };
  for (const auto& [shown, title] : titles) {
    if (shown) out_.write(title);
  }
}

void Listing::print(const ProcessStatus& info, std::string_view terminal) {
  print_identity(info);
  print_scheduling(info);
  if (info.zombie) {
    przom(info);
  } else {
    prcom(info, terminal);
  }
  out_.put('\n');
}

void Listing::print_identity(const ProcessStatus& info) {
  if (layout_.lflg) {
    out_.write(formatted("%2x %c", info.flags & kShownFlags, info.state_letter));
    if (layout_.fflg && !info.zombie) out_.put(' ');
  }
  if (layout_.fflg) {
    print_user_name(info.user, layout_.lflg && info.zombie);
  } else if (layout_.lflg) {
    print_number(info.user, kIdWidth);
  }
  print_number(info.pid, kIdWidth);
  if (detailed()) print_number(info.parent, kIdWidth);
  if (layout_.jflg) {
    print_number(info.group, kIdWidth);
    print_number(info.session, kIdWidth);
  }
}

void Listing::print_user_name(uid_t user, bool after_state) {
  const UserEntry* const entry = tables_.getunam(user);
  // A user without an entry is shown by number, filled up with zeros: 42 becomes 00000042.
  const std::string text = entry != nullptr
                               ? formatted("%8s", cut_to(entry->name.view(), kUserNameBytes))
                               : formatted("%.8d", user);
  // A zombie's line has no blank after the state letter, so a number with too many digits for the
  // column would run into it.
  if (after_state && text.size() > kUserNameBytes) out_.put(' ');
  out_.write(text);
}

void Listing::print_scheduling(const ProcessStatus& info) {
  if (layout_.cflg) {
    const std::string_view class_name = info.zombie ? "" : info.class_name;
    // The subtraction is unsigned, so a class name must not be longer than kClassWidth. "TS" gets
    // three blanks before it, and the empty name of a zombie gets five.
    out_.fill(kClassWidth - class_name.size());
    out_.write(class_name);
    print_number(info.priority, kPriorityWidth);
    return;
  }
  if (detailed()) print_number(info.cpu_usage, kUsageWidth);
  if (!layout_.lflg) return;
  print_number(info.old_priority, kPriorityWidth);
  // The nice column of a zombie is left to przom, which fills it with blanks.
  if (info.zombie) return;
  // A nice value is shown for class TS; another class shows the first two letters of its name
  // there.
  if (info.class_name == "TS") {
    print_number(info.nice, kNiceWidth);
  } else {
    out_.write(formatted(" %2.2s", info.class_name));
  }
}

void Listing::prcom(const ProcessStatus& info, std::string_view terminal) {
  if (layout_.lflg) {
    print_number(info.address, kAddressWidth, kHexadecimal);
    print_number(info.pages, kSizeWidth);
    if (info.wait_channel != 0) {
      print_number(info.wait_channel, kAddressWidth, kHexadecimal);
    } else {
      // A process that waits for nothing gets blanks instead of a 0, and the next columns stay in
      // place.
      out_.fill(kAddressWidth);
    }
  }
  if (layout_.fflg) prtime(info.start);
  // Pads to 7 places but shows up to 14 bytes, so a long terminal name pushes the rest of the line
  // to the right.
  out_.write(formatted(" %-7.14s", terminal));
  print_cpu_time(info.cpu_time.tv_sec);
  print_command(info);
}

void Listing::przom(const ProcessStatus& info) {
  if (layout_.cflg) out_.fill(kNiceWidth);
  if (layout_.fflg) out_.fill(kStartWidth);
  if (layout_.lflg) out_.fill(kNiceWidth + kAddressWidth + kSizeWidth + kAddressWidth);
  out_.fill(kTerminalWidth);
  print_cpu_time(rounded(info.cpu_time));
  out_.write(" <defunct>");
}

void Listing::prtime(timespec start) {
  constexpr std::time_t kDay = std::time_t{24} * 60 * 60;
  const std::time_t time = rounded(start);
  // A start exactly 86400 seconds ago still shows the time of day; one second more and it shows
  // month and day.
  const std::string text = cftime(now_ - time <= kDay ? "%H:%M:%S" : "%b %d", time);
  out_.write(formatted("%9s", cut_to(text, kStartWidth)));
}

void Listing::print_cpu_time(std::time_t seconds) {
  // Hours are not split off, so the minutes can outgrow their two places: 3725 seconds give 62:05.
  out_.write(formatted(" %2d:%.2d", seconds / 60, seconds % 60));
}

void Listing::print_command(const ProcessStatus& info) {
  out_.put(' ');
  if (!layout_.fflg) {
    out_.write(namencnt(info.command_name, kNameColumns));
  } else if (is_printable(info.arguments)) {
    out_.write(namencnt(info.arguments, layout_.lflg ? kArgumentColumnsInLong : kArgumentColumns));
  } else {
    out_.write(formatted("[ %s ]", short_name(info.command_name)));
  }
}

// However wide the number is, it does not run into its neighbour.
void Listing::print_number(std::int64_t number, std::size_t width, int base) {
  // The blank is written apart from the number, which is given the remaining places. `width` must
  // be at least 1, or width - 1 wraps round.
  out_.put(' ');
  out_.write_number(number, width - 1, base);
}

}  // namespace velmora::ps
