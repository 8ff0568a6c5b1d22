// ps: lists the processes that its options select, in the columns that they choose.

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <new>

#include "platform/charset.h"
#include "platform/message.h"
#include "platform/process_status.h"
#include "platform/writer.h"
#include "sysinfo/ps/cache.h"
#include "sysinfo/ps/listing.h"
#include "sysinfo/ps/options.h"
#include "sysinfo/ps/report.h"
#include "sysinfo/ps/selection.h"

namespace velmora::ps {
namespace {

// Unreadable leaves its reason in errno, and list_processes decides by that whether to retry,
// report or stay silent. Nothing that may change errno should come between the failed read and
// that test.
enum class Outcome { Listed, PassedOver, Unreadable };

// No more is read of a process than it takes to pass it over, or to fill its line.
Outcome list_process(const ProcessDirectory& proc, std::string_view entry,
                     const Selection& selection, Listing& listing) {
  ProcessStatus info;
  if (!proc.read_status(entry, info) || (selection.needs_user() && !proc.read_user(info))) {
    return Outcome::Unreadable;
  }
  // The selection also yields the terminal's name for the line; an empty optional means that the
  // process is not wanted.
  const std::optional<std::string_view> terminal = selection.select(info);
  if (!terminal) return Outcome::PassedOver;
  // The user is read here only if the selection did not already need it, so it is not read twice.
  if ((listing.needs_user() && !selection.needs_user() && !proc.read_user(info)) ||
      (listing.needs_arguments(info) && !proc.read_arguments(info))) {
    return Outcome::Unreadable;
  }
  listing.print(info, *terminal);
  return Outcome::Listed;
}

// Tells whether any was listed.
bool list_processes(const Selection& selection, Listing& listing) {
  constexpr std::string_view kPath = ProcessDirectory::kPath;
  const ProcessDirectory proc;
  if (!proc) give_up("ps: cannot open PROC directory %s\n", kPath);

  bool listed = false;
  DirectoryListing entries = proc.list();
  while (const std::optional<DirectoryEntry> entry = entries.next()) {
    Outcome outcome{};
    // After EAGAIN the process is read again from the beginning into a new record, so no fields of
    // the failed attempt remain.
    do {
      outcome = list_process(proc, entry->name, selection, listing);
    } while (outcome == Outcome::Unreadable && errno == EAGAIN);
    if (outcome == Outcome::Listed) listed = true;
    // ENOENT means that the process ended after its entry was listed, which is normal and gets no
    // message.
    if (outcome == Outcome::Unreadable && errno != ENOENT) {
      report("ps: PIOCPSINFO on %s/%s: %s\n", kPath, entry->name, untranslated_error(errno));
    }
  }
  // The loop stops in the same way at the end and at an error, so the two are told apart here.
  if (entries.error() != 0) {
    give_up("ps: read error in %s: %s\n", kPath, untranslated_error(entries.error()));
  }
  return listed;
}

int run(Arguments arguments) {
  const Options options = parse_options(arguments);
  const Tables tables = load_tables();
  const Selection selection(options.criteria, tables);

  Writer out = Writer::standard_output();
  Listing listing(options.layout, tables, out);
  // The header is printed before the search, so it appears even if no process is listed and the
  // status is kFailure.
  listing.print_header();
  const bool listed = list_processes(selection, listing);
  if (!out.close()) give_up("ps: write error: %s\n", untranslated_error(out.error()));
  return listed ? 0 : kFailure;
}

}  // namespace
}  // namespace velmora::ps

// Not through run_command: ps has neither a catalog nor a label.
int main(int argc, char** argv) try {
  velmora::set_locale(LC_ALL);
  // Skips the program name. With argc 0, std::min keeps the start from passing the end, and the
  // arguments are empty.
  return velmora::ps::run({argv + std::min(argc, 1), argv + argc});
} catch (const velmora::Exit& exit) {
  // Because Exit is caught here, the stack is unwound and the destructors run before ps ends with
  // that status.
  return exit.status;
} catch (const std::bad_alloc&) {
  velmora::ps::report("ps: no memory\n");
  return velmora::ps::kFailure;
}
