// Temporary files. They are created exclusively, so never through a link that someone planted.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace velmora {

constexpr mode_t kPrivateMode = 0600;

// Creates exactly this file, for reading and writing; fails with EEXIST if the name is taken.
Descriptor create_exclusively(const char* path, mode_t mode = kPrivateMode);

// `prefix` and six letters that are hard to guess.
std::string random_name(std::string_view prefix);

// Calls `create` with one random name after another until it succeeds, which gives the name, or
// fails for another reason than EEXIST.
std::optional<std::string> create_with_random_name(std::string_view prefix, auto create) {
  constexpr int kAttempts = 1000;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string name = random_name(prefix);
    if (create(name.c_str())) return name;
    if (errno != EEXIST) break;
  }
  return std::nullopt;
}

// Owns the name of a file, and removes it in the end unless it was renamed or kept.
class TemporaryName {
 public:
  explicit TemporaryName(std::string path) : path_(std::move(path)) {}
  TemporaryName(TemporaryName&& other) noexcept : path_(other.keep()) {}
  TemporaryName& operator=(TemporaryName&& other) noexcept;
  ~TemporaryName() { remove(); }

  const std::string& path() const { return path_; }

  // Puts the file in the place of `target`, in one step.
  [[nodiscard]] bool rename_to(const char* target);

  // Trades places with `target`, in one step, so that it is the target's old file that is removed
  // in the end. Not every file system can.
  [[nodiscard]] bool exchange_with(const char* target);

  std::string keep() { return std::exchange(path_, {}); }

 private:
  void remove();

  std::string path_;
};

struct TemporaryFile {
  TemporaryName name;
  Descriptor file;
};

// Whether a file can be created in `directory`, asked without leaving a name there even for a
// moment; errno tells why not.
bool can_create_in(const char* directory);

// Creates a file with a random name that begins with `prefix`, such as "/tmp/pg".
std::optional<TemporaryFile> create_temporary(std::string_view prefix, mode_t mode = kPrivateMode);

// A file that no name leads to, in the directory of `prefix`, so that not even a kill leaves it
// behind. Where the file system cannot make such a file, one named as above is made and its name
// removed at once.
Descriptor create_nameless(std::string_view prefix);

}  // namespace velmora
