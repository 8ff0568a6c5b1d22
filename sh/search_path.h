// The directories in which commands are sought. Their positions count from 1.
#pragma once

#include <string>
#include <string_view>

#include "sh/text.h"

namespace velmora::sh {

// The directories to try for a name: those of PATH, or for a name with a slash, which a restricted
// shell refuses, one empty entry.
std::string_view search_path_for(std::string_view name);

// The file that a name would be in a directory of such a list. An empty one is the current one.
std::string path_candidate(std::string_view directory, std::string_view name);

// The same for the directory at a position of the search path.
std::string path_at(int position, std::string_view name);

// In rising order of what they tell the user.
enum class Access { Granted, NotFound, NotAProgram, Denied };

// By the effective ids; `mode` is R_OK, W_OK or X_OK.
Access can_access(const char* path, int mode);
Access can_execute(const char* path);

// Whether /usr/ucb comes before /bin and /usr/bin, which changes the manners of echo and test.
bool ucb_first();

}  // namespace velmora::sh
