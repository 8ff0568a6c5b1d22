// Where the things lie that tests need.
#pragma once

#include <string>
#include <string_view>

namespace velmora::test {

std::string build_directory();

// The path of one of Velmora's installed commands.
std::string program(std::string_view name);

// The path of a program of the host that is no part of Velmora, such as cpio or strace.
std::string host_program(std::string_view name);

}  // namespace velmora::test
