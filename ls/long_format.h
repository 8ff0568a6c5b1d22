// What the long format shows before a name: mode, links, owner, group, size and date.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "ls/entry.h"
#include "ls/options.h"
#include "platform/writer.h"

namespace velmora::ls {

class LongFormat {
 public:
  // Dates are recent or not as seen from this moment.
  LongFormat(const Options& options, Writer& out);

  void print(const Status& status);

 private:
  void pmode(mode_t mode);
  void print_id(id_t id, std::optional<std::string_view> (*name_of)(id_t));
  void print_date(std::time_t time);

  const Options& options_;
  Writer& out_;
  std::time_t start_;
  // Neighbours often have the same time, and formatting one is dear.
  std::optional<std::time_t> last_time_;
  std::string last_date_;
};

}  // namespace velmora::ls
