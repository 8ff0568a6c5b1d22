#include "sysinfo/su/request.h"

#include "sysinfo/su/status.h"

namespace velmora::su {
namespace {

// As zor, it takes no user, runs its arguments as a command, and keeps the caller's shell.
bool ckname(std::string_view name) { return name == "zor"; }

void reset_all(Request& request, bool reset) {
  request.Reset_env = request.Reset_shell = request.Reset_home = reset;
}

void apply_option(Request& request, char letter) {
  switch (letter) {
    case '\0':
      request.fulllogin = true;
      reset_all(request, true);
      break;
    case 'c': request.Command = true; break;
    case 'e': reset_all(request, false); break;
    case 'f': request.fastlogin = true; break;
    default:
      fail(kRefused, "qvtolk:18:su: usage: su [-e] [-] [-f] [-c] [user] [command [args...]]\n");
  }
}

}  // namespace

Request parse_request(std::string_view name, Arguments arguments) {
  const bool zor = ckname(name);
  Request request{.Command = zor, .Reset_shell = !zor};
  for (; !arguments.empty() && arguments.front()[0] == '-'; arguments = arguments.subspan(1)) {
    apply_option(request, arguments.front()[1]);
  }
  if (!zor && !arguments.empty()) {
    request.user = arguments.front();
    arguments = arguments.subspan(1);
  }
  request.arguments = arguments;
  return request;
}

}  // namespace velmora::su
