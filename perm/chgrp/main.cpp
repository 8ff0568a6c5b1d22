// chgrp: gives files a new group, and with -R all that lies below them.

#include <unistd.h>

#include <string_view>

#include "platform/command.h"
#include "platform/message.h"
#include "platform/number.h"
#include "platform/options.h"
#include "platform/users.h"
#include "platform/walk.h"

namespace velmora::chgrp {
namespace {

constexpr int kBadUsage = 4;
constexpr auto kUnchanged = static_cast<id_t>(-1);

constexpr std::string_view kUsage = ":9:Usage: chgrp [-h] [-R] gid file...\n";

struct Job {
  bool rflag = false;
  bool hflag = false;  // an operand that is a link stands for itself
  gid_t gid = 0;
  std::size_t status = 0;  // failures of the operands
  std::size_t acode = 0;   // and those inside trees
};

gid_t group_of(const char* name) {
  const std::optional<gid_t> group =
      isnumber(name) ? parse_integer<gid_t>(name) : group_named(name);
  if (!group || group == kUnchanged) fail(kBadUsage, ":10:Unknown group: %s\n", name);
  return *group;
}

// Reports a failure and counts it.
void Perror(const WalkEntry& file, int error, Job& job) {
  pfmt(Severity::Error, kNamedError, file.name, strerror(error));
  const bool operand = file.depth == 0;
  if (operand && !(job.rflag && S_ISDIR(file.status.st_mode))) {
    job.status = 1;  // an operand that is not walked starts the count anew
  } else if (operand || (file.depth == 1 && file.visit == Visit::NoStatus)) {
    ++job.status;  // an entry without a status is held against its directory
  } else {
    ++job.acode;
  }
}

bool change_group(const WalkEntry& file, Job& job) {
  const int flags = job.hflag || file.depth > 0 ? AT_SYMLINK_NOFOLLOW : 0;
  if (fchownat(file.directory, file.name, kUnchanged, job.gid, flags) == 0) return true;
  Perror(file, errno, job);
  return false;
}

// A directory is changed before its entries, and not entered if that fails.
void chownr(const char* top, Job& job) {
  TreeWalk walk(
      top, {.follow = job.hflag ? FollowLinks::Never : FollowLinks::AtTop, .must_search = true});
  while (const WalkEntry* file = walk.next()) {
    if (file->visit == Visit::File || file->visit == Visit::Enter) {
      if (!change_group(*file, job) || !job.rflag) walk.skip();
    } else if (file->visit != Visit::Leave) {
      Perror(*file, file->error, job);
      if (file->visit == Visit::NoStatus) walk.skip_siblings();
    }
  }
}

int run(Arguments arguments) {
  Job job;
  OptionParser parser(arguments, "hR");
  while (const char letter = parser.getopt()) {
    job.hflag |= letter == 'h';
    job.rflag |= letter == 'R';
  }
  if (parser.failed()) fail_with_usage(kBadUsage, kUsage);
  if (parser.operands().size() < 2) fail_incorrect_usage(kBadUsage, kUsage);

  job.gid = group_of(parser.operands().front());
  for (const char* name : parser.operands().subspan(1)) chownr(name, job);
  return status_for_failures(job.status + job.acode);
}

}  // namespace
}  // namespace velmora::chgrp

int main(int argc, char** argv) {
  return velmora::run_command({.name = "chgrp"}, argc, argv, velmora::chgrp::run);
}
