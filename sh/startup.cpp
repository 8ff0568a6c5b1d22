#include "sh/startup.h"

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/charset.h"
#include "platform/root.h"
#include "sh/accounting.h"
#include "sh/builtins/builtins.h"
#include "sh/command_loop.h"
#include "sh/control.h"
#include "sh/depth.h"
#include "sh/diagnostics.h"
#include "sh/exit.h"
#include "sh/jobs.h"
#include "sh/memory.h"
#include "sh/options.h"
#include "sh/positional.h"
#include "sh/redirect.h"
#include "sh/state.h"
#include "sh/text.h"
#include "sh/variables.h"

namespace velmora::sh {
namespace {

constinit std::span<char> saved_argv0;

// Thrown to run_shell.
struct FoundScript {
  Descriptor file;
  std::string path;
  Positional argv;
};

bool started_as(std::string_view name) {
  std::string_view tail = path_tail(as_text(saved_argv0));
  if (tail.starts_with('-')) tail.remove_prefix(1);
  return tail == name;
}

// The report itself needs a little memory. If even that is lacking, nothing can be said.
void on_lack_of_memory() {
  struct Rearm {
    ~Rearm() { std::set_new_handler(on_lack_of_memory); }
  } const rearm;
  std::set_new_handler([] { _exit(kFailure); });
  out_of_memory();
}

// Whoever sets the environment does not choose the commands, their source or the rights kept: an
// option word loses the letters c, s and p, and is dropped when it had only those.
bool drops_all_letters(char* word) {
  if (*word != '-' || std::string_view(word) == "--") return false;
  char* const letters = word + 1;
  char* const end = letters + std::strlen(letters);
  char* const kept_end =
      std::remove_if(letters, end, [](char letter) { return is_one_of(letter, "csp"); });
  *kept_end = '\0';
  return kept_end == letters && end != letters;
}

void apply_shopts(const char*& command_string) {
  constexpr std::size_t kMostWords = 7;
  const VarNode* const variable = var_find("_SHOPTS");
  if (variable == nullptr) return;
  std::vector<char*> words;
  char* rest = heap_strdup(variable->value);
  while (words.size() < kMostWords && rest != nullptr) {
    if (char* const word = strsep(&rest, " \t\n"); *word != '\0') words.push_back(word);
  }
  std::erase_if(words, drops_all_letters);
  // Each word counts, as if it had been the only one; one that is no option is passed over.
  for (Arguments left = words; !left.empty();) {
    const Arguments after = parse_flag_args(left, &command_string);
    left = after.size() < left.size() ? after : left.subspan(1);
  }
}

// The rights of a system account are not for whoever starts a set-id shell. The group goes first,
// while the right to change it is still there.
void give_up_privileges() {
  constexpr id_t kFirstOrdinaryId = 100;
  constexpr gid_t kOtherGroup = 1;
  const uid_t user = getuid();
  const gid_t group = getgid();
  const gid_t egid = getegid();
  const bool drop_group = egid != group && egid < kFirstOrdinaryId && egid != kOtherGroup;
  const bool drop_user = shell.my_euid != user && shell.my_euid < kFirstOrdinaryId;
  if ((drop_group && setresgid(group, group, group) != 0) ||
      (drop_user && setresuid(user, user, user) != 0)) {
    fatal_message(kShell, {{}, strerror(errno)});
  }
}

// What every shell and every script begins with.
void begin(std::string_view name) {
  heap_free(std::exchange(shell.script_name, heap_strdup(name)));
  shell.shell_pid = shell.my_pid;
  // Every unquoted word is cut at these, so one passed in could change what a script runs.
  set_var_value(special_variable(Special::Ifs), " \t\n");
  set_var_default(Special::Timeout, default_timeout());
  set_var_default(Special::Mailcheck, "600");
  reset_getopts();
  set_ctype_locale();
}

void read_profiles(Errors errors) {
  const std::string system_profile = root_path("/etc/profile");
  if (Descriptor file = open_file(system_profile.c_str(), O_RDONLY)) {
    run_command_file(std::move(file), system_profile, errors);
  }
  Descriptor file = open_file(".profile", O_RDONLY);
  if (!file) return;
  // A .profile that root does not own could have been left by anyone who can write here.
  struct stat status {};
  if (shell.my_euid == 0 && (fstat(file.get(), &status) != 0 || status.st_uid != 0)) return;
  run_command_file(std::move(file), ".profile", errors);
}

// Process listings then show the script instead of the shell, as far as there is room.
void show_as(Arguments argv) {
  std::string title;
  for (const char* word : argv) title.append(word).push_back(' ');
  title.resize(saved_argv0.size(), ' ');
  std::ranges::copy(title, saved_argv0.begin());
}

void run_script(Descriptor script, std::string_view path) {
  acct_start(path);
  run_command_file(std::move(script), path);
}

void start(Arguments argv) {
  init_signals();
  if (!argv.empty()) saved_argv0 = {argv.front(), std::strlen(argv.front())};
  const bool restricted_by_name = started_as("rsh");
  const bool restricted = restricted_by_name || path_tail(special_text(Special::Shell)) == "rsh";
  shell_flags.monitor = started_as("jsh");

  const char* command_string = nullptr;
  apply_shopts(command_string);
  Arguments operands = parse_flag_args(argv.subspan(argv.empty() ? 0 : 1), &command_string);
  if (operands.empty()) imply_option('s');
  if (!shell_flags.privileged) give_up_privileges();

  begin(shell_flags.standard_input ? as_text(saved_argv0) : operands.front());
  positional().words = operands.subspan(shell_flags.standard_input ? 0 : 1);

  if (path_tail(shell.script_name).starts_with('-') && !shell_flags.privileged) {
    read_profiles(restricted_by_name ? Errors::EndShell : Errors::EndProfile);
  }
  if (restricted && !shell_flags.restricted) imply_option('r');

  if (command_string != nullptr) {
    run_command_string(command_string);
  } else if (shell_flags.standard_input) {
    run_standard_input();
  } else {
    run_script(checked_open(shell.script_name), shell.script_name);
  }
}

void restart(FoundScript script) {
  clear_flags();
  shell_flags.restarted = true;
  control = {};
  set_status(0);
  clear_stdin_replaced();
  measure_stack();
  init_signals();
  set_interrupts_fatal(true);
  keep_only_environment();

  const Arguments argv = script.argv.words;
  set_positional(argv.subspan(1));
  begin(argv.front());
  show_as(argv);
  jobs_report();
  run_script(std::move(script.file), script.path);
}

// Returns only if the commands come upon a script that is to take their place.
FoundScript run_to_the_end(auto commands) {
  try {
    commands();
    shell_finish();
  } catch (FoundScript& script) {
    return std::move(script);
  }
}

}  // namespace

void set_up_process(char* const* environment) {
  shell.my_euid = geteuid();
  shell.my_pid = getpid();
  shell.my_pgid = getpgid(0);
  shell.my_sid = getsid(0);
  setcat("qvcore.abi");
  measure_stack();
  init_memory();
  std::set_new_handler(on_lack_of_memory);
  set_locale(LC_MESSAGES);
  import_environment(environment);
}

void run_shell(Arguments argv) {
  FoundScript script = run_to_the_end([&] { start(argv); });
  for (;;) script = run_to_the_end([&] { restart(std::move(script)); });
}

// The old commands' frames are unwound, so that a script may take its own place without end.
void restart_with_script(Descriptor script, std::string_view path, Arguments argv) {
  forget_saved_fds();  // the redirections in force are the script's to keep
  set_positional(argv);
  throw FoundScript{std::move(script), std::string(path), positional()};
}

}  // namespace velmora::sh
