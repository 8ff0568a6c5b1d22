// Any file may stand in the place of the cache of ps. Run with -close_fd_mask=2 to keep it quiet.

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "platform/descriptor.h"
#include "sysinfo/ps/cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  const Descriptor file(memfd_create("ps_data", 0));
  if (!write_all_at(file.get(), {reinterpret_cast<const char*>(data), size}, 0)) std::abort();
  const std::optional<ps::Tables> tables = ps::read_tables(file.get(), static_cast<off_t>(size));
  if (!tables) return 0;

  if (size != 4 + 20 * tables->devl.size() + 4 + 12 * tables->ud.size()) std::abort();
  for (const ps::UserEntry& user : tables->ud) {
    if (tables->getunam(user.uid)->name.view().size() > sizeof user.name) std::abort();
  }
  for (const ps::DeviceEntry& device : tables->devl) {
    std::size_t position = 0;
    const bool named = tables->gettty(device.number, position).has_value();
    if (named != (device.number != kNoDevice)) std::abort();
  }
  return 0;
}
