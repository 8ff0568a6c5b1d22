/*
 * Turns the command line into Options. parse_command_line presets the layout from the command's
 * name and the terminal, take_letter records the letters one by one, and settle then works out
 * what follows from their combination. The layout letters wait in Letters until then, since a
 * later one may override an earlier one.
 */
#include "ls/options.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "platform/number.h"
#include "platform/options.h"

namespace velmora::ls {
namespace {

constexpr std::size_t kDefaultWidth = 80;

constexpr std::string_view kKcUsage = ":323:Usage: kc -1RadCxmnlogrtucpFbqisfL [files]\n";
constexpr std::string_view kLsUsage = ":324:Usage: ls -1RadCxmnlogrtucpFbqisfL [files]\n";

// The letters whose meaning is known only when all have been read.
struct Letters {
  bool Cflg = false;
  bool xflg = false;
  bool mflg = false;
  bool oflg = false;
  bool gflg = false;
};

bool is_kc() { return invoked_name() == "kc"; }

void take_letter(char letter, Options& options, Letters& letters) {
  switch (letter) {
    case 'a': options.aflg = true; break;
    case 'd': options.dflg = true; break;
    case 'f': options.fflg = true; break;
    case 'L': options.Lflg = true; break;
    // The later of -L and -H decides.
    case 'H': options.Lflg = false; break;
    case 'R': options.Rflg = true; break;
    case 'r': options.rflg = true; break;
    case 't': options.tflg = true; break;
    case 'u': options.uflg = true; break;
    case 'c': options.cflg = true; break;
    case 'i': options.iflg = true; break;
    case 's': options.sflg = true; break;
    case 'l': options.lflg = true; break;
    case 'n': options.lflg = options.nflg = true; break;
    case 'o': options.lflg = letters.oflg = true; break;
    case 'g': options.lflg = letters.gflg = true; break;
    case 'p': options.pflg = true; break;
    case 'F': options.Fflg = true; break;
    case 'b': options.quoting = Quoting::Octal; break;
    case 'q': options.quoting = Quoting::QuestionMark; break;
    // Undoes columns but not -m, so "-m1" still gives Stream. An earlier x stays noted but counts
    // for nothing without Cflg: "-x1" gives Lines.
    case '1': letters.Cflg = false; break;
    case 'x': letters.xflg = true; [[fallthrough]];
    case 'C':
      letters.Cflg = true;
      letters.mflg = false;
      break;
    case 'm':
      letters.mflg = true;
      letters.Cflg = false;
      break;
  }
}

Layout layout_for(const Letters& letters) {
  if (letters.mflg) return Layout::Stream;
  if (!letters.Cflg) return Layout::Lines;
  return letters.xflg ? Layout::Across : Layout::Down;
}

std::size_t line_width() {
  std::int64_t width = 0;
  winsize window{};
  // COLUMNS goes before the terminal. If its value is not positive, the default is used and the
  // terminal is not asked.
  if (const char* const columns = std::getenv("COLUMNS")) {
    width = leading_integer(columns);
  } else if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0) {
    width = window.ws_col;
  }
  return width > 0 ? static_cast<std::size_t>(width) : kDefaultWidth;
}

void settle(Options& options, const Letters& letters) {
  // -f adds the hidden entries and drops -l, -s and -t, in whatever order the letters came.
  if (options.fflg) {
    options.aflg = true;
    options.lflg = options.sflg = options.tflg = false;
  } else {
    options.statreq = options.Rflg || options.lflg || options.tflg || options.pflg ||
                      options.Fflg || options.sflg;
  }
  // -g leaves out the owner and -o the group, so together they leave out both.
  options.show_owner = !letters.gflg;
  options.show_group = !letters.oflg;
  // This must follow the handling of -f: with "-fl" lflg is already cleared, and the letters
  // choose the layout. With -l in force the initial layout stays.
  if (!options.lflg) options.layout = layout_for(letters);
  if (options.layout != Layout::Lines) options.num_cols = line_width();
}

}  // namespace

std::string_view command_name() { return is_kc() ? "kc" : "ls"; }

CommandLine parse_command_line(Arguments arguments) {
  Options options;
  // Set before the letters are read, so that -1 can turn columns off.
  Letters letters{.Cflg = is_kc() || isatty(STDOUT_FILENO) != 0};
  OptionParser parser(arguments, "RadC1xmnlogrtucpFbqisfLH");
  while (const char letter = parser.getopt()) take_letter(letter, options, letters);
  if (parser.failed()) fail_with_usage(kTrouble, is_kc() ? kKcUsage : kLsUsage);
  settle(options, letters);
  return {options, parser.operands()};
}

}  // namespace velmora::ls
