// The tables by which ps names terminals and users. Their entries are as the cache holds them.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/big_endian.h"
#include "platform/process_status.h"
#include "platform/record.h"

namespace velmora::ps {

constexpr std::size_t kDeviceNameRoom = 16;
constexpr std::size_t kDeviceNameBytes = 14;  // of that room, the most that a name takes
constexpr std::size_t kUserNameBytes = 8;

struct DeviceEntry {
  FixedText<kDeviceNameRoom> name;
  BigEndian<DeviceNumber> number;
};
static_assert(sizeof(DeviceEntry) == 20);

struct UserEntry {
  BigEndian<uid_t> uid;
  FixedText<kUserNameBytes> name;
};
static_assert(sizeof(UserEntry) == 12);

struct Tables {
  std::vector<DeviceEntry> devl;
  std::vector<UserEntry> ud;

  // The first entry of this user, or null.
  const UserEntry* getunam(uid_t uid) const;

  // The next name of a device from `position` on, which is moved past it.
  std::optional<std::string_view> gettty(DeviceNumber device, std::size_t& position) const;
};

// The character devices under /dev; of the console's names, "console" comes first.
std::vector<DeviceEntry> getdev();

// The users of the password data base, in its order.
std::vector<UserEntry> getpasswd();

}  // namespace velmora::ps
