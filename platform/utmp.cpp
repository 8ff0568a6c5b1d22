#include "platform/utmp.h"

#include "platform/descriptor.h"
#include "platform/record_lock.h"
#include "platform/root.h"

namespace velmora {
namespace {

constexpr mode_t kUtmpMode = 0644;

// The place for a record of this type. A torn record at the end is written over.
std::optional<off_t> find_slot(int fd, std::int16_t type) {
  for (off_t offset = 0;; offset += sizeof(utmprec)) {
    utmprec record;
    const ssize_t count = read_fully_at(fd, writable_bytes(std::span(&record, 1)), offset);
    if (count < 0) return std::nullopt;
    if (count != sizeof record || record.type == type) return offset;
  }
}

}  // namespace

bool pututline(const utmprec& record) {
  Descriptor file = open_file(root_path("/var/adm/utmp").c_str(), O_RDWR | O_CREAT, kUtmpMode);
  if (!file) return true;
  lock_file(file.get(), Lock::Write);  // where there are no locks, the record still matters more
  const std::optional<off_t> slot = find_slot(file.get(), record.type);
  return slot && write_all_at(file.get(), bytes_of(std::span(&record, 1)), *slot) && file.close();
}

bool append_wtmp(std::span<const utmprec> records) {
  Descriptor file = open_file(root_path("/var/adm/wtmp").c_str(), O_WRONLY | O_APPEND);
  return !file || (write_all(file.get(), bytes_of(records)) && file.close());
}

}  // namespace velmora
