#include "sysinfo/ps/tables.h"

#include <pwd.h>

#include <algorithm>
#include <utility>

#include "platform/message.h"
#include "platform/terminal_name.h"
#include "platform/walk.h"
#include "sysinfo/ps/report.h"

namespace velmora::ps {
namespace {

template <typename Entry>
void append(std::vector<Entry>& table, const Entry& entry, std::string_view what) {
  constexpr std::size_t kGrowth = 50;
  if (table.size() == table.capacity()) {
    const std::size_t room = table.size() + kGrowth;
    reserve(table, room, "ps: not enough memory for %d %s\n", room, what);
  }
  table.push_back(entry);
}

// Of a long path, the end says most.
std::string_view device_name(std::string_view path) {
  constexpr std::size_t kLongestShortPath = 17;
  if (path.size() <= kLongestShortPath) return without_dev(path);
  std::string_view tail = path.substr(path.size() - (kDeviceNameBytes + 1));
  if (const std::size_t slash = tail.find('/'); slash != std::string_view::npos) {
    tail.remove_prefix(slash + 1);
  }
  return tail.substr(0, kDeviceNameBytes);
}

struct DeviceSearch {
  std::vector<DeviceEntry> devl;
  std::vector<DeviceEntry> deferred;  // other names of the console, which must follow its own
  bool console_met = false;

  void gdev(std::string_view path, const struct stat& status);
};

void DeviceSearch::gdev(std::string_view path, const struct stat& status) {
  if (!S_ISCHR(status.st_mode)) return;
  const DeviceEntry entry{FixedText<kDeviceNameRoom>(device_name(path)),
                          static_cast<DeviceNumber>(status.st_rdev)};
  if (!console_met && (path == "/dev/systty" || path == "/dev/syscon")) {
    deferred.push_back(entry);
    return;
  }
  append(devl, entry, "devices");
  if (path != "/dev/console") return;
  console_met = true;
  for (const DeviceEntry& alias : std::exchange(deferred, {})) append(devl, alias, "devices");
}

}  // namespace

const UserEntry* Tables::getunam(uid_t uid) const {
  const auto entry = std::ranges::find(ud, uid, [](const UserEntry& e) -> uid_t { return e.uid; });
  return entry != ud.end() ? &*entry : nullptr;
}

std::optional<std::string_view> Tables::gettty(DeviceNumber device, std::size_t& position) const {
  while (device != kNoDevice && position < devl.size()) {
    const DeviceEntry& entry = devl[position++];
    if (entry.number == device) return entry.name.view();
  }
  return std::nullopt;
}

std::vector<DeviceEntry> getdev() {
  DeviceSearch search;
  for (TreeWalk walk("/dev"); const WalkEntry* entry = walk.next();) {
    if (entry->visit == Visit::File) search.gdev(entry->path, entry->status);
    if (entry->visit == Visit::NoStatus && entry->depth == 0) {
      give_up("ps: ftw() failed, %s\n", untranslated_error(entry->error));
    }
  }
  return std::move(search.devl);
}

std::vector<UserEntry> getpasswd() {
  std::vector<UserEntry> ud;
  while (const passwd* const user = getpwent()) {
    append(ud, {user->pw_uid, FixedText<kUserNameBytes>(user->pw_name)}, "users");
  }
  endpwent();
  return ud;
}

}  // namespace velmora::ps
