// The command line, with the options already weighed against each other.
#pragma once

#include <cstddef>

#include "platform/command.h"

namespace velmora::ls {

constexpr int kTrouble = 2;

enum class Layout {
  Lines,   // one entry a line
  Down,    // in columns, filled from top to bottom
  Across,  // in columns, filled from left to right
  Stream,  // with commas between them
};

enum class Quoting { None, QuestionMark, Octal };

struct Options {
  // Which files.
  bool aflg = false;  // names that begin with a dot too
  bool dflg = false;  // a directory operand itself, not its entries
  bool fflg = false;  // every operand is a directory, listed as it is stored
  bool Lflg = false;  // what a symbolic link leads to, in its place
  bool Rflg = false;  // subdirectories too

  // In what order.
  bool rflg = false;  // reversed
  bool tflg = false;  // by time
  bool uflg = false;  // the time is that of the last access
  bool cflg = false;  // or else that of the last change of status

  // What of each.
  bool iflg = false;  // the inode number
  bool sflg = false;  // the size in blocks
  bool lflg = false;  // the long format
  bool nflg = false;  // with numbers for owner and group
  bool show_owner = true;
  bool show_group = true;
  bool pflg = false;  // a mark after directories
  bool Fflg = false;  // and after links and executables
  Quoting quoting = Quoting::None;

  Layout layout = Layout::Lines;
  std::size_t num_cols = 0;  // the width of a line, in the layouts that fill one
  bool statreq = false;      // whether the entries of a directory need their status
};

struct CommandLine {
  Options options;
  Arguments operands;
};

// "kc", under which columns are the default, or else "ls".
std::string_view command_name();

// Ends the command on a bad option.
CommandLine parse_command_line(Arguments arguments);

}  // namespace velmora::ls
