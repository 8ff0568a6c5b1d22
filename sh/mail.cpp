#include "sh/mail.h"

#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "sh/diagnostics.h"
#include "sh/memory.h"
#include "sh/output.h"
#include "sh/text.h"
#include "sh/variables.h"

namespace velmora::sh {
namespace {

struct Mailbox {
  std::pmr::string entry;
  std::optional<std::time_t> stamp;  // none before the first look; 0 while there is no such file
};

using Mailboxes = std::pmr::vector<Mailbox>;

Mailboxes& mail_list() {
  static Mailboxes& list = make_permanent<Mailboxes>();
  return list;
}

constinit std::time_t last_check = 0;

void check(Mailbox& box) {
  const std::string_view entry = box.entry;
  const std::string file(entry.substr(0, entry.find('%')));
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) {
    box.stamp = box.stamp.value_or(0);
    return;
  }
  if (status.st_size != 0 && box.stamp && box.stamp != status.st_mtime) {
    print_string(file == entry ? Text{":487", "You have mail\n"}.get()
                               : std::string(entry.substr(file.size() + 1)) + '\n');
  }
  box.stamp = status.st_mtime;
}

}  // namespace

void set_mail_list(std::string_view list) {
  mail_list().clear();
  for (ColonList entries(list); const auto entry = entries.next();) {
    if (!entry->empty()) mail_list().push_back({std::pmr::string(*entry, heap_memory())});
  }
}

void check_mail() {
  const std::time_t now = std::time(nullptr);
  if (mail_list().empty() || now - last_check < leading_integer(special_text(Special::Mailcheck))) {
    return;
  }
  for (Mailbox& box : mail_list()) check(box);
  last_check = now;
}

}  // namespace velmora::sh
