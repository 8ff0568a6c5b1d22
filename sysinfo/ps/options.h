// The command line of ps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/command.h"

namespace velmora::ps {

// Which columns are shown.
struct Layout {
  bool cflg = false;  // scheduling class and priority
  bool fflg = false;  // full
  bool jflg = false;  // process group and session
  bool lflg = false;  // long
};

// Which processes are shown. A list is empty when its option is not in force.
struct Criteria {
  bool aflg = false;  // all that have a terminal, but for session leaders
  bool dflg = false;  // all but session leaders
  bool eflg = false;  // all
  std::vector<std::string> tty;
  std::vector<std::int64_t> pid;
  std::vector<std::int64_t> grpid;
  std::vector<std::int64_t> sessid;
  std::vector<std::string> users;  // names or numbers; checked even when -e overrules them
};

struct Options {
  Layout layout;
  Criteria criteria;
};

// Without any criterion, the terminal that ps runs on becomes one. Ends the command on a mistake.
Options parse_options(Arguments arguments);

}  // namespace velmora::ps
