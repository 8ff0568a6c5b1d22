#include "platform/streams.h"

#include <unistd.h>

#include <cstring>

#include "platform/descriptor.h"
#include "platform/number.h"
#include "platform/reader.h"
#include "platform/root.h"

namespace velmora {
namespace {

template <std::size_t Size>
void set_terminated(FixedText<Size>& field, std::string_view text) {
  field = FixedText<Size>(text.substr(0, Size - 1));
}

// Without a table there are no entries; one that is read only in part must not pass for whole.
bool read_table(std::vector<KmpRecord>& entries) {
  entries.clear();
  const Descriptor file = open_file(root_path("/etc/kmp").c_str(), O_RDONLY);
  if (!file) return true;
  LineReader reader(file.get());
  while (const auto line = reader.next()) {
    const std::size_t first_tab = line->find('\t');
    const std::size_t second_tab = line->find('\t', first_tab + 1);
    const auto active = parse_integer<std::int32_t>(line->substr(0, first_tab));
    if (second_tab == std::string_view::npos || !active) continue;
    KmpRecord entry{.index = static_cast<std::int32_t>(entries.size()), .active = *active};
    set_terminated(entry.name, line->substr(first_tab + 1, second_tab - first_tab - 1));
    set_terminated(entry.description, line->substr(second_tab + 1));
    entries.push_back(entry);
  }
  errno = reader.error();
  return reader.error() == 0;
}

}  // namespace

bool Stream::push(std::string_view module) {
  if (!accepts(module == "kmp" && !pushed_)) return false;
  pushed_ = read_table(entries_);
  return pushed_;
}

bool Stream::send(const StreamRequest& request) {
  KmpRecord query;
  if (!accepts(pushed_ && request.command == kKmpQuery && request.data.size() == sizeof query)) {
    return false;
  }
  std::memcpy(&query, request.data.data(), sizeof query);
  if (query.index < 0 || query.index >= std::ssize(entries_)) {
    errno = ENOENT;
    return false;
  }
  std::memcpy(request.data.data(), &entries_[static_cast<std::size_t>(query.index)], sizeof query);
  return true;
}

bool Stream::pop() {
  if (!accepts(pushed_)) return false;
  pushed_ = false;
  return true;
}

bool Stream::accepts(bool valid) const {
  if (isatty(fd_) == 0) return false;
  if (!valid) errno = EINVAL;
  return valid;
}

}  // namespace velmora
