/*
 * Shows and changes the resource limits of the shell's process, which its children inherit. The
 * options are first gathered into a Request; then no operand means show, and one operand means
 * set, which is allowed for a single resource only. A table ties each option letter to the
 * system's resource, its printed name and the unit that converts between the user's numbers and
 * the system's.
 */
#include <sys/resource.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/number.h"
#include "platform/options.h"
#include "platform/text.h"
#include "sh/builtins/builtins.h"
#include "sh/depth.h"
#include "sh/diagnostics.h"
#include "sh/output.h"

namespace velmora::sh {
namespace {

struct Unit {
  Text name;
  rlim_t size;
  rlim_t most;  // that can be asked for
};

constexpr rlim_t kUnlimited = 0x7fffffff;  // as a number that a user may give

constexpr Unit kSeconds{{":547", "seconds"}, 1, kUnlimited};
// The largest count gives 8388607 * 512 = 4294966784, which is still below 2^32.
constexpr Unit kBlocks{{":549", "blocks"}, 512, 0x7fffff};
constexpr Unit kKilobytes{{":551", "kbytes"}, 1024, 0x3fffff};
constexpr Unit kDescriptors{{":555", "descriptors"}, 1, kUnlimited};

struct Resource {
  char option;
  decltype(RLIMIT_CPU) number;
  Text name;
  Unit unit;
};

// Limits are shown in this order, not in that of the options. Each resource letter that
// ulimit_builtin accepts needs a row, as set_limit uses the result of its search unchecked.
constexpr Resource kResources[] = {
    {'t', RLIMIT_CPU, {":546", "time"}, kSeconds},
    {'f', RLIMIT_FSIZE, {":548", "file"}, kBlocks},
    {'d', RLIMIT_DATA, {":550", "data"}, kKilobytes},
    {'s', RLIMIT_STACK, {":552", "stack"}, kKilobytes},
    {'c', RLIMIT_CORE, {":553", "coredump"}, kBlocks},
    {'n', RLIMIT_NOFILE, {":554", "nofiles"}, kDescriptors},
    {'v', RLIMIT_AS, {":556", "memory"}, kKilobytes},
};

// With neither hard nor soft given, showing means the soft limit, but setting changes both.
struct Request {
  std::string resources;  // their option letters, as often as they were given
  bool hard = false;
  bool soft = false;
};

void print_limit(rlim_t limit, const Unit& unit) {
  if (limit == RLIM_INFINITY) return out_string(Text{":557", "unlimited"}.get());
  // The division drops a remainder: 1000 bytes show as 1 block.
  out_number(limit / unit.size);
}

void show_limits(const Request& request) {
  const bool soft = request.soft || !request.hard;
  for (const Resource& resource : kResources) {
    rlimit limit{};
    // A resource whose limit cannot be read is left out without a message.
    if (!is_one_of(resource.option, request.resources) || getrlimit(resource.number, &limit) != 0) {
      continue;
    }
    if (request.resources.size() > 1) {
      out_string(formatted("%s(%s) ", resource.name.get(), resource.unit.name.get()));
    }
    if (soft) print_limit(limit.rlim_cur, resource.unit);
    if (soft && request.hard) out_char(':');
    if (request.hard) print_limit(limit.rlim_max, resource.unit);
    out_char('\n');
  }
}

std::optional<rlim_t> parse_limit(std::string_view text, const Unit& unit) {
  if (text == "unlimited") return RLIM_INFINITY;
  const std::optional<rlim_t> count = parse_integer<rlim_t>(text);
  if (!count || *count > unit.most) return std::nullopt;
  // Only units whose most is this large let the number through to here. Otherwise the count is
  // scaled: 2 blocks become 1024.
  return *count == kUnlimited ? RLIM_INFINITY : *count * unit.size;
}

bool set_limit(const Request& request, std::string_view text) {
  const Resource& resource =
      *std::ranges::find(kResources, request.resources[0], &Resource::option);
  const std::optional<rlim_t> value = parse_limit(text, resource.unit);
  rlimit limit{};
  // The present limits are read first, so that the half not asked for keeps its value.
  if (!value || getrlimit(resource.number, &limit) != 0) return false;
  if (request.soft || !request.hard) limit.rlim_cur = *value;
  if (request.hard || !request.soft) limit.rlim_max = *value;
  if (setrlimit(resource.number, &limit) != 0) return false;
  // The stack's limit may be the one that changed, and check_depth relies on what was measured.
  measure_stack();
  return true;
}

}  // namespace

void ulimit_builtin(const Call& call) {
  Request request;
  OptionParser options(call.operands, "HSacdfnstv");
  options.keep_quiet();
  while (const char option = options.getopt()) {
    switch (option) {
      case 'H': request.hard = true; break;
      case 'S': request.soft = true; break;
      case 'a': request.resources += "cdfnstv"; break;
      // A refused letter may be added too, but failed() then leads to the usage message before the
      // letters are used.
      default: request.resources += option;
    }
  }
  if (request.resources.empty()) request.resources = "f";

  const Arguments operands = options.operands();
  // Letters count as often as given, so a limit after -a or after -f -f is a usage error.
  if (options.failed() || operands.size() > (request.resources.size() == 1 ? 1 : 0)) {
    usage_error(call.who, {":530", "ulimit [ -HSacdfnstv ] [ limit ]"});
  } else if (operands.empty()) {
    show_limits(request);
  } else if (!set_limit(request, operands.front())) {
    builtin_message(call.who, {":509", "Bad ulimit"});
  }
}

}  // namespace velmora::sh
