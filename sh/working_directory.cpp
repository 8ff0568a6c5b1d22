/*
 * Gives the remembered name of the current directory, and asks getcwd only when that name no
 * longer leads there.
 */
#include "sh/working_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "platform/descriptor.h"

namespace velmora::sh {
namespace {

constinit std::array<char, 1024> cwd_text{};

// The text starts empty, and stat fails on an empty path, so the first call goes on to getcwd.
bool cwd_validate() {
  struct stat named {};
  struct stat current {};
  return stat(cwd_text.data(), &named) == 0 && stat(".", &current) == 0 &&
         FileId(named) == FileId(current);
}

}  // namespace

std::string_view cwd_current() {
  if (!cwd_validate() && getcwd(cwd_text.data(), cwd_text.size()) == nullptr) cwd_text[0] = '\0';
  return cwd_text.data();
}

}  // namespace velmora::sh
