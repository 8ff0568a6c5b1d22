// sort: sorts the lines of files, merges sorted files, or checks that a file is sorted.

#include <unistd.h>

#include <csignal>

#include "platform/command.h"
#include "platform/interrupt.h"
#include "sort/merge.h"
#include "sort/options.h"
#include "sort/order.h"
#include "sort/run_files.h"
#include "sort/runs.h"
#include "sort/streams.h"

namespace velmora::sort {
namespace {

// Makes room for the inputs of a merge, whatever the parent left open.
void close_inherited_descriptors() {
  constexpr unsigned kLastClosed = 18;
  close_range(STDERR_FILENO + 1, kLastClosed, 0);
}

// These must not end the command before it has removed its temporary files.
void catch_signals() {
  for (const int signal : {SIGHUP, SIGINT, SIGTERM}) catch_signal_unless_ignored(signal);
  catch_signal(SIGPIPE);
}

int run(Arguments arguments) {
  close_inherited_descriptors();
  const Options options = parse_command_line(arguments);
  const Order order(options);
  catch_signals();
  RunFiles runs(options.directory);

  if (options.cflg) return checksort(options, order) ? 0 : kTrouble;
  if (!options.mflg) sort_runs(options, order, runs);
  if (options.mflg || runs.size() > 0) merge_files(options, order, runs);
  heed_signals();
  return 0;
}

}  // namespace
}  // namespace velmora::sort

int main(int argc, char** argv) {
  using namespace velmora;
  return run_command({.name = "sort", .failure = sort::kTrouble}, argc, argv, sort::run);
}
