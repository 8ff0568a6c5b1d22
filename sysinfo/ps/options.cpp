#include "sysinfo/ps/options.h"

#include "platform/number.h"
#include "platform/options.h"
#include "platform/terminal_name.h"
#include "platform/text.h"
#include "sysinfo/ps/report.h"

namespace velmora::ps {
namespace {

// What a list has beyond these is ignored.
constexpr std::size_t kMaxTerminals = 20;
constexpr std::size_t kMaxIds = 30;

[[noreturn]] void usage() {
  give_up("usage: %s\n%s\n", "ps [ -edalfcj ] [ -t termlist ]",
          "\t[ -u uidlist ] [ -p proclist ] [ -g grplist ] [ -s sidlist ]");
}

// Takes the next element of a list, and the separators after it.
std::string_view getarg(std::string_view& list) {
  constexpr std::string_view kSeparators = " ,";
  const std::string_view element = take_bytes(list, list.find_first_of(kSeparators));
  take_all_of(list, kSeparators);
  return element;
}

// Even an empty list has one element.
void add_elements(auto& entries, std::size_t limit, std::string_view list, auto convert) {
  while (entries.size() < limit) {
    entries.emplace_back(convert(getarg(list)));
    if (list.empty()) break;
  }
}

std::string terminal_named(std::string_view element) {
  return std::string(isnumber(element.substr(0, 1)) ? "tty" : "").append(element);
}

// False if an element was no number.
bool add_ids(std::vector<std::int64_t>& ids, char option, std::string_view list) {
  bool valid = true;
  add_elements(ids, kMaxIds, list, [&](std::string_view element) {
    if (!isnumber(element)) {
      report("ps: %s is an invalid non-numeric argument for -%c option\n", element, option);
      valid = false;
    }
    return leading_integer(element);
  });
  return valid;
}

void settle(Criteria& criteria) {
  if (criteria.eflg) {
    criteria = {.eflg = true, .users = std::move(criteria.users)};
  } else if (criteria.aflg || criteria.dflg) {
    criteria.tty.clear();
  } else if (criteria.tty.empty() && criteria.pid.empty() && criteria.grpid.empty() &&
             criteria.sessid.empty() && criteria.users.empty()) {
    const std::optional<std::string> path = terminal_path();
    if (!path) give_up("ps: can't find controlling terminal\n");
    criteria.tty.emplace_back(without_dev(*path));
  }
}

}  // namespace

Options parse_options(Arguments arguments) {
  Options options;
  auto& [layout, criteria] = options;
  bool valid = true;
  OptionParser parser(arguments, "jlfceadt:p:g:u:n:s:");
  while (const char letter = parser.getopt()) {
    const char* const list = parser.optarg();
    switch (letter) {
      case 'c': layout.cflg = true; break;
      case 'f': layout.fflg = true; break;
      case 'j': layout.jflg = true; break;
      case 'l': layout.lflg = true; break;
      case 'a': criteria.aflg = true; break;
      case 'd': criteria.dflg = true; break;
      case 'e': criteria.eflg = true; break;
      case 'n': report("ps: warning: -n option ignored\n"); break;
      case 't': add_elements(criteria.tty, kMaxTerminals, list, terminal_named); break;
      case 'u': add_elements(criteria.users, kMaxIds, list, std::identity()); break;
      case 'p': valid &= add_ids(criteria.pid, letter, list); break;
      case 'g': valid &= add_ids(criteria.grpid, letter, list); break;
      case 's': valid &= add_ids(criteria.sessid, letter, list); break;
    }
  }
  if (!valid || parser.failed() || !parser.operands().empty()) usage();
  settle(criteria);
  return options;
}

}  // namespace velmora::ps
