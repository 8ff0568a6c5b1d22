/*
 * Builds paths as plain strings; nothing here checks that the file or directory named by the
 * result exists.
 */
#include "tests/support/paths.h"

#include "platform/root.h"

namespace velmora::test {

std::string build_directory() { return VELMORA_BUILD; }

std::string program(std::string_view name) { return root_path("/usr/bin/").append(name); }

std::string host_program(std::string_view name) { return std::string("/usr/bin/").append(name); }

}  // namespace velmora::test
