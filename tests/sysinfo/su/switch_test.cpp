// What su runs, and in what surroundings, once the switch is allowed.

#include <grp.h>
#include <sys/syscall.h>

#include <csignal>

#include "platform/format.h"
#include "platform/root.h"
#include "tests/support/cases.h"
#include "tests/sysinfo/su/machine.h"

namespace velmora::test {
namespace {

// Runs su and zor on the machine of the Su fixture and checks the surroundings in which the shell
// or command starts. The probe stands in for that shell or command; probed() picks one line of its
// report, which is compared as a whole string, so the order of words counts. Many tests are tables
// whose rows hold a command line, the settings for set_defaults() and the expected report, while
// messages and exit statuses mostly go through expect_cases(). Tests rewrite files such as
// /etc/passwd as they go, so later steps in a test rely on earlier ones.
const std::string kProbe = SU_PROBE;

// Runs the installed su as root, with exactly this environment.
Outcome run_with(std::vector<std::string> argv, std::vector<std::string> env = {}) {
  // The bare names go in front, so that a test's own entry, such as "PATH=p", comes after them and
  // is the one that reaches su.
  env.insert(env.begin(), {"PATH", "HOME", "TZ"});
  return run({.argv = argv, .env = env});
}

// The place of an option decides who gets it: before the user it is for su itself, after the user
// it is handed to the shell. So "su -c guest" starts the shell with no arguments, and "su guest -c
// 'a b'" passes both words on.
TEST_F(Su, RunsTheShellOrACommand) {
  const struct {
    std::vector<std::string> argv;
    std::string words;
    // Real, effective and saved user id, then the group id, in the probe's order. Rows that leave
    // this out expect guest.
    std::string ids = "1002 1002 1002 1002";
    // The directory su was started in. The login row without -f expects guest's home instead.
    std::string directory = "/tmp";
  } cases[] = {
      {{"su"}, "su", "0 0 0 0"},
      {{"su", "guest", "-c", "a b"}, "su -c a b"},
      {{"su", "-c", "guest"}, "su"},
      {{"su", "-cx", "guest", kProbe, "-l"}, kProbe + " -l"},
      {{"su", "-", "-f", "guest", "a"}, "su -f a"},
      {.argv = {"su", "-", "guest", "a"}, .words = "-su a", .directory = "/var/tmp"},
      {{"su", "-e", "broken"}, "su", "1008 1008 1008 1008"},
      {{"zor", "su_probe", "guest"}, "su_probe guest", "0 0 0 0"},
  };
  for (const auto& [argv, words, ids, directory] : cases) {
    SCOPED_TRACE(testing::PrintToString(argv));
    // PATH is cut to the probe's own directory, which lets zor find the bare name "su_probe".
    // SHELL matters to the row with -e, since "broken" has no usable shell of its own.
    const Outcome outcome =
        run_with(argv, {"SHELL=" + kProbe, "PATH=" + kProbe.substr(0, kProbe.rfind('/'))});
    EXPECT_EQ(probed(outcome, "argv"), words);
    EXPECT_EQ(probed(outcome, "ids"), ids);
    EXPECT_EQ(probed(outcome, "cwd"), directory);
  }
}

TEST_F(Su, FallsBackOnTheSystemsShell) {
  // This is the home of "open", so a login shell reads the file first and "profile" leads its
  // output.
  make_file({"/var/tmp/.profile", "echo profile\n"});
  expect_cases({
      {.argv = {kSetuidSu, "open", "-c", "echo $0 $SHELL; exit 9"},
       .env = {"SHELL=/other"},
       .user = kGuest,
       .out = "su " + root_path("/sbin/sh") + "\n",
       .status = 9},
      {.name = "a login shell",
       .argv = {kSetuidSu, "-", "open"},
       .user = kGuest,
       .in = "echo $USER $PATH; sleep 0 && pwd\n",
       .out = "profile\nopen " + root_search_path("/usr/net:/usr/bin:/usr/ucb") + "\n/var/tmp\n"},
      {.name = "without SHELL", .argv = {"zor"}, .in = "echo $HOME\n", .out = "/\n"},
  });
}

// Variables are replaced where they stand and new ones go to the end, as PS1 does for zor. A login
// starts a new list instead, and takes over TERM and HZ.
TEST_F(Su, PreparesTheEnvironment) {
  const std::vector<std::string> callers = {"HZ=1",   "USER=u",   "LOGNAME=l", "HOME=/h",
                                            "PATH=p", "SHELL=/s", "TERM=t"};
  const std::string shell = " SHELL=" + kProbe;
  // Eight characters 500 times make 4000, which must come through the defaults file uncut.
  const std::string long_path = repeated("/folder:", 500);
  const struct {
    std::vector<std::string> argv;
    std::string expected;
    std::string defaults;
  } cases[] = {
      {{"su", "guest"}, "HZ=1 USER=u LOGNAME=l HOME=/var/tmp PATH=p" + shell + " TERM=t"},
      {{"zor", kProbe}, "HZ=1 USER=u LOGNAME=l HOME=/ PATH=p SHELL=/s TERM=t PS1=# "},
      {{"zor", "-e", kProbe},
       "HZ=1 USER=u LOGNAME=l HOME=/h PATH=/a SHELL=/s TERM=t PS1=# ",
       "#SUPATH=/no\nsupath=/a\nSUPATH=/b\nSetSupath=YES"},
      {{"su", "-", "guest"},
       "USER=guest LOGNAME=guest HOME=/var/tmp" + shell + " PATH=" + long_path + " TERM=t HZ=1",
       "SUPATH=/a\nPATH=" + long_path},
      {{"su", "-"},
       "USER= LOGNAME=root HOME=/" + shell + " PATH=" +
           root_search_path("/usr/net:/sbin:/usr/sbin:/usr/bin:/etc:/usr/ucb") + " TERM=t HZ=1"},
  };
  for (const auto& [argv, expected, defaults] : cases) {
    // Rows without settings write an empty file here, so that nothing is left over from the row
    // before.
    set_defaults(defaults);
    EXPECT_EQ(probed(run_with(argv, callers), "env"), expected);
  }
  // An empty LOGNAME is filled in, though "l" was kept above, and variables the caller lacks are
  // not added.
  EXPECT_EQ(probed(run_with({"su", "guest"}, {"LOGNAME="}), "env"), "LOGNAME=guest");
  EXPECT_EQ(probed(run_with({"su", "-c", "broken", kProbe}, {"HOME="}), "env"),
            "HOME=/" + repeated("long/", 99));
}

// Root's groups 0 and 42 are no one else's: the user gets its own group, and with INITGROUPS
// those that list it too.
TEST_F(Su, GivesNoneOfTheCallersGroups) {
  // INITGROUPS counts only when its value is "YES" in capitals: "yes" leaves guest with 1002
  // alone. The 0 in admin's list comes from admin's own membership, and 42 must not turn up
  // anywhere.
  const struct {
    std::string defaults;
    std::vector<std::string> argv;
    std::string groups;
  } cases[] = {
      {"", {"su", "guest"}, "1002"},
      {"INITGROUPS=yes\n", {"su", "-c", "guest", kProbe}, "1002"},
      {"", {"zor", kProbe}, "0"},
      {read_file(SU_SOURCE "/default/su"), {"su", "guest"}, "50 1002"},
      {"INITGROUPS=YES\n", {"su", "-", "admin"}, "0 1001"},
      {"INITGROUPS=YES\n", {"zor", kProbe}, "0"},
  };
  const auto groups = [](const std::vector<std::string>& argv) {
    return probed(run({.argv = argv,
                       .prepare =
                           [] {
                             const gid_t callers[] = {0, 42};
                             setgroups(std::size(callers), callers);
                           }}),
                  "groups");
  };
  for (const auto& [defaults, argv, expected] : cases) {
    set_defaults(defaults);
    EXPECT_EQ(groups(argv), expected) << defaults << testing::PrintToString(argv);
  }
  // With the settings emptied, group 50 can only come from the marker file made next. That file
  // would stay for later runs, so this comes after the table.
  set_defaults("");
  make_file({root_path("/etc/login.initgroups.ok")});
  EXPECT_EQ(groups({"su", "guest"}), "50 1002");
}

// Without the right to change groups, a user can become only itself, with the groups it has.
TEST_F(Su, LetsAnOrdinaryUserBecomeOnlyItself) {
  constexpr uid_t kOpen = 1003;
  // What an ordinary user cannot read, it cannot check.
  unlink("/etc/shadow");
  // "fellow" shares group 1003 with the caller, so that the group id is no obstacle and the
  // failure comes from the supplementary groups or the user id.
  make_file({"/etc/passwd", "open::1003:1003::/:\nfellow::6:1003::/:\n"});
  const struct {
    std::vector<gid_t> callers;
    std::string target;
    // A failed su prints no "groups" line, and probed() then returns all the output, so for those
    // rows this is the error message.
    std::string groups;
    int status = 0;
  } cases[] = {
      {{}, "open", ""},
      {{kOpen}, "open", "1003"},
      {{42, 50}, "open", "42 50"},
      {{}, "fellow", "QV:su: ERROR: Invalid user id\n", 5},
      {{42}, "fellow", "QV:su: ERROR: Initgroups failed\n", 4},
  };
  const auto su = [](const std::vector<gid_t>& callers, const std::string& target) {
    return run({.argv = {"su", "-c", target, kProbe}, .prepare = [&callers] {
                  // The user id has to change last, because setgroups() and setgid() need the
                  // rights that setuid() gives up.
                  if (setgroups(callers.size(), callers.data()) != 0 || setgid(kOpen) != 0 ||
                      setuid(kOpen) != 0) {
                    _exit(errno);
                  }
                }});
  };
  for (const auto& each : cases) {
    const Outcome outcome = su(each.callers, each.target);
    EXPECT_EQ(probed(outcome, "groups"), each.groups)
        << each.target << testing::PrintToString(each.callers);
    EXPECT_EQ(outcome.status, each.status);
  }

  // Told to take on the groups that list the user, it cannot even stay itself.
  set_defaults("INITGROUPS=YES\n");
  const Outcome told = su({kOpen}, "open");
  EXPECT_EQ(told.err, "QV:su: ERROR: Initgroups failed\n");
  EXPECT_EQ(told.status, 4);
}

TEST_F(Su, GivesUpOnABlockedConsoleAtTheAlarm) {
  // Opening a fifo for writing blocks until someone opens it for reading, and here no one does.
  ASSERT_EQ(mkfifo("/dev/console", 0600), 0);
  set_defaults("CONSOLE=/dev/console\n");
  Process su({.argv = {"su"}});
  // The signal must not arrive before su is stuck in the open. The file in /proc begins with the
  // number of the blocked system call, and the space after it keeps 56 from matching 562.
  su.wait_until([&] {
    return su.asleep() && read_file(formatted("/proc/%d/syscall", su.pid()))
                              .starts_with(formatted("%d ", SYS_openat));
  });
  su.signal(SIGALRM);
  // The probe's line shows that su went on to the shell without the console.
  EXPECT_EQ(probed(su.wait(), "argv"), "su");
}

TEST_F(Su, ReportsWhatGoesWrong) {
  const auto failure = [](std::vector<std::string> argv, int status, const std::string& text,
                          std::optional<uid_t> user = {}) {
    return Case{
        .argv = argv, .user = user, .err = "QV:su: ERROR: " + text + "\n", .status = status};
  };
  expect_cases({
      failure({"su", "--"}, 1, "su: usage: su [-e] [-] [-f] [-c] [user] [command [args...]]"),
      failure({"su", "nosuch"}, 1, "Unknown user id: nosuch"),
      failure({kSetuidSu}, 1, "Who are you?", 4242),
      failure({"su", "lost"}, 2,
              "The shadow password file does not contain lost\n"
              "QV:su: TO FIX: Please contact the System Administrator."),
      failure({"su", "-", "broken"}, 6, "No directory"),
      failure({"su", "broken"}, 7, "No shell"),
      failure({"zor", "nosuch"}, 7, "Could not execute nosuch"),
  });
  // The number in brackets is the facility times 8 plus the severity: 34 is 4 * 8 + 2, and 37 is 4
  // * 8 + 5. The last line is from zor, which logs the switch before it finds that the command
  // cannot be run.
  EXPECT_EQ(system_log(),
            "<34> can't find uid 4242 in passwd\n"
            "<34> shadow password file out of sync, missing entry for lost\n"
            "<37> root to root on (unknown tty)\n");

  // Without the set-uid bit, each change of identity fails in its turn.
  unlink("/etc/shadow");
  // The statuses tell the steps apart: "other" has a group of its own and fails at the group with
  // 3, while "fellow" shares guest's group and gets as far as the user id, with 5.
  make_file({"/etc/passwd", "guest::1002:1002::/:\nother::5:5::/:\nfellow::6:1002::/:\n"});
  expect_cases({failure({"su", "other"}, 3, "Invalid user id", kGuest),
                failure({"su", "fellow"}, 5, "Invalid user id", kGuest)});
  // This has to follow the cases above, as "fellow" now stops at the groups with 4 and no longer
  // reaches the user id.
  set_defaults("INITGROUPS=YES\n");
  expect_cases({failure({"su", "fellow"}, 4, "Initgroups failed", kGuest)});

  const std::string defaults = root_path("/etc/default/su");
  // The file must go before a directory can take its name. A directory can be opened for reading
  // but not read, which gives the read error. It comes last because set_defaults() needs a plain
  // file there.
  unlink(defaults.c_str());
  make_file({defaults + "/"});
  expect_cases(
      {failure({"su", "guest"}, 1, "Read error in /etc/default/su: Is a directory", kGuest)});
}

}  // namespace
}  // namespace velmora::test
