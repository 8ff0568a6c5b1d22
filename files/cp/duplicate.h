// Giving a new file what its source has: contents, mode and times.
//
// A mode or a time that the target's owner or file system does not allow is passed over in
// silence: the contents are what a copy stands or falls by.
#pragma once

#include <sys/stat.h>

#include <string>

#include "files/cp/transfer.h"
#include "platform/descriptor.h"

namespace velmora::cp {

constexpr mode_t kSetIdBits = S_ISUID | S_ISGID;

// The mode to create a copy with. The set-id bits have to wait until it is known whose it is.
inline mode_t initial_mode(const struct stat& source) {
  return source.st_mode & ALLPERMS & ~kSetIdBits;
}

// The source's mode, less the set-id bit of an owner or a group that the copy does not share.
mode_t mode_for_copy(const struct stat& source, const struct stat& copy);

enum class Mode { Leave, Copy };

// Copies the contents, and the mode if asked to. False, after a message, if the copy is partial.
bool copy_contents(const Transfer& transfer, const Descriptor& from, const Descriptor& to,
                   Mode mode);

// False, after a message, if closing either file fails.
bool close_both(const Transfer& transfer, Descriptor from, Descriptor to);

void set_file_times(const std::string& path, const struct stat& source);

}  // namespace velmora::cp
