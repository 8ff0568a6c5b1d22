#include "sysinfo/su/environment.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/format.h"

namespace velmora::su {
namespace {

void put(const char* name, const std::string& value) {
  if (setenv(name, value.c_str(), 1) != 0) throw std::bad_alloc();
}

// Gives a variable a new value only if the environment has it, with a value or as a bare name.
void replace(std::string_view name, const std::string& value) {
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    if (text.substr(0, text.find('=')) != name) continue;
    *entry = strdup(formatted("%s=%s", name, value).c_str());  // kept until the exec
    if (*entry == nullptr) throw std::bad_alloc();
  }
}

void cleanenv(const std::string& path) {
  std::vector<std::pair<const char*, std::string>> variables = {
      {"USER", ""}, {"LOGNAME", ""}, {"HOME", ""}, {"SHELL", ""}, {"PATH", path}};
  for (const char* name : {"TERM", "TZ", "HZ"}) {
    if (const char* const value = std::getenv(name)) variables.emplace_back(name, value);
  }
  clearenv();
  for (const auto& [name, value] : variables) put(name, value);
}

void envalt(const Settings& settings) {
  if (settings.Setsupath) put("PATH", settings.Supath);
  put("PS1", "# ");
}

}  // namespace

void prepare_environment(const Request& request, const Settings& settings, const Target& target,
                         const std::string& shell) {
  if (request.fulllogin) {
    cleanenv(target.is_super_user() ? settings.Supath : settings.Path);
  } else if (target.is_super_user()) {
    envalt(settings);
  }
  if (request.Reset_home) replace("HOME", target.home);
  if (request.Reset_env && target.name != "root") {
    replace("USER", target.name);
    replace("LOGNAME", target.name);
  }
  const char* const logname = std::getenv("LOGNAME");
  if (logname == nullptr || *logname == '\0') replace("LOGNAME", target.name);
  if (request.Reset_shell) replace("SHELL", shell);
}

}  // namespace velmora::su
