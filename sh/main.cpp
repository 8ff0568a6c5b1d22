// sh, rsh, jsh: the command interpreter.
//
//   startup -> command_loop -> input -> lexer -> parser -> tree -> execute
//   execute -> expand (fields, glob) -> lookup -> builtins/, a function, or fork -> program
//
// Beneath them all lie memory, signals, diagnostics and variables; the variables reach up only to
// expand the words of an assignment, and to tell lookup and mail of a change. Where the flow loops
// back, for eval, traps and backquotes, it goes through evaluate.h; every end goes through exit.h.

#include <unistd.h>

#include "sh/startup.h"

int main(int argc, char** argv) {
  velmora::sh::set_up_process(environ);
  velmora::sh::run_shell({argv, argv + argc});
}
