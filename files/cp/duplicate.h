// Giving a new file what its source has: contents, mode and times.
//
// Each function reports its failure and gives false. Some file systems keep no modes or times at
// all; that is a failure only under -p, and otherwise worth a warning only if the source is to go.
#pragma once

#include <sys/stat.h>

#include <string>

#include "files/cp/options.h"
#include "files/cp/transfer.h"
#include "platform/descriptor.h"
#include "platform/file_mode.h"

namespace velmora::cp {

// The mode to create a copy with. The set-id bits have to wait until it is known whose it is.
inline mode_t initial_mode(const struct stat& source) {
  return source.st_mode & ALLPERMS & ~kSetIdBits;
}

// A noted signal ends the copy too, without a message.
[[nodiscard]] bool copy_contents(const Transfer& transfer, const Descriptor& from,
                                 const Descriptor& to);

[[nodiscard]] bool close_both(const Transfer& transfer, Descriptor from, Descriptor to);

// The source's mode, less the set-id bit of an owner or a group that the copy does not share. To
// be called when the contents are in place, since a write clears those bits.
[[nodiscard]] bool set_file_mode(const Transfer& transfer, const Descriptor& copy,
                                 const Options& options);
[[nodiscard]] bool set_directory_mode(const Transfer& transfer, const Options& options);

// `copy` is the target, or the name that it goes by until it is complete.
[[nodiscard]] bool set_file_times(const Transfer& transfer, const std::string& copy,
                                  const Options& options);

}  // namespace velmora::cp
