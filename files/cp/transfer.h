// One file on its way to a new name, and the checks that come before any copy, link or move.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "files/cp/options.h"
#include "platform/message.h"

namespace velmora::cp {

constexpr std::string_view kIsDirectory = ":331:<%s> is a directory\n";
constexpr std::string_view kCannotUnlink = ":332:Cannot unlink %s: %s\n";
constexpr std::string_view kIdentical = ":343:%s and %s are identical\n";

// cp sees what a symbolic link leads to; ln and mv see the link.
struct Transfer {
  std::string source;
  std::string target;  // the new name itself, never the directory that it lies in
  struct stat source_status {};
  struct stat target_status {};  // if it exists
  bool target_exists = false;
};

// Reports an error, and gives false for the caller to return.
bool refuse(std::string_view reference, const auto&... values) {
  pfmt(Severity::Error, reference, values...);
  return false;
}

// The same for a call on this file that has just failed.
bool failed(std::string_view reference, std::string_view path);

// False, after a message, for a FIFO without -P.
bool check_fifo(const std::string& source, const Options& options);

// The name that the source is to get: `target` itself, or a name in it if it is a directory.
// Nothing, after a message, if there is no telling which.
std::optional<std::string> final_name(const std::string& source, const std::string& target,
                                      const Options& options);

// Settles the new name, and asks the user where that is called for. Nothing, after a message or a
// question, if the source is to be left alone. No file is changed. A target that is a symbolic link
// is taken for what it leads to in deciding whether it is a directory, the source itself, or
// write-protected.
std::optional<Transfer> check_target(const std::string& source, const std::string& target,
                                     const Options& options);

// The status of the directory that holds the path, if the user may write in it.
std::optional<struct stat> check_parent(const std::string& path);

// False, after a message, if there is an old target that plainly cannot be removed.
bool check_replaceable(const Transfer& transfer);

// What the name of a replacement begins with until it is complete. It lies beside the target, so
// that it can take the target's place in one step.
std::string replacement_prefix(const Transfer& transfer);

}  // namespace velmora::cp
