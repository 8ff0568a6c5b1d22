// The executor's children. A fork that fails is tried again for about a minute, and is then fatal.
#pragma once

#include <sys/types.h>

#include "platform/descriptor.h"
#include "sh/execute.h"
#include "sh/jobs.h"
#include "sh/tree.h"

namespace velmora::sh {

// Gives a foreground command a process. True in that process, which must end and never return to
// the caller's caller; false in the shell, once the command has ended or stopped.
bool enter_child(const Node& command, Execution how);

// What the shell does once a job's process exists: in the foreground, it waits.
void attend_to_child(pid_t child, JobRole role = {}, std::string_view text = {});

void run_fork(const Fork& fork, Execution how);
[[noreturn]] void run_pipe(const PipeNode& pipe, Execution how);

// Starts a child that runs the tree with the pipe as its standard output. It is no job.
pid_t fork_substitution(const Node* tree, Pipe& pipe);

}  // namespace velmora::sh
