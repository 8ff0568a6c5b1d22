// Which processes are listed, and under which name of their terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/process_status.h"
#include "sysinfo/ps/options.h"
#include "sysinfo/ps/tables.h"

namespace velmora::ps {

class Selection {
 public:
  // Reports the users that are unknown, and ends the command if all are.
  Selection(const Criteria& criteria, const Tables& tables);

  // Whether `select` looks at the user of a process.
  bool needs_user() const { return !criteria_.eflg && !uid_tbl_.empty(); }

  // The name to show for the terminal of the process; nothing if it is not to be listed.
  std::optional<std::string_view> select(const ProcessStatus& info) const;

 private:
  bool found(const ProcessStatus& info) const;

  const Criteria& criteria_;
  const Tables& tables_;
  std::vector<std::int64_t> uid_tbl_;
};

}  // namespace velmora::ps
