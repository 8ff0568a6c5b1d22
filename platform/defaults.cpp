/*
 * Loads a KEY=value file once, in the constructor, into a map with capitalised keys that defread
 * searches. A file that cannot be opened or that is_trusted turns down leaves the map empty and
 * error_ at 0, just like a file without keys.
 */
#include "platform/defaults.h"

#include <unistd.h>

#include "platform/descriptor.h"
#include "platform/reader.h"
#include "platform/root.h"

namespace velmora {
namespace {

bool is_trusted(int fd) {
  if (getuid() == geteuid()) return true;
  // Examining the open descriptor rather than the path ensures that the file checked is the file
  // read.
  struct stat status {};
  return fstat(fd, &status) == 0 && status.st_uid == 0 &&
         (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Not by the locale: the caller of a set-uid program chooses that, and could hide a key with it.
std::string in_capitals(std::string_view key) {
  std::string capitals(key);
  for (char& c : capitals) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return capitals;
}

}  // namespace

DefaultsFile::DefaultsFile(std::string_view path) {
  const Descriptor file = open_file(root_path(path).c_str(), O_RDONLY);
  if (!file || !is_trusted(file.get())) return;
  LineReader reader(file.get());
  while (const auto line = reader.next()) {
    const std::size_t equals = line->find('=');
    if (equals == std::string_view::npos) continue;
    // emplace keeps an existing entry, so of the lines su=1 and SU=2 the first one counts.
    values_.emplace(in_capitals(line->substr(0, equals)), line->substr(equals + 1));
  }
  error_ = reader.error();
}

std::optional<std::string> DefaultsFile::defread(const std::string& key) const {
  const auto entry = values_.find(key);
  return entry != values_.end() ? std::optional(entry->second) : std::nullopt;
}

}  // namespace velmora
