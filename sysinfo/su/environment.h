// The environment of the program that su runs.
#pragma once

#include <string>

#include "sysinfo/su/parties.h"
#include "sysinfo/su/request.h"
#include "sysinfo/su/settings.h"

namespace velmora::su {

// Changes this process's own environment, so that a command is sought along the new PATH.
void prepare_environment(const Request& request, const Settings& settings, const Target& target,
                         const std::string& shell);

}  // namespace velmora::su
