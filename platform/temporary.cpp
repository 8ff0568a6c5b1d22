#include "platform/temporary.h"

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace velmora {

Descriptor create_exclusively(const char* path, mode_t mode) {
  return open_file(path, O_RDWR | O_CREAT | O_EXCL, mode);
}

std::string random_name(std::string_view prefix) {
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  constexpr int kLength = 6;
  std::uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != sizeof bits) {
    // Safety rests on the exclusive creation; the name only has to differ from the last one.
    bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  std::string name(prefix);
  for (int i = 0; i < kLength; ++i, bits /= kLetters.size()) {
    name += kLetters[bits % kLetters.size()];
  }
  return name;
}

TemporaryName& TemporaryName::operator=(TemporaryName&& other) noexcept {
  std::string path = other.keep();
  remove();
  path_ = std::move(path);
  return *this;
}

bool TemporaryName::rename_to(const char* target) {
  if (std::rename(path_.c_str(), target) != 0) return false;
  path_.clear();
  return true;
}

bool TemporaryName::exchange_with(const char* target) {
  return renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target, RENAME_EXCHANGE) == 0;
}

void TemporaryName::remove() {
  const ErrnoKeeper keeper;
  if (!path_.empty()) unlink(path_.c_str());
}

namespace {

// A file that has no name from the start. A file system that cannot make one gives nothing, with
// errno EOPNOTSUPP or EISDIR, so that the caller may fall back on a name.
Descriptor open_nameless(const char* directory) {
  return open_file(directory, O_RDWR | O_TMPFILE, kPrivateMode);
}

bool has_no_nameless_files(int error) { return error == EOPNOTSUPP || error == EISDIR; }

}  // namespace

bool can_create_in(const char* directory) {
  if (open_nameless(directory)) return true;
  if (!has_no_nameless_files(errno)) return false;
  std::optional<TemporaryFile> probe = create_temporary(std::string(directory) + "/.");
  return probe.has_value();
}

std::optional<TemporaryFile> create_temporary(std::string_view prefix, mode_t mode) {
  Descriptor file;
  std::optional<std::string> path = create_with_random_name(prefix, [&](const char* name) {
    file = create_exclusively(name, mode);
    return static_cast<bool>(file);
  });
  if (!path) return std::nullopt;
  return TemporaryFile{TemporaryName(std::move(*path)), std::move(file)};
}

Descriptor create_nameless(std::string_view prefix) {
  const std::size_t slash = prefix.rfind('/');
  const std::string directory =
      slash == std::string_view::npos
          ? "."
          : std::string(prefix.substr(0, std::max<std::size_t>(slash, 1)));
  if (Descriptor file = open_nameless(directory.c_str()); file || !has_no_nameless_files(errno)) {
    return file;
  }
  // The name is gone again at once, but a kill in between would leave it.
  std::optional<TemporaryFile> temporary = create_temporary(prefix);
  return temporary ? std::move(temporary->file) : Descriptor();
}

}  // namespace velmora
