// The positional parameters.
#pragma once

#include <memory>

#include "platform/command.h"

namespace velmora::sh {

class ArgBlock;

// A copy keeps the words alive, whatever `set` does meanwhile.
struct Positional {
  Arguments words;                        // $1 and on
  std::shared_ptr<const ArgBlock> block;  // none if the words are sure to outlast their use
};

Positional& positional();

// Makes copies of the words the parameters.
void set_positional(Arguments words);

}  // namespace velmora::sh
