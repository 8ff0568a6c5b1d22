// Walks a tree and runs it.
#pragma once

#include "sh/tree.h"

namespace velmora::sh {

struct Execution {
  // This process ends with the command, so a program may take its place without another fork.
  bool last_in_child = false;
  // The command is part of a larger one, and gets no job number of its own.
  bool part_of_job = false;
};

// Gives the tree's status, which becomes $? too. What it has put on the word stack is released.
int run_node(const Node* tree, Execution how = {});

}  // namespace velmora::sh
