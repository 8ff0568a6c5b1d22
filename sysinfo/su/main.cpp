// su, zor: runs a shell or a command as another user.

#include <grp.h>
#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/command.h"
#include "platform/process.h"
#include "platform/root.h"
#include "platform/system_calls.h"
#include "sysinfo/su/audit.h"
#include "sysinfo/su/authorize.h"
#include "sysinfo/su/environment.h"
#include "sysinfo/su/parties.h"
#include "sysinfo/su/request.h"
#include "sysinfo/su/settings.h"
#include "sysinfo/su/status.h"

namespace velmora::su {
namespace {

constexpr int kOrdinaryPriority = 0;

// True when the process holds no supplementary group but `group`.
bool holds_only(gid_t group) {
  const int count = getgroups(0, nullptr);
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
  if (count < 0 || getgroups(count, groups.data()) != count) return false;
  return std::ranges::all_of(groups, [group](gid_t held) { return held == group; });
}

// The caller's groups are the caller's rights: the user gets those of the group file, or else
// its own group alone.
bool set_groups(const Target& target, const Settings& settings) {
  if (settings.Initgroups) return initgroups(target.name.c_str(), target.gid) == 0;
  if (holds_only(target.gid) || setgroups(1, &target.gid) == 0) return true;
  // Without the right to change groups, the only user to be is oneself, and the groups that
  // stay are then one's own.
  return errno == EPERM && target.uid == getuid();
}

// The user comes last: after that there is no right left to change the groups.
void become(const Target& target, const Settings& settings) {
  constexpr std::string_view kInvalidId = ":581:Invalid user id\n";
  if (setgid(target.gid) != 0) fail(kNoSetgid, kInvalidId);
  if (!set_groups(target, settings)) fail(kNoGroupsOrMemory, "qvtolk:23:Initgroups failed\n");
  if (setuid(target.uid) != 0) fail(kNoSetuid, kInvalidId);
}

std::string choose_shell(const Request& request, const Target& target) {
  if (request.Reset_shell) return target.shell.empty() ? root_path(kSystemShell) : target.shell;
  const char* const callers = std::getenv("SHELL");
  return callers != nullptr ? callers : root_path(kSystemShell);
}

[[noreturn]] void execute_command(Arguments words) {
  exec_command(words.data());
  fail(kNoProgram, "qvtolk:24:Could not execute %s\n", words.front());
}

[[noreturn]] void execute_shell(const std::string& shell, const Request& request,
                                const Target& target) {
  std::vector<const char*> argv = {"su"};
  if (request.fastlogin) {
    argv.push_back("-f");
  } else if (request.fulllogin) {
    if (chdir(target.home.c_str()) != 0) fail(kNoDirectory, "qvtolk:25:No directory\n");
    argv.front() = "-su";
  }
  argv.insert(argv.end(), request.arguments.begin(), request.arguments.end());
  argv.push_back(nullptr);
  execv(shell.c_str(), const_cast<char* const*>(argv.data()));
  fail(kNoProgram, ":355:No shell\n");
}

int run(Arguments arguments) {
  openlog("su", LOG_ODELAY, LOG_AUTH);
  const Request request = parse_request(invoked_name(), arguments);
  const Caller caller = find_caller();
  const Target target = find_target(request.user);
  const Settings settings = read_settings();

  Audit audit(settings, caller, target);
  const bool authorized = authorize(caller, target);
  audit.log(authorized);  // before any message: a broken pipe must not hide an attempt
  if (!authorized) fail(kBadPassword, ":353:Sorry\n");

  become(target, settings);
  if (target.is_super_user()) audit.tell_console();
  const std::string shell = choose_shell(request, target);
  prepare_environment(request, settings, target, shell);
  set_priority(kOrdinaryPriority);
  if (request.Command && !request.arguments.empty()) execute_command(request.arguments);
  execute_shell(shell, request, target);
}

}  // namespace
}  // namespace velmora::su

int main(int argc, char** argv) {
  using namespace velmora;
  return run_command({.name = "su", .failure = su::kNoGroupsOrMemory}, argc, argv, su::run);
}
