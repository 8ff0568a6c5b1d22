// chown: gives files a new owner, and with -R all that lies below them.

#include <unistd.h>

#include <string_view>

#include "platform/command.h"
#include "platform/message.h"
#include "platform/number.h"
#include "platform/options.h"
#include "platform/users.h"
#include "platform/walk.h"

namespace velmora::chown {
namespace {

constexpr int kBadUsage = 4;
constexpr uid_t kMaxNumericUser = 65535;
constexpr auto kSameGroup = static_cast<gid_t>(-1);

constexpr std::string_view kUsage = ":25:Usage: chown [-h] [-R] uid file ...\n";

struct Job {
  bool rflag = false;
  bool hflag = false;  // an operand that is a link stands for itself
  uid_t uid = 0;
  std::size_t status = 0;
};

uid_t atoushort(std::string_view digits) {
  const std::int64_t number = take_digits(digits);
  if (number > kMaxNumericUser) fail(kBadUsage, ":27:Numeric user id too large\n");
  return static_cast<uid_t>(number);
}

uid_t owner_named(const char* name) {
  if (isnumber(name)) return atoushort(name);
  const std::optional<uid_t> user = user_named(name);
  if (!user) fail(kBadUsage, kUnknownUser, name);
  return *user;
}

// Reports the failure, and gives what it counts.
std::size_t Perror(const WalkEntry& file, int error) {
  pfmt(Severity::Error, kNamedError, file.name, strerror(error));
  return 1;
}

bool change_owner(const WalkEntry& file, const Job& job) {
  const int flags = job.hflag || file.depth > 0 ? AT_SYMLINK_NOFOLLOW : 0;
  return fchownat(file.directory, file.name, job.uid, kSameGroup, flags) == 0;
}

// A directory is given away after its entries, while it is still ours to search.
void chownr(const char* top, Job& job) {
  TreeWalk walk(top, {.follow = job.rflag && !job.hflag ? FollowLinks::AtTop : FollowLinks::Never,
                      .must_search = true});
  while (const WalkEntry* file = walk.next()) {
    switch (file->visit) {
      case Visit::Enter:
        if (job.rflag) break;
        walk.skip();
        [[fallthrough]];
      case Visit::File:
        // This one failure starts the count anew.
        if (!change_owner(*file, job)) job.status = Perror(*file, errno);
        break;
      case Visit::Leave:
        // Not by its name: there has been all the time of the walk to put a link in its place.
        if (fchown(walk.open(), job.uid, kSameGroup) != 0) job.status += Perror(*file, errno);
        break;
      default: job.status += Perror(*file, file->error);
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
  const Arguments operands = parser.operands();
  if (operands.size() < 2) fail_incorrect_usage(kBadUsage, kUsage);
  if (parser.failed()) fail_with_usage(kBadUsage, kUsage);

  job.uid = owner_named(operands.front());
  for (const char* name : operands.subspan(1)) chownr(name, job);
  return status_for_failures(job.status);
}

}  // namespace
}  // namespace velmora::chown

int main(int argc, char** argv) {
  return velmora::run_command({.name = "chown"}, argc, argv, velmora::chown::run);
}
