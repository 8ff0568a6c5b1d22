// The commands that run inside the shell.
#pragma once

#include <optional>
#include <string_view>

#include "platform/command.h"
#include "sh/tree.h"

namespace velmora::sh {

// One use of a builtin. It begins with status 0, and writes through sh/output.h.
struct Call {
  std::string_view who;  // for the label of its messages
  Arguments argv;        // begins with the name that it was called by
  Arguments operands;    // the rest
  bool has_assignments;

  std::string_view name() const { return argv.front(); }
};

struct Builtin {
  std::string_view name;
  void (*run)(const Call&);
  std::string_view label = name;
};

// Null if there is none of this name.
const Builtin* find_builtin(std::string_view name);

// With the command's redirections, and then the traps that have arrived meanwhile.
void run_builtin(const Builtin& builtin, Arguments argv, const SimpleCommand& command);

// Sets OPTIND to 1, and makes getopts start afresh.
void reset_getopts();

// flow.cpp
void break_builtin(const Call& call);
void continue_builtin(const Call& call);
void return_builtin(const Call& call);
void exit_builtin(const Call& call);
void eval_builtin(const Call& call);
void dot_builtin(const Call& call);
void exec_builtin(const Call& call);
void login_builtin(const Call& call);
void newgrp_builtin(const Call& call);
void trap_builtin(const Call& call);

// names.cpp
void set_builtin(const Call& call);
void shift_builtin(const Call& call);
void export_builtin(const Call& call);
void readonly_builtin(const Call& call);
void unset_builtin(const Call& call);
void getopts_builtin(const Call& call);
void hash_builtin(const Call& call);
void type_builtin(const Call& call);

// process.cpp
void cd_builtin(const Call& call);
void pwd_builtin(const Call& call);
void umask_builtin(const Call& call);
void times_builtin(const Call& call);

// job_control.cpp
void jobs_builtin(const Call& call);
void fg_bg_builtin(const Call& call);
void wait_builtin(const Call& call);
void kill_builtin(const Call& call);
void stop_builtin(const Call& call);
void suspend_builtin(const Call& call);

// Each in the file of its name.
void echo_builtin(const Call& call);
void read_builtin(const Call& call);
void test_builtin(const Call& call);
void ulimit_builtin(const Call& call);

// The signal that an operand of trap or kill names, by name or number.
std::optional<int> signal_operand(std::string_view text);

}  // namespace velmora::sh
