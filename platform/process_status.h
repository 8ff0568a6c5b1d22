// The status records of processes, which PIOCPSINFO gives, put together from the host's /proc.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/descriptor.h"
#include "platform/directory.h"

namespace velmora {

// The system's device numbers have 32 bits; those that the host gives out fit in them.
using DeviceNumber = std::int32_t;

constexpr DeviceNumber kNoDevice = -1;
constexpr std::size_t kCommandNameBytes = 16;
constexpr std::size_t kArgumentTextBytes = 80;

struct ProcessStatus {
  bool exists = false;  // not once its parent has collected it
  char state_letter = 0;
  bool zombie = false;
  int nice = 0;
  std::uint32_t flags = 0;
  pid_t pid = 0;
  pid_t parent = 0;
  pid_t group = 0;
  pid_t session = 0;
  std::int64_t pages = 0;
  timespec start{};
  timespec cpu_time{};
  int priority = 0;
  int old_priority = 0;
  DeviceNumber terminal = kNoDevice;
  std::string_view class_name;  // "TS" or "RT"
  std::string command_name;

  // The host does not tell these.
  std::uint32_t address = 0;
  std::uint32_t wait_channel = 0;
  int cpu_usage = 0;

  // Each of these costs a file of its own, so it is filled only on request.
  uid_t user = 0;         // the real user id
  std::string arguments;  // joined by blanks; for a process without any, the command name
};

// A function that fails leaves the reason in errno: ENOENT for an entry that is no process, or no
// longer one, or may not be looked at.
class ProcessDirectory {
 public:
  static constexpr const char* kPath = "/proc";

  ProcessDirectory();

  explicit operator bool() const { return static_cast<bool>(directory_); }
  DirectoryListing list() const { return DirectoryListing(directory_.get()); }

  [[nodiscard]] bool read_status(std::string_view entry, ProcessStatus& status) const;

  // Each adds its field to a record that read_status has filled.
  [[nodiscard]] bool read_user(ProcessStatus& status) const;
  [[nodiscard]] bool read_arguments(ProcessStatus& status) const;

 private:
  std::optional<std::string_view> read_start(pid_t pid, std::string_view file,
                                             std::span<char> buffer) const;

  Descriptor directory_;
  std::int64_t boot_time_;  // in nanoseconds
};

}  // namespace velmora
