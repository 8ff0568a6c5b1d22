// Who may switch, and what is logged: a set-uid su, run by ordinary users.

#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <regex>

#include "platform/format.h"
#include "platform/root.h"
#include "tests/support/scratch.h"
#include "tests/sysinfo/su/machine.h"

namespace velmora::test {
namespace {

// The terminal turns line ends into \r\n, and the password is missing because it is not echoed.
const std::string kSorry = "Password:\r\nQV:su: ERROR: Sorry\r\n";

// Starts su in a session that was logged in as `login`, or as nobody at all.
Invocation su_as(uid_t caller, const std::string& target, uid_t login = ~0U) {
  return {.argv = {kSetuidSu, "-c", target, SU_PROBE}, .prepare = [=] {
            if (exists("/proc/self/loginuid")) {
              make_file({"/proc/self/loginuid", std::to_string(login)});
            }
            // The group goes first, as an ordinary user could no longer change it after setuid.
            if (setgid(caller) != 0 || setuid(caller) != 0) _exit(errno);
          }};
}

Invocation on_terminal(Invocation invocation) {
  invocation.terminal = true;
  return invocation;
}

// Sends the password only once the prompt is out, and checks that the echo is on again when su has
// ended.
Outcome answer(uid_t caller, const std::string& target, const std::string& password) {
  Process su(on_terminal(su_as(caller, target)));
  su.expect("Password:");
  su.send(password + "\n");
  const Outcome outcome = su.wait();
  EXPECT_TRUE(su.modes().c_lflag & ECHO);
  return outcome;
}

std::string without_times(const std::string& log) {
  return std::regex_replace(log, std::regex(R"(SU \d\d/\d\d \d\d:\d\d )"), "");
}

std::string people() { return root_path("/etc/su_people"); }

// The guest is not in group 0, so that without an exemption there is not even a question.
bool guest_is_exempt(uid_t login = ~0U) {
  const Outcome outcome = run(su_as(kGuest, "root", login));
  // No password was given, so success means an exemption, but it counts only if all four ids are
  // root's.
  if (outcome.status == 0) return probed(outcome, "ids") == "0 0 0 0";
  EXPECT_EQ(outcome.err, "QV:su: ERROR: You do not have permission to su root\n");
  EXPECT_EQ(outcome.status, 1);
  return false;
}

// The user toor has id 0 as well. Only the switch to it reaches the console, and the system log
// gets that success and both failures. The numbers there are 8 times facility 4, for auth, plus a
// severity: 34 is critical, for a failure towards root, 36 a warning for another user and 37 a
// notice.
TEST_F(Su, AdmitsTheRightPasswordAndLogsIt) {
  set_defaults("SULOG=/etc/sulog\nCONSOLE=/dev/console\n");
  const Outcome outcome = answer(kAdmin, "toor", "toor-secret");
  EXPECT_TRUE(outcome.out.starts_with("Password:\r\nargv:")) << outcome.out;
  EXPECT_EQ(probed(outcome, "ids"), "0 0 0 0");
  EXPECT_EQ(probed(outcome, "open"), "0 1 2");
  EXPECT_EQ(probed(outcome, "nice"), "0");
  EXPECT_EQ(probed(answer(kGuest, "admin", "admin-secret"), "ids"), "1001 1001 1001 1001");
  EXPECT_EQ(probed(run(su_as(kGuest, "open")), "ids"), "1003 1003 1003 1003");
  EXPECT_EQ(answer(kAdmin, "root", "toor-secret").out, kSorry);
  EXPECT_EQ(answer(kGuest, "admin", "").out, kSorry);

  EXPECT_EQ(without_times(read_file("/etc/sulog")),
            "+ pts/0 admin-toor\n+ pts/0 guest-admin\n+ (unknown tty) guest-open\n"
            "- pts/0 admin-root\n- pts/0 guest-admin\n");
  EXPECT_EQ(without_times(read_file("/dev/console")), "+ pts/0 admin-toor\n");
  EXPECT_EQ(system_log(),
            "<37> admin to toor on /dev/pts/0\n<34> BAD SU admin to root on /dev/pts/0\n"
            "<36> guest failed to su to admin on /dev/pts/0\n");
  const struct stat status = status_of("/etc/sulog");
  EXPECT_EQ(std::tuple(status.st_uid, status.st_gid, status.st_mode & ALLPERMS),
            std::tuple(0U, 0U, 0600U));
}

// The caller's groups 0 and 42 stay behind; the user gets its own, and those that list it only
// when told.
TEST_F(Su, LeavesTheCallersGroupsBehind) {
  // The guest is listed in staff, group 50. The marker file works without any setting; its case
  // comes last because the file stays once made.
  const struct {
    std::string defaults;
    bool marker;
    std::string groups;
  } cases[] = {
      {"", false, "1002"},
      {"INITGROUPS=no\n", false, "1002"},
      {"INITGROUPS=YES\n", false, "50 1002"},
      {"", true, "50 1002"},
  };
  for (const auto& [defaults, marker, groups] : cases) {
    set_defaults(defaults);
    if (marker) make_file({root_path("/etc/login.initgroups.ok")});
    Invocation su = on_terminal(su_as(kAdmin, "guest"));
    // The old step is copied into the lambda before being replaced. setgroups needs root and so
    // runs ahead of it.
    su.prepare = [become_admin = su.prepare] {
      const gid_t callers[] = {0, 42};
      if (setgroups(std::size(callers), callers) != 0) _exit(errno);
      become_admin();
    };
    Process process(su);
    process.expect("Password:");
    process.send("guest-secret\n");
    const Outcome outcome = process.wait();
    EXPECT_EQ(probed(outcome, "ids"), "1002 1002 1002 1002") << defaults;
    EXPECT_EQ(probed(outcome, "groups"), groups) << defaults << marker;
  }
}

// A log line is longer than 5 bytes, so under the caller's limit a write would end su by SIGXFSZ,
// or fail where that signal is ignored. The lines must be whole all the same, and the command must
// find the limit at 5 again.
TEST_F(Su, LogsWhateverTheCallersLimitOnFiles) {
  set_defaults("SULOG=/etc/sulog\nCONSOLE=/dev/console\n");
  make_file({people(), "guest\n", 0600});
  for (const auto action : {SIG_DFL, SIG_IGN}) {
    Invocation limited = su_as(kGuest, "root");
    limited.prepare = [action, become_guest = limited.prepare] {
      become_guest();
      const rlimit limit{5, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &limit);
      std::signal(SIGXFSZ, action);
    };
    EXPECT_EQ(probed(run(limited), "file limit"), "5");
  }
  for (const char* log : {"/etc/sulog", "/dev/console"}) {
    EXPECT_EQ(without_times(read_file(log)), repeated("+ (unknown tty) guest-root\n", 2));
  }
}

// In a mount namespace of their own, callers can give a terminal any name.
TEST_F(Su, LogsOneLineWhateverTheTerminalIsCalled) {
  set_defaults("SULOG=/etc/sulog\n");
  const std::string folder = "/tmp/a\nforged\033";
  make_file({folder + "/"});
  const Mount terminals = Mount::bind("/dev/pts", folder);
  Invocation su = on_terminal(su_as(kGuest, "open"));
  su.out_file = "/tmp/out";
  // The terminal is made by run(), so its other path can only be opened here. On standard error it
  // shows su a name with a line end and an escape in it, each logged as a question mark.
  su.prepare = [&, become_guest = su.prepare] {
    dup2(open_file((folder + "/0").c_str(), O_RDWR).get(), STDERR_FILENO);
    become_guest();
  };
  EXPECT_EQ(run(su).status, 0);
  EXPECT_EQ(without_times(read_file("/etc/sulog")), "+ /tmp/a?forged?/0 guest-open\n");
}

TEST_F(Su, RefusesAnyOtherPassword) {
  // Neither a part of the password nor the password with more behind it will do. The hash of
  // locked is right but for the ! in front; starred holds the *0 that crypt can return on failure,
  // so equal strings alone must not admit; garbled has a salt but no hash.
  const std::pair<std::string, std::string> cases[] = {
      {"admin", "admin-secre"},
      {"admin", "admin-secret" + repeated("x", 2000)},
      {"locked", "locked-secret"},
      {"starred", "*0"},
      {"garbled", ""},
  };
  for (const auto& [target, password] : cases) {
    const Outcome outcome = answer(kGuest, target, password);
    EXPECT_EQ(outcome.out, kSorry) << target;
    EXPECT_EQ(outcome.status, 2);
  }
  // The right password counts only when typed on a terminal.
  Invocation piped = su_as(kGuest, "admin");
  piped.in = "admin-secret\n";
  EXPECT_EQ(run(piped).err, "QV:su: ERROR: Sorry\n");
}

TEST_F(Su, PutsTheEchoBackWhenInterrupted) {
  Process su(on_terminal(su_as(kAdmin, "root")));
  su.expect("Password:");
  EXPECT_FALSE(su.modes().c_lflag & ECHO);
  // The last character is Ctrl-C, sent in the middle of a password while the echo is off.
  su.send("root\003");
  EXPECT_EQ(su.wait().status, killed_by(SIGINT));
  EXPECT_TRUE(su.modes().c_lflag & ECHO);
}

// While group 0 exists, the guest is turned away without a question; once no group has id 0,
// root's password is enough.
TEST_F(Su, HasNoGroupRuleWithoutGroupZero) {
  EXPECT_FALSE(guest_is_exempt());
  make_file({"/etc/group", "staff:x:50:\n"});
  EXPECT_EQ(probed(answer(kGuest, "root", "root-secret"), "ids"), "0 0 0 0");
}

// The first line with the caller's name decides, so a plain guest line further down cannot help.
// Hosts after the name must include this one or, after a !, must not; an x in front makes it
// another host. The name must start the line and match in full, and the line needs its \n. A line
// of 1023 bytes with its end is passed over, but after one of 1024 the guest is no longer found.
TEST_F(Su, ExemptsThoseOnTheList) {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  const std::pair<std::string, bool> cases[] = {
      {"#guest !\nadmin !\n\nguest\n", true},
      {"guest \t\n", true},
      {"guest a, %s\tb\n", true},
      {"guest ! a,x%s\n", true},
      {"guest %sx\nguest\n", false},
      {"guest !a %s\nguest\n", false},
      {"guest ! \nguest\n", false},
      {"guests\n guest\ngues\n", false},
      {"guest", false},
      {repeated("#", 1022) + "\nguest\n", true},
      {repeated("#", 1023) + "\nguest\n", false},
  };
  for (const auto& [list, exempt] : cases) {
    make_file({people(), formatted(list, host), 0600});
    EXPECT_EQ(guest_is_exempt(), exempt) << list;
  }
}

// Only the last case exempts: owner and group 0 and exactly 0600, so that even 0400 fails. Its
// list stays in force for the check after the loop.
TEST_F(Su, TrustsOnlyAListThatIsRootsAlone) {
  const std::tuple<uid_t, gid_t, mode_t> cases[] = {
      {0, 0, 0644}, {0, 0, 0400}, {kGuest, 0, 0600}, {0, kGuest, 0600}, {0, 0, 0600}};
  for (const auto& [owner, group, mode] : cases) {
    make_file({people(), "guest\n", mode});
    ASSERT_EQ(chown(people().c_str(), owner, group), 0);
    EXPECT_EQ(guest_is_exempt(), owner == 0 && group == 0 && mode == 0600);
  }
  EXPECT_EQ(answer(kGuest, "admin", "").out, kSorry);  // the list is for the super-user only

  // What cannot be read may be the line that forbids, so there is no switch at all.
  ASSERT_EQ(unlink(people().c_str()), 0);
  // A directory can be opened but not read. Mode 0600 gets it past the check on the list's mode,
  // so that the read itself is what fails.
  make_file({people() + "/"});
  ASSERT_EQ(chmod(people().c_str(), 0600), 0);
  const Outcome unreadable = run(su_as(kGuest, "root"));
  EXPECT_EQ(unreadable.err, "QV:su: ERROR: Read error in /etc/su_people: Is a directory\n");
  EXPECT_EQ(unreadable.status, 1);
}

// A login as admin does not lend the guest admin's entry: the guest's own name must be there. The
// log still names admin, and has no line for the refusal.
TEST_F(Su, GivesNothingForABorrowedLoginName) {
  if (!exists("/proc/self/loginuid")) GTEST_SKIP() << "needs a kernel that keeps login names";
  make_file({people(), "admin\n", 0600});
  EXPECT_FALSE(guest_is_exempt(kAdmin));
  make_file({people(), "admin\nguest\n", 0600});
  EXPECT_TRUE(guest_is_exempt(kAdmin));
  EXPECT_EQ(system_log(), "<37> admin to root on (unknown tty)\n");
}

TEST_F(Su, WritesNoFileThatOthersChose) {
  const std::string defaults = root_path("/etc/default/su");
  // A defaults file that its group, others or an ordinary owner can write is ignored: no log is
  // made, yet the switch goes on.
  for (const auto& [owner, mode] : {std::pair{0U, 0664U}, {0U, 0646U}, {kGuest, 0644U}}) {
    make_file({defaults, "SULOG=/etc/sulog\n", mode});
    ASSERT_EQ(chown(defaults.c_str(), owner, 0), 0);
    EXPECT_EQ(run(su_as(kGuest, "open")).status, 0);
    EXPECT_FALSE(exists("/etc/sulog"));
  }
  make_file({.name = "/etc/sulog", .link = "victim"});
  EXPECT_EQ(run(su_as(0, "open")).status, 0);
  EXPECT_FALSE(exists("/etc/victim"));
}

}  // namespace
}  // namespace velmora::test
