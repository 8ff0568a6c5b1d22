// Redirections. Every failure is fatal.
#pragma once

#include "platform/descriptor.h"
#include "sh/tree.h"

namespace velmora::sh {

// Performs them for good.
void setup_redirections(Redirections redirections);

// Performs them for a scope, in which the descriptors that they replace are kept out of the way.
class TemporaryRedirections {
 public:
  explicit TemporaryRedirections(Redirections redirections);
  TemporaryRedirections(const TemporaryRedirections&) = delete;
  TemporaryRedirections& operator=(const TemporaryRedirections&) = delete;

 private:
  // A member, so that it also undoes what a constructor that fails has done.
  struct Undo {
    std::size_t mark;
    bool stdin_replaced;
    ~Undo();
  };

  Undo undo_;
};

// Closes the kept descriptors, in a process that will never go back to them.
void forget_saved_fds();

// Whether standard input is no longer what the shell was given, or was last told by exec to keep.
bool stdin_replaced();
void clear_stdin_replaced();

// Makes `file` the descriptor `to`, which programs inherit.
void move_fd(Descriptor file, int to);

Pipe checked_pipe();
Descriptor checked_open(const char* path);

// Opening a FIFO or a terminal may block; this yields to an interrupt or a fatal signal.
Descriptor open_heeding_signals(const char* path, int flags);

}  // namespace velmora::sh
