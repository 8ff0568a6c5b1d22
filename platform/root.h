// Where the system's own files lie: under one root, the install prefix, fixed when it is built.
//
// That holds for its programs, catalogs, settings and accounting files. The user data bases, /tmp,
// /var/tmp, /dev and /proc are the host's.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The host's name for one of the system's absolute paths, such as "/sbin/sh".
std::string root_path(std::string_view path);

// The same for each absolute directory of a search path, such as "/usr/bin:".
std::string root_search_path(std::string_view directories);

}  // namespace velmora
