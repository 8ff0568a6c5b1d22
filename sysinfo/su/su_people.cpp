/*
 * Decides whether a caller may skip the password, by going through the list until a line gives a
 * verdict. Each line goes to judge, which tries the login name and then the entry name with
 * match_entry; check_hosts weighs any hosts after the name. Doubt ends without an exemption: a
 * list with another owner or mode, or a line that is cut short or too long.
 */
#include "sysinfo/su/su_people.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string_view>

#include "platform/command.h"
#include "platform/descriptor.h"
#include "platform/reader.h"
#include "platform/root.h"
#include "platform/text.h"
#include "sysinfo/su/status.h"

namespace velmora::su {
namespace {

constexpr std::string_view kListName = "/etc/su_people";
constexpr mode_t kListMode = 0600;
constexpr std::size_t kMaxLine = 1023;  // with its newline
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kHostSeparators = " \t,";

enum class Verdict { NotNamed, Exempts, Forbids };

bool rest_blank(std::string_view text) { return std::ranges::all_of(text, is_blank); }

bool names_host(std::string_view list, std::string_view local) {
  for (take_all_of(list, kHostSeparators); !list.empty(); take_all_of(list, kHostSeparators)) {
    if (take_bytes(list, list.find_first_of(kHostSeparators)) == local) return true;
  }
  return false;
}

Verdict check_hosts(std::string_view list) {
  take_all_of(list, kBlanks);
  const bool negated = take_prefix(list, '!');
  char local[HOST_NAME_MAX + 1];
  // A '!' with no hosts after it forbids, and so does a failed gethostname, since the list cannot
  // then be compared with this host.
  if (rest_blank(list) || gethostname(local, sizeof local) != 0) return Verdict::Forbids;
  // On host a, "!a,b" is both named and negated, so the line forbids; on host c the two differ and
  // it exempts.
  return names_host(list, local) != negated ? Verdict::Exempts : Verdict::Forbids;
}

Verdict match_entry(std::string_view name, std::string_view line) {
  if (line.substr(0, line.find_first_of(kBlanks)) != name) return Verdict::NotNamed;
  line.remove_prefix(name.size());
  return rest_blank(line) ? Verdict::Exempts : check_hosts(line);
}

Verdict judge(const Caller& caller, std::string_view line) {
  if (line.starts_with('#')) return Verdict::NotNamed;
  const Verdict verdict = match_entry(caller.login_name, line);
  // A borrowed login name can bar its bearer, but earns nothing.
  if (verdict == Verdict::Forbids || (verdict == Verdict::Exempts && caller.owns_login_name)) {
    return verdict;
  }
  return match_entry(caller.entry_name, line);
}

bool is_private_to_root(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && status.st_uid == kSuperUser && status.st_gid == kSuperGroup &&
         (status.st_mode & ACCESSPERMS) == kListMode;
}

}  // namespace

bool ck_free_entry(const Caller& caller) {
  // An empty name would equal the first word of an empty line, which match_entry takes as an
  // exemption.
  if (caller.entry_name.empty()) return false;
  const Descriptor file = open_file(root_path(kListName).c_str(), O_RDONLY);
  // Checking the open descriptor ensures that the file checked is the one read.
  if (!file || !is_private_to_root(file.get())) return false;

  LineReader reader(file.get());
  while (const auto line = reader.next()) {
    // What is missing from a line may be the very hosts that limit it.
    if (reader.unterminated() || line->size() + 1 > kMaxLine) break;
    const Verdict verdict = judge(caller, *line);
    if (verdict != Verdict::NotNamed) return verdict == Verdict::Exempts;
  }
  // A line that could not be read may be the very one that forbids.
  if (reader.error() != 0) fail(kRefused, kReadError, kListName, strerror(reader.error()));
  return false;
}

}  // namespace velmora::su
