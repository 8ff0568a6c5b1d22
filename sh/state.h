// What every stage of the shell may look at: its options and modes, statuses and identity.
#pragma once

#include <sys/types.h>

#include <utility>

namespace velmora::sh {

struct ShellFlags {
  // The options (sh/options.h).
  bool trace = false;           // x
  bool no_execute = false;      // n
  bool verbose = false;         // v
  bool one_command = false;     // t
  bool standard_input = false;  // s
  bool interactive = false;     // i
  bool errexit = false;         // e
  bool restricted = false;      // r
  bool keywords = false;        // k
  bool no_unset = false;        // u
  bool hash_functions = false;  // h
  bool no_glob = false;         // f
  bool export_all = false;      // a
  bool monitor = false;         // m, J
  bool privileged = false;      // p
  bool resource_usage = false;  // I
  bool ignore_eof = false;      // E
  bool tilde = false;           // T
  bool plain_echo = false;      // B

  // The modes.
  bool prompt = false;        // PS1 is written before each command
  bool tty = false;           // a user is served or a profile read: errors do not end the shell
  bool forked = false;        // this process was forked by the shell that read the command
  bool child = false;         // the same, except inside parentheses
  bool restarted = false;     // this process runs a script that it could not execute
  bool job_control = false;   // a terminal with a process group was found
  bool exiting = false;       // the shell was told to end
  bool in_condition = false;  // the command's status is being tested, so option e does not apply
};

struct Shell {
  int exit_status = 0;  // of the command being run
  int last_status = 0;  // $?

  const char* script_name = nullptr;  // $0
  pid_t shell_pid = 0;                // $$, which a forked child keeps
  pid_t last_background_pid = 0;      // $!

  uid_t my_euid = 0;
  pid_t my_pid = 0;
  pid_t my_pgid = 0;
  pid_t my_sid = 0;
};

inline constinit ShellFlags shell_flags;
inline constinit Shell shell;

inline void set_status(int status) { shell.exit_status = shell.last_status = status; }

// Whether a failure at this point ends the shell.
inline bool errexit_applies() { return shell_flags.errexit && !shell_flags.in_condition; }

// Gives a variable another value for a scope.
template <typename Value>
class Scoped {
 public:
  Scoped(Value& place, Value value)
      : place_(place), previous_(std::exchange(place, std::move(value))) {}
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;
  ~Scoped() { place_ = std::move(previous_); }

 private:
  Value& place_;
  Value previous_;
};

}  // namespace velmora::sh
