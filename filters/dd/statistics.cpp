/*
 * Prints the record counts, either as a report while the command goes on or at its end, or on the
 * way out with the failure status.
 */
#include "filters/dd/statistics.h"

#include "filters/dd/status.h"
#include "platform/command.h"

namespace velmora::dd {

void print_stats(const Statistics& statistics) {
  // The names are bound by position, so they depend on the order of the members in Statistics.
  const auto& [in, out, truncated] = statistics;
  pfmt(Severity::Plain, ":158:%u+%u records in\n", in.full, in.partial);
  pfmt(Severity::Plain, ":159:%u+%u records out\n", out.full, out.partial);
  if (truncated == 1) pfmt(Severity::Plain, ":160:1 truncated record\n");
  if (truncated > 1) pfmt(Severity::Plain, ":161:%u truncated records\n", truncated);
}

void terminate(const Statistics& statistics) {
  print_stats(statistics);
  // Throwing keeps the promise of [[noreturn]], so callers need no code for what would follow.
  throw Exit{kTrouble};
}

}  // namespace velmora::dd
