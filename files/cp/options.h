// What the command line asks of cp, ln or mv.
#pragma once

namespace velmora::cp {

constexpr int kTrouble = 2;
constexpr int kNoMemory = 3;

enum class Action { Copy, Link, Move };

struct Options {
  Action action = Action::Copy;
  bool fflg = false;  // ln, mv: never ask
  bool iflg = false;  // cp, mv: ask before a file is replaced
  bool nflg = false;  // ln: do not replace a file
  bool pflg = false;  // cp: keep the mode and the times
  bool rflg = false;  // cp: copy directories
  bool sflg = false;  // ln: make a symbolic link
  bool Pflg = false;  // cp, mv: accept a FIFO
};

}  // namespace velmora::cp
