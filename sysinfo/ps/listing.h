// The lines of the listing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string_view>

#include "platform/process_status.h"
#include "platform/writer.h"
#include "sysinfo/ps/options.h"
#include "sysinfo/ps/tables.h"

namespace velmora::ps {

// Holds references to the tables and the writer, so both must outlive it; the layout is copied.
// Before calling print, the caller must fill in the fields that needs_user and needs_arguments ask
// for, since print does not read them itself.
class Listing {
 public:
  Listing(const Layout& layout, const Tables& tables, Writer& out)
      : layout_(layout), tables_(tables), out_(out) {}

  // Whether `print` looks at these fields of the record.
  bool needs_user() const { return detailed(); }
  // The line of a zombie ends in a fixed mark instead of its arguments.
  bool needs_arguments(const ProcessStatus& info) const { return layout_.fflg && !info.zombie; }

  void print_header();
  void print(const ProcessStatus& info, std::string_view terminal);

 private:
  bool detailed() const { return layout_.lflg || layout_.fflg; }

  void prcom(const ProcessStatus& info, std::string_view terminal);
  void przom(const ProcessStatus& info);
  void prtime(timespec start);
  void print_identity(const ProcessStatus& info);
  void print_user_name(uid_t user, bool after_state);
  void print_scheduling(const ProcessStatus& info);
  void print_cpu_time(std::time_t seconds);
  void print_command(const ProcessStatus& info);
  void print_number(std::int64_t number, std::size_t width, int base = 10);

  Layout layout_;
  const Tables& tables_;
  Writer& out_;
  // Taken once, so that the start times in one listing are measured against the same moment.
  std::time_t now_ = std::time(nullptr);
};

}  // namespace velmora::ps
