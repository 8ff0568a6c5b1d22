#include "sysinfo/ps/selection.h"

#include <algorithm>

#include "platform/number.h"
#include "platform/text.h"
#include "sysinfo/ps/report.h"

namespace velmora::ps {
namespace {

constexpr std::string_view kNoTerminal = "?";

bool search(const auto& list, const auto& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Of the word, only as much counts as a user name holds, be it read as a name or as a number.
std::optional<uid_t> find_user(std::string_view word, const Tables& tables) {
  word = word.substr(0, kUserNameBytes);
  for (const UserEntry& entry : tables.ud) {
    if (entry.name.view() == word) return entry.uid;
  }

  const std::optional<uid_t> uid = parse_integer<uid_t>(take_digit_run(word));
  return uid && tables.getunam(*uid) != nullptr ? uid : std::nullopt;
}

std::vector<std::int64_t> uconv(const std::vector<std::string>& users, const Tables& tables) {
  std::vector<std::int64_t> uids;
  for (const std::string& word : users) {
    if (const std::optional<uid_t> uid = find_user(word, tables)) {
      uids.push_back(*uid);
    } else {
      report("ps: unknown user %.8s\n", word);
    }
  }
  if (uids.empty() && !users.empty()) throw Exit{kFailure};
  return uids;
}

}  // namespace

Selection::Selection(const Criteria& criteria, const Tables& tables)
    : criteria_(criteria), tables_(tables), uid_tbl_(uconv(criteria.users, tables)) {}

std::optional<std::string_view> Selection::select(const ProcessStatus& info) const {
  const bool leader = info.pid == info.session;
  if (!info.exists || (leader && (criteria_.aflg || criteria_.dflg))) return std::nullopt;
  const bool wanted = criteria_.aflg || found(info);
  if (info.zombie) return wanted ? std::optional(kNoTerminal) : std::nullopt;
  if (!wanted && criteria_.tty.empty()) return std::nullopt;

  std::size_t position = 0;
  std::optional<std::string_view> name = tables_.gettty(info.terminal, position);
  if (!name && !criteria_.aflg) name = kNoTerminal;
  // A terminal may have several names, and -t may give any of them.
  while (name && !wanted && !search(criteria_.tty, *name)) {
    name = tables_.gettty(info.terminal, position);
  }
  return name;
}

bool Selection::found(const ProcessStatus& info) const {
  return criteria_.eflg || criteria_.dflg || search(criteria_.pid, info.pid) ||
         search(uid_tbl_, info.user) || search(criteria_.grpid, info.group) ||
         search(criteria_.sessid, info.session);
}

}  // namespace velmora::ps
