/*
 * Evaluates the compiled expression for the files met on a walk. walk takes entries from a
 * TreeWalk, visit decides by the kind of visit whether to evaluate, report or skip, and evalnode
 * steps through the nodes, leaving single predicates to holds. A predicate returns just its truth,
 * so pruning and failure travel through prune_ and failed_. finish must come after the last walk,
 * since it runs the batches that still hold names and settles the exit status.
 */
#include "find/search.h"

#include <cstdint>
#include <utility>

#include "find/status.h"
#include "platform/file_system.h"
#include "platform/gmatch.h"
#include "platform/message.h"
#include "platform/path.h"
#include "platform/users.h"

namespace velmora::find {
namespace {

constexpr std::time_t kSecondsPerDay = 86400;
constexpr std::uint64_t kSizeUnit = 512;

constexpr std::string_view kCannotReadDirectory = ":247:Cannot read dir %s: %s\n";
constexpr std::string_view kCannotFollow = ":248:Cannot follow symbolic link %s: %s\n";

// The std::cmp functions compare by value whatever the signedness, so an unsigned ID is never
// taken for a negative number.
bool compare(std::integral auto quantity, const findnode& node) {
  switch (node.sign) {
    case Sign::Plus: return std::cmp_greater(quantity, node.value);
    case Sign::Minus: return std::cmp_less(quantity, node.value);
    default: return std::cmp_equal(quantity, node.value);
  }
}

std::time_t days_between(std::time_t then, std::time_t now) {
  std::time_t seconds = 0;
  // Some file systems store any time at all. At that distance the present makes no difference.
  if (__builtin_sub_overflow(now, then, &seconds)) return -(then / kSecondsPerDay);
  // Division cuts towards zero: 86399 seconds are 0 days, 86400 are 1, and a time less than a day
  // ahead is 0 too.
  return seconds / kSecondsPerDay;
}

// Rounds up: 0 bytes give 0 blocks, 1 and 512 give 1, and 513 give 2.
std::uint64_t blocks_of(off_t size) {
  return (static_cast<std::uint64_t>(size) + kSizeUnit - 1) / kSizeUnit;
}

bool has_permissions(mode_t mode, const findnode& node) {
  const std::int64_t bits = mode & ALLPERMS;
  // With a minus, further bits may be set: mode 0755 passes for 0111. Otherwise the two must be
  // equal, and it fails.
  return (node.sign == Sign::Minus ? bits & node.value : bits) == node.value;
}

bool localf(const WalkEntry& file) {
  const std::optional<FileSystem> system = file_system_of(file);
  return system && !system->nfs;
}

}  // namespace

void Search::walk(const char* path) {
  const WalkFlags& flags = expression_.flags;
  TreeWalk walk(path, {.follow = flags.follow ? FollowLinks::Always : FollowLinks::Never,
                       .examine_files = flags.needs_status});
  dev_t device = 0;
  while (const WalkEntry* file = walk.next()) {
    if (file->depth == 0) device = file->status.st_dev;
    // Without a status there is no device to compare, so such an entry goes on to visit and is
    // reported.
    if (flags.mount && file->visit != Visit::NoStatus && file->status.st_dev != device) {
      walk.skip();
    } else {
      visit(walk, *file);
    }
  }
}

void Search::visit(TreeWalk& walk, const WalkEntry& file) {
  const bool depth = expression_.flags.depth;
  switch (file.visit) {
    case Visit::File: evalnode(file); break;
    case Visit::Enter:
      if (depth) break;
      // A directory that cannot be read is not evaluated either.
      if (walk.open() < 0) {
        report(kCannotReadDirectory, file, errno);
        walk.skip();
        break;
      }
      // A file evaluated earlier may have left it set, and that must not cut off this directory.
      prune_ = false;
      evalnode(file);
      if (prune_) walk.skip();
      break;
    case Visit::Leave:
      if (depth) evalnode(file);
      break;
    // It is never entered: met once, it is evaluated once, in either order.
    case Visit::Cycle: evalnode(file); break;
    case Visit::Unreadable: report(kCannotReadDirectory, file, file.error); break;
    case Visit::NoStatus:
      report(file.depth == 0 ? kCannotOpen : kCannotAccess, file, file.error);
      break;
    case Visit::BrokenLink: report(kCannotFollow, file, file.error); break;
  }
}

void Search::evalnode(const WalkEntry& file) {
  // A file that is not local is not evaluated. Through prune_, visit then keeps the walk out of a
  // directory, unless directories come after their entries.
  if (expression_.flags.local && !localf(file)) {
    prune_ = true;
    return;
  }
  const std::vector<findnode>& nodes = expression_.nodes;
  bool matched = true;  // the truth of the conjunction so far
  // For A or B the nodes are A, Or, B, with skips 1, 3 and 3. If A is true, the Or is reached with
  // matched true and jumps to 3, the end. If A is false, its skip leads to the Or, which sets
  // matched to true again and passes on to B.
  for (std::size_t next = 0; next < nodes.size();) {
    const findnode& node = nodes[next];
    if (node.type == Type::Or) {
      next = matched ? node.skip : next + 1;
      matched = true;
    } else {
      // A Close has no test of its own: it hands on the truth of its group, turned round if the
      // group is negated.
      matched = (node.type == Type::Close ? matched : holds(node, file)) != node.negated;
      next = matched ? next + 1 : node.skip;
    }
  }
}

bool Search::holds(const findnode& node, const WalkEntry& file) {
  const struct stat& status = file.status;
  switch (node.type) {
    case Type::Atime: return compare(days_between(status.st_atime, now_), node);
    case Type::Ctime: return compare(days_between(status.st_ctime, now_), node);
    case Type::Mtime: return compare(days_between(status.st_mtime, now_), node);
    case Type::Newer: return status.st_mtime > node.value;
    case Type::Name: return gmatch(basename(file.name), node.text);
    case Type::User: return compare(status.st_uid, node);
    case Type::Group: return compare(status.st_gid, node);
    case Type::NoUser: return !user_name(status.st_uid);
    case Type::NoGroup: return !group_name(status.st_gid);
    case Type::Inum: return compare(status.st_ino, node);
    case Type::Links: return compare(status.st_nlink, node);
    case Type::Size: return compare(blocks_of(status.st_size), node);
    case Type::SizeInBytes: return compare(status.st_size, node);
    case Type::FileType: return compare(status.st_mode & S_IFMT, node);
    case Type::Perm: return has_permissions(status.st_mode, node);
    case Type::FsType: return has_fstype(file, node.text);
    case Type::Exec: return execute(expression_.commands[node.place], file);
    case Type::Ok: return okexec(expression_.commands[node.place], file);
    case Type::Batch: {
      Batch& batch = expression_.batches[node.place];
      // True while there is room. The name that fills the batch runs it, and the predicate then
      // has the truth of that run.
      return batch.add(file.path) || run_batch(batch);
    }
    case Type::Cpio: failed_ |= !expression_.archivers[node.place].add(file.path); return true;
    case Type::Print: out_.write_line(file.path); return true;
    case Type::Prune: prune_ = true; return true;
    default: return true;
  }
}

bool Search::has_fstype(const WalkEntry& file, std::string_view type) {
  const std::optional<std::string_view> fstype = file_system_type(file);
  if (!fstype) report(":250:statvfs() on %s failed: %s\n", file, errno);
  // An empty optional equals no string, so a failed lookup makes the test false.
  return fstype == type;
}

bool Search::execute(Arguments command, const WalkEntry& file) {
  out_.flush();
  const Outcome outcome = runexec(file.path.data(), command);
  // A command that ran and failed makes the predicate false but leaves the exit status of find
  // alone, unlike a batch in run_batch.
  failed_ |= outcome == Outcome::NotStarted;
  return outcome == Outcome::Succeeded;
}

bool Search::okexec(Arguments command, const WalkEntry& file) {
  out_.flush();
  return confirmed(file.path.data(), command) && execute(command, file);
}

bool Search::run_batch(Batch& batch) {
  out_.flush();
  const bool succeeded = batch.run() == Outcome::Succeeded;
  failed_ |= !succeeded;
  return succeeded;
}

void Search::report(std::string_view reference, const WalkEntry& file, int error) {
  pfmt(Severity::Error, reference, file.path, strerror(error));
  failed_ = true;
}

int Search::finish() {
  std::vector<Batch>& batches = expression_.batches;
  for (auto batch = batches.rbegin(); batch != batches.rend(); ++batch) {
    if (!batch->empty()) run_batch(*batch);
  }
  int status = out_.finish() && !failed_ ? 0 : kFailure;
  for (Cpio& cpio : expression_.archivers) {
    // A code from cpio replaces the status so far. With several, the last one that is not 0 stays.
    if (const int code = cpio.cmdclose(); code != 0) status = code;
  }
  return status;
}

}  // namespace velmora::find
