// Turns tokens into a tree, by recursive descent. A syntax error is fatal, with status 2.
//
//   list      and-or { (; | & | newline) and-or }
//   and-or    pipeline { (&& | ||) pipeline }
//   pipeline  command [ (| | ^) pipeline ]
//   command   simple command | name() command | compound command, redirections
#pragma once

#include "sh/input.h"
#include "sh/tree.h"

namespace velmora::sh {

// Parses up to the first newline that ends a command, and reads nothing beyond it but the bodies of
// here-documents.
void parse_line(InputSource& input, ParseTree& tree);

// Parses up to the end of the input.
void parse_all(InputSource& input, ParseTree& tree);

}  // namespace velmora::sh
