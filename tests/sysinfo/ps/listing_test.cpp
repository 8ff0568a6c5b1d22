// Selection and columns, on a made-up /proc and a planted cache.

#include <sys/resource.h>
#include <unistd.h>

#include <regex>
#include <set>
#include <sstream>

#include "platform/calendar.h"
#include "platform/format.h"
#include "tests/support/cases.h"
#include "tests/support/locales.h"
#include "tests/support/sandbox.h"
#include "tests/sysinfo/ps/cache_file.h"

namespace velmora::test {
namespace {

using namespace std::string_literals;

// Device numbers as /proc gives them: 0x501 is major 5, minor 1, and 0x405 is major 4, minor 5.
constexpr int kConsole = 0x501;
constexpr int kTty5 = 0x405;
const std::string kHeader = "   PID TTY      TIME CMD\n";

// A process for add() to write. By default it leads its own group but belongs to session 1, so
// that only pid 1 leads a session unless a test says otherwise. The s after the arguments keeps
// their zero bytes, at the first of which a plain literal would end.
struct Fake {
  int pid;
  int group = pid;
  int session = 1;
  int terminal = 0;
  uid_t user = 0;
  char state = 'S';
  std::string name = "cmd";
  std::string arguments = "cmd\0-x\0"s;
  int cpu_ticks = 0;
  int nice = 0;
  int policy = 0;
  std::int64_t pages = 300;
  double start = 1e9;  // in September 2001
};

double seconds_of(clockid_t clock) {
  timespec time{};
  clock_gettime(clock, &time);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// Stat counts the start in hundredths of a second since boot, so the boot is worked out from the
// two clocks; the default start lies before it and gives a negative count. A fixed 100 ticks of
// system time come on top of cpu_ticks. The 17 nines fill fields 24 to 40, which puts the policy
// in field 41.
void add(const Fake& fake) {
  const double boot = seconds_of(CLOCK_REALTIME) - seconds_of(CLOCK_BOOTTIME);
  const std::string folder = formatted("/proc/%d/", fake.pid);
  make_file(
      {folder + "stat",
       formatted("%d (%s) %c 1 %d %d %d -1 4194368 0 0 0 0 %d 100 7 7 %d %d 1 0 %.0f %d %s%d 0\n",
                 fake.pid, fake.name, fake.state, fake.group, fake.session, fake.terminal,
                 fake.cpu_ticks, 20 + fake.nice, fake.nice, (fake.start - boot) * 100,
                 fake.pages * getpagesize(), repeated("9 ", 17), fake.policy)});
  // Only the first, real user id is right; a 9 in a listing would mean that another was read.
  make_file({folder + "status", formatted("Name:\tx\nUid:\t%d\t9\t9\t9\n", fake.user)});
  make_file({folder + "cmdline", fake.arguments});
}

class PsListing : public testing::Test {
 protected:
  // The real /proc must be bound elsewhere before the tmpfs covers it, which the order of the
  // members of Mounts sees to. The cache is planted after the mounts, so that it lands in the new
  // /etc.
  void SetUp() override {
    REQUIRE_SANDBOX();
    make_file({"/var/tmp/proc/"});
    mounts_.reset(new Mounts);
    make_file({.name = "/proc/self", .link = "/var/tmp/proc/self"});  // for the sanitizers
    // Two names share the number of the console and two the user 100; listings show the first,
    // unless -t asked for the other.
    plant_cache(word(3) + device_entry("console", kConsole) + device_entry("tty5", kTty5) +
                device_entry("systty", kConsole) + word(3) + user_entry(0, "root") +
                user_entry(100, "longname") + user_entry(100, "alias"));
  }

 private:
  struct Mounts {
    Mount etc = Mount::over_root("/etc");
    Mount real_proc = Mount::bind("/proc", "/var/tmp/proc");
    Mount proc = Mount::tmpfs("/proc");
  };
  std::unique_ptr<Mounts> mounts_;
};

// The process id and terminal of each line.
std::string selected(std::vector<std::string> words) {
  words.insert(words.begin(), "ps");
  const Outcome outcome = run({.argv = words});
  std::set<std::string> found;
  // substr throws when the output is shorter than the header, so even an empty listing must have
  // one.
  std::istringstream lines(outcome.out.substr(kHeader.size()));
  for (std::string pid, terminal, rest; lines >> pid >> terminal && getline(lines, rest);) {
    // The terminal column of a zombie is blank, so the word read as its terminal is really the
    // time.
    found.insert(pid + ":" + (rest.ends_with("<defunct>") ? "Z" : terminal));
  }
  EXPECT_EQ(outcome.status, found.empty() ? 1 : 0);
  std::string text = outcome.err;
  for (const std::string& process : found) text += process + " ";
  return text;
}

TEST_F(PsListing, SelectsProcesses) {
  add({.pid = 1});
  add({.pid = 2, .session = 2, .terminal = kConsole});
  add({.pid = 3, .session = 2, .terminal = kConsole, .user = 100});
  add({.pid = 4, .group = 3, .terminal = kTty5});
  add({.pid = 5, .user = 100});
  add({.pid = 6, .terminal = kTty5, .state = 'Z'});
  // Neither a dead process, nor a folder without stat, nor one whose name is no number may be
  // listed.
  add({.pid = 7, .state = 'X'});
  make_file({"/proc/8/"});
  make_file({"/proc/net/stat/"});

  // -d leaves out the session leaders 1 and 2, -a also those without a terminal, and both override
  // the lists beside them. Only 30 entries of a list count: after 29 nines comes 1, while 2 and
  // the faulty x are dropped. 4294967297 would wrap to 1 in 32 bits. Users are cut to 8
  // characters, so 000001000 becomes 00000100, which is 100. Process 3 goes by the name given to
  // -t, but 2, chosen by -p, by the first name in the cache.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"-p1", "-e", "-t5"}, "1:? 2:console 3:console 4:tty5 5:? 6:Z "},
      {{"-d", "-p1"}, "3:console 4:tty5 5:? 6:Z "},
      {{"-a", "-tx", "-p5"}, "3:console 4:tty5 6:Z "},
      {{"-t", "5"}, "4:tty5 "},
      {{"-t", "systty", "-p2"}, "2:console 3:systty "},
      {{"-t", "?"}, "1:? 5:? "},
      {{"-p", "1, 6,", "-p", "3"}, "1:? 3:console 6:Z "},
      {{"-p", repeated("9,", 29) + "1,2,x"}, "1:? "},
      {{"-p", "4294967297"}, ""},
      {{"-g3"}, "3:console 4:tty5 "},
      {{"-s2", "-nx"}, "ps: warning: -n option ignored\n2:console 3:console "},
      {{"-u", "100"}, "3:console 5:? "},
      {{"-u", "000001000"}, "3:console 5:? "},
      {{"-u", "nosuchuser,longnamecut"}, "ps: unknown user nosuchus\n3:console 5:? "},
  };
  for (const auto& [words, expected] : cases) {
    EXPECT_EQ(selected(words), expected) << testing::PrintToString(words);
  }
}

// Process 12 has used 12390 + 100 ticks, or 124.9 seconds, cut to 2:04; the zombie 5851 + 100, or
// 59.51 seconds, rounded to 1:00. A user without a name gets 8 digits in -f and the bare number in
// -l.
TEST_F(PsListing, LaysOutColumns) {
  add({.pid = 12, .terminal = kTty5, .user = 100, .cpu_ticks = 12'390, .nice = 5});
  add({.pid = 13, .user = 77, .state = 'Z', .cpu_ticks = 5'851});
  const std::string cases[][4] = {
      {"-p12,13", kHeader,  //
       "    12 tty5     2:04 cmd\n", "    13          1:00 <defunct>\n"},
      {"-ejc", "   PID  PGID   SID  CLS PRI TTY      TIME CMD\n",
       "    12    12     1   TS  25 tty5     2:04 cmd\n",
       "    13    13     1       20             1:00 <defunct>\n"},
      {"-ef", "     UID   PID  PPID  C    STIME TTY      TIME CMD\n",
       "longname    12     1  0   Sep 09 tty5     2:04 cmd -x\n",
       "00000077    13     1  0                   1:00 <defunct>\n"},
      {"-el", " F S   UID   PID  PPID  C PRI NI     ADDR     SZ    WCHAN TTY      TIME CMD\n",
       "40 S   100    12     1  0  25  5        0    300          tty5     2:04 cmd\n",
       "40 Z    77    13     1  0  20                                      1:00 <defunct>\n"},
      {"-elf",
       " F S      UID   PID  PPID  C PRI NI     ADDR     SZ    WCHAN    STIME TTY      TIME CMD\n",
       "40 S longname    12     1  0  25  5        0    300            Sep 09 tty5     2:04 cmd "
       "-x\n",
       "40 Z00000077    13     1  0  20" + repeated(" ", 47) + "1:00 <defunct>\n"},
  };
  for (const auto& [option, header, live, zombie] : cases) {
    const std::string out = run({.argv = {"ps", option}}).out;
    const bool live_first = out.find(" 12 ") < out.find(" 13 ");
    EXPECT_EQ(out, header + (live_first ? live + zombie : zombie + live));
  }
}

TEST_F(PsListing, ShowsAwkwardProcesses) {
  // Short of a day by 400 seconds, so the start is shown as a time and not as a date. The 0.75
  // added to it below rounds up to the next second.
  const std::time_t recent = std::time(nullptr) - 86'000;
  const std::string start = ascftime("%T", universal_time(recent + 1));
  // The last closing bracket in stat ends the name, whatever the name contains. Arguments with
  // unprintable or invalid characters give way to the name in brackets, while a printable name
  // without arguments stands bare. With -f, 80 bytes hold 26 characters of 3 bytes, as a 27th
  // would end at 81.
  const struct {
    Fake fake;
    std::string option;
    std::string shown;
  } cases[] = {
      {{.pid = 1234567, .user = 123456, .nice = -20, .pages = 12345678},
       "-l",
       "40 S 123456 1234567     1  0   0 -20        0 12345678   "},
      {{.pid = 1, .policy = SCHED_RR}, "-l", "  20 RT   "},
      {{.pid = 1, .start = static_cast<double>(recent) + 0.75}, "-f", " 0 " + start + " ?"},
      {{.pid = 1, .name = "a) Z 1 (b\n) c"}, "-j", "     1     1     1 ?        0:01 a) Z 1 (\n"},
      {{.pid = 1, .name = "\n 1 ? sh"}, "-j", " 0:01 ? 1 ? sh\n"},
      {{.pid = 1, .name = "\r\033[A\u009bé\xff"}, "-l", " 0:01 ??[A?é\n"},
      {{.pid = 1, .name = "a\n\xff", .arguments = "a\nroot 1"}, "-f", " 0:01 [ a?? ]\n"},
      {{.pid = 1, .name = "a\u2028", .arguments = ""}, "-f", " 0:01 [ a? ]\n"},
      {{.pid = 1, .name = "a日本語です"}, "-j", " a日本語\n"},
      {{.pid = 1, .name = "longer than 8", .arguments = "a\tb"}, "-f", " [ longer t ]\n"},
      {{.pid = 1, .arguments = "a\xe9"}, "-f", " [ cmd ]\n"},
      {{.pid = 1, .name = "kernel thread", .arguments = ""}, "-f", " kernel thread\n"},
      {{.pid = 1, .arguments = repeated("x", 99)}, "-f", " " + repeated("x", 80) + "\n"},
      {{.pid = 1, .arguments = repeated("日", 99)}, "-f", " " + repeated("日", 26) + "\n"},
      {{.pid = 1, .arguments = repeated("日", 99)}, "-fl", " " + repeated("日", 17) + "\n"},
  };
  for (const auto& [fake, option, shown] : cases) {
    add(fake);
    const std::string out =
        run({.argv = {"ps", option, "-p", std::to_string(fake.pid)}, .env = utf8_locale()}).out;
    EXPECT_NE(out.find(shown), std::string::npos) << out << "lacks\n" << shown;
  }
}

// The broken status matters only when a user is to be shown: -e alone has no such column, and -p2
// does not select process 1.
TEST_F(PsListing, ReadsOnlyWhatTheColumnsNeed) {
  add({.pid = 1});
  make_file({"/proc/1/status", "no user here"});
  const std::string line = "     1 ?        0:01 cmd\n";
  expect_cases({{.argv = {"ps", "-e"}, .out = kHeader + line}});
  EXPECT_EQ(run({.argv = {"ps", "-f", "-p2"}}).err, "");
  EXPECT_EQ(run({.argv = {"ps", "-ef"}}).err, "ps: PIOCPSINFO on /proc/1: Input/output error\n");
}

// Mistakes in several options are all reported before the usage. The list ",1" starts with an
// empty entry, hence the two spaces in its message. Unknown users end the run here because no
// known one is left beside them.
TEST_F(PsListing, ReportsMistakes) {
  const std::string usage =
      "usage: ps [ -edalfcj ] [ -t termlist ]\n"
      "\t[ -u uidlist ] [ -p proclist ] [ -g grplist ] [ -s sidlist ]\n";
  add({.pid = 1});
  expect_cases({
      {.argv = {"ps"}, .err = "ps: can't find controlling terminal\n", .status = 1},
      {.argv = {"ps", "aux"}, .err = usage, .status = 1},
      {.argv = {"ps", "-z"}, .err = "ERROR: Illegal option -- z\n" + usage, .status = 1},
      {.argv = {"ps", "-p1a", "-s,1"},
       .err = "ps: 1a is an invalid non-numeric argument for -p option\n"
              "ps:  is an invalid non-numeric argument for -s option\n" +
              usage,
       .status = 1},
      {.argv = {"ps", "-ux,5"}, .err = "ps: unknown user x\nps: unknown user 5\n", .status = 1},
      {.argv = {"ps", "-e"},
       .out_file = "/dev/full",
       .err = "ps: write error: No space left on device\n",
       .status = 1},
  });
}

TEST(Ps, ListsTheRealProcessesOfItsTerminal) {
  REQUIRE_SANDBOX();
  const Mount etc = Mount::over_root("/etc");
  // Takes pts/0, so that ps gets pts/1. The pattern must match the whole output, so listing this
  // process too would fail the test.
  const Process elsewhere({.argv = {"sleep", "1000"}, .terminal = true});
  // Nice 19 gives the priority 20 + 19 = 39 that the pattern expects.
  Process ps({.argv = {"ps", "-lf"}, .terminal = true, .prepare = [] {
                setpriority(PRIO_PROCESS, 0, 19);
              }});
  const Outcome outcome = ps.wait();
  const std::regex listing(formatted(
      R"( F S .*\r\n.. R +\S+ +%d +%d  0  39 19 +0 +\d+ +\d\d:\d\d:\d\d pts/1    0:0\d ps -lf\r\n)",
      ps.pid(), getpid()));
  EXPECT_TRUE(std::regex_match(outcome.out, listing)) << outcome.out;
  EXPECT_EQ(outcome.status, 0);
}

}  // namespace
}  // namespace velmora::test
