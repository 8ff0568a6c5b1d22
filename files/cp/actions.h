// What is done with one source. `target` is its new name, or the directory that it goes into.
//
// Each function reports its failures, and tells whether there were none.
#pragma once

#include <string>

#include "files/cp/options.h"

namespace velmora::cp {

// Copies a file, or with -r a tree. A target that exists is written in place.
bool copy_tree(const std::string& source, const std::string& target, const Options& options);

// With these two, the target's name stands at every moment for the old file or the complete new
// one, and the source goes only after that.
bool link_file(const std::string& source, const std::string& target, const Options& options);
bool move_file(const std::string& source, const std::string& target, const Options& options);

}  // namespace velmora::cp
