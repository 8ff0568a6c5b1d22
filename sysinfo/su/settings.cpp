/*
 * Reads su's defaults file once and turns its entries into one Settings value, with built-in
 * search paths where the file gives none. A read error ends the command before any setting is
 * returned.
 */
#include "sysinfo/su/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/command.h"
#include "platform/defaults.h"
#include "platform/root.h"
#include "sysinfo/su/status.h"

namespace velmora::su {
namespace {

constexpr std::string_view kDefaultsFile = "/etc/default/su";
constexpr std::string_view kDefaultPath = "/usr/net:/usr/bin:/usr/ucb";
constexpr std::string_view kDefaultSupath = "/usr/net:/sbin:/usr/sbin:/usr/bin:/etc:/usr/ucb";

// AT_EACCESS asks with the effective ids, not the real ones; only the marker's existence counts.
bool has_initgroups_marker() {
  return faccessat(AT_FDCWD, root_path("/etc/login.initgroups.ok").c_str(), F_OK, AT_EACCESS) == 0;
}

}  // namespace

Settings read_settings() {
  const DefaultsFile file(kDefaultsFile);
  // To go on would be to switch without the log, and with the caller's groups.
  if (file.error() != 0) fail(kRefused, kReadError, kDefaultsFile, strerror(file.error()));
  // Only the exact word YES turns a flag on, so "yes" or a missing entry leaves it off.
  return {.Sulog = file.defread("SULOG"),
          .Console = file.defread("CONSOLE"),
          .Path = file.defread("PATH").value_or(root_search_path(kDefaultPath)),
          .Supath = file.defread("SUPATH").value_or(root_search_path(kDefaultSupath)),
          .Setsupath = file.defread("SETSUPATH") == "YES",
          .Initgroups = file.defread("INITGROUPS") == "YES" || has_initgroups_marker()};
}

}  // namespace velmora::su
