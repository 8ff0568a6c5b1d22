// sh, rsh, jsh: the command interpreter.
//
//   startup -> command_loop -> input -> lexer -> parser -> tree -> execute
//   execute -> expand (fields, glob) -> lookup -> builtins/, a function, or fork -> program
//
// Beneath them all lie memory, variables, signals and diagnostics. Where the flow loops back, for
// eval, traps and backquotes, it goes through evaluate.h; every end goes through exit.h.

#include <unistd.h>

#include "sh/startup.h"

int main(int argc, char** argv) {
  velmora::sh::set_up_process(environ);
  velmora::sh::run_shell({argv, argv + argc});
}
