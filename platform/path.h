// Path names: taking them apart, and making and removing the directories that they name.
//
// A function that fails leaves the reason in errno.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.h"

namespace velmora {

// A path of nothing but slashes keeps one.
std::string_view without_trailing_slashes(std::string_view path);

// The last component: "b" of "a/b" and of "a/b/", and "/" of "/".
std::string_view basename(std::string_view path);

// The directory that holds the last component: "a" of "a/b", "/" of "/a", and "." of "a".
std::string_view dirname(std::string_view path);

// The two with a slash between them, unless the directory is empty or ends in one.
std::string joined_path(std::string_view directory, std::string_view name);

// The whole text of a symbolic link.
std::optional<std::string> read_link(int directory, const char* name);

// A path in the form that the calls take which start from a directory.
struct AnchoredPath {
  Descriptor anchor;  // none where the path is short enough as it is
  const char* rest;

  int directory() const { return anchor ? anchor.get() : AT_FDCWD; }
};

// Follows a path of any length until the rest is short enough for the host. The rest points into
// `path`.
std::optional<AnchoredPath> anchor_path(const char* path);

// The directory and those above it, up to the root or to one that may not be searched.
std::vector<FileId> ancestry(const char* directory);

// As mkdir, but with the set-id bits of the mode too, which the host's own call passes over.
[[nodiscard]] bool make_directory(const char* path, mode_t mode);

// Makes the directory and every missing parent, all with this mode. One that exists is no failure.
[[nodiscard]] bool mkdirp(std::string_view path, mode_t mode);

enum class PathRemoval {
  Whole,
  Failed,            // errno tells why
  DotOrDotDot,       // it stopped at a component "." or ".."
  CurrentDirectory,  // it stopped at the current directory
};

// Removes the empty directory and then each parent that the path names, and leaves in `path` what
// was not removed.
[[nodiscard]] PathRemoval remove_path(std::string& path);

}  // namespace velmora
