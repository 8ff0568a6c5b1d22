// What the command line of su asks for.
#pragma once

#include <string_view>

#include "platform/command.h"

namespace velmora::su {

struct Request {
  const char* user = "root";
  bool fulllogin = false;   // "-": as if the user had logged in
  bool fastlogin = false;   // -f
  bool Command = false;     // the arguments are a command, not words for the shell
  bool Reset_env = false;   // set USER and LOGNAME
  bool Reset_shell = true;  // run the user's shell, and set SHELL
  bool Reset_home = true;   // set HOME
  Arguments arguments;
};

// `name` is the one that the program runs under. Ends the command on an unknown option.
Request parse_request(std::string_view name, Arguments arguments);

}  // namespace velmora::su
