// Modes of files: their bits, their octal form, and changing one where others may write.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string_view>

namespace velmora {

constexpr mode_t kSetIdBits = S_ISUID | S_ISGID;
constexpr mode_t kExecuteBits = S_IXUSR | S_IXGRP | S_IXOTH;

// Nothing unless the text is all octal digits; only the last four count.
std::optional<mode_t> parse_octal_mode(std::string_view digits);

// As fchmodat, but never through a symbolic link: for one it fails with EOPNOTSUPP.
[[nodiscard]] bool change_mode_unless_link(int directory, const char* name, mode_t mode);

}  // namespace velmora
