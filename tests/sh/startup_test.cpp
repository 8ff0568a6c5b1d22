/*
 * Checks what the shell takes from its name, its options and its environment before it runs a
 * command, and what it does with borrowed rights and with accounting. The cases start it under
 * different names, since a leading dash makes a login shell, an r a restricted one and a j one
 * with job control. The tests for profiles and for user ids need a sandbox or root, and the
 * accounting tests read the written records byte by byte.
 */
#include <unistd.h>

#include "platform/root.h"
#include "sh/accounting.h"
#include "tests/sh/scripts.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

// Options in _SHOPTS are split at blanks and come before those of the command line, so +f there
// takes back the f of -fa and leaves ea. The seven -a use up the words that are read, so the -e
// behind them has no effect, and c, s and p are ignored there. An IFS from the environment is not
// used: /bin/echo stays whole.
TEST(Startup, OptionsAndInput) {
  const std::string show = "echo $0 $- $*\n";
  // The label in brackets is the last part of the script's name. With /x behind it this name gives
  // (x), but on its own it is moved into the message.
  const std::string long_name = "a-name-too-long-for-a-label";
  expect_cases(
      {
          {.argv = {"sh"}, .in = show, .out = "sh s\n"},
          {.argv = {"sh", "-s"}, .in = show, .out = "sh ss\n"},
          {.argv = {"rsh", "-r", "s"}, .out = "s r\n"},
          {.argv = {"sh", "-s", "a"}, .in = show, .out = "sh s a\n"},
          {.argv = {"sh", "-f", "s", "-e"}, .out = "s f -e\n"},
          {.argv = {"sh", "-ic", show, "a", "b"}, .out = "a i b\n"},
          {.argv = {"jsh", "s"}, .out = "s mJ\n"},
          {.argv = {"sh", "+f", "s"}, .env = {"_SHOPTS= -fa\t-e"}, .out = "s ea\n"},
          {.argv = {"sh", "s"}, .env = {"_SHOPTS=-a -a -a -a -a -a -a -e"}, .out = "s a\n"},
          {.argv = {"sh", "s"}, .env = {"_SHOPTS=-ac echo -sp -p"}, .out = "s a\n"},
          {.argv = {"sh", "-t"}, .in = "cat\nrest\n", .out = "rest\n"},
          {.argv = {"sh", "-c", "echo /bin/echo; IFS=n; echo anb"},
           .env = {"IFS=/"},
           .out = "/bin/echo\na b\n"},
          {.argv = {"sh", "-v"}, .in = "eval :\n", .err = "eval :\n"},
          {.argv = {"sh", "-n"}, .in = "while :; do echo a >f; done", .absent = {"f"}},
          {.argv = {"sh", "-i"},
           .env = {"PS1=1", "PS2=2"},
           .in = "echo 'a\nb'\n",
           .out = "a\nb\n",
           .err = "121"},
          {.name = "under option e a fatal error ends an interactive shell even in a condition",
           .argv = {"sh", "-ie"},
           .env = {"PS1="},
           .in = ": ${x?} || :\n" + repeated("\n", 200) + "echo no\n",
           .err = "QV:sh: ERROR: x: Parameter null or not set\n",
           .status = 1},
          {.argv = {"sh", "-c"}, .err = "QV:sh: ERROR: -c: Bad option(s)\n", .status = 1},
          {.argv = {"sh", "-x", "-e"}, .err = "QV:sh (-e): ERROR: -e: Cannot open\n", .status = 1},
          {.argv = {"sh", "."},
           .err = "QV:sh (.): ERROR: Read error in .: Is a directory\n",
           .status = 1},
          {.argv = {"sh", "-c", "no", long_name + "/x"},
           .err = "QV:sh (x): ERROR: no: Not found\n",
           .status = 1},
          {.argv = {"sh", "-c", "no", long_name},
           .err = "QV:sh: ERROR: " + long_name + ": no: Not found\n",
           .status = 1},
      },
      {{"s", show}});
}

// The last row differs from the others: a refused command is no fatal error, so the script goes
// on. It then shows that set +r cannot lift the restriction and that reading from a file is still
// allowed.
TEST(Startup, Restricted) {
  std::vector<Script> scripts = {
      fatal("cd /", "cd: Restricted", "cd"),
      fatal("newgrp", "newgrp: Restricted", "newgrp"),
      fatal("PATH=/bin", "PATH: Restricted"),
      fatal("SHELL() { :; }", "SHELL: Restricted"),
      fatal("unset SHELL", "SHELL: Restricted"),
      fatal("unset PATH", "PATH: Cannot unset"),
      fatal("TIMEOUT=1", "TIMEOUT: Restricted"),
      fatal(": >f", "f: Restricted"),
      fatal(": >>f", "f: Restricted"),
      fatal(": <>f", "f: Restricted"),
      fatal(". ./f", "./f: Restricted"),
      fatal("exec ./f", "./f: Restricted"),
      {"./f; set +r; cat </dev/null 2>&1; echo $-", "sr\n", error("./f: Restricted")},
  };
  // The scripts run under the plain name sh, so it is this variable that restricts them.
  for (Script& script : scripts) script.env = {"SHELL=/bin/rsh"};
  expect_scripts(scripts);
}

TEST(Startup, Profiles) {
  REQUIRE_SANDBOX();
  const Mount etc = Mount::over_root("/etc");
  make_file({root_path("/etc/profile"), "echo system $-\n"});
  // The failing cd ends the profile before its last echo. An ordinary login shell then still runs
  // its command.
  const Scratch scratch{{".profile", "echo own >f; cat f\ncd no\necho skipped\n"}};
  const auto login = [](const std::string& name, const std::string& options) {
    return run({.argv = {"sh", options, "echo command $-"}, .argv0 = name}).out;
  };
  // The profiles are read before the restriction starts: under -rsh the profile may still write to
  // f, and r appears in $- only for the command.
  EXPECT_EQ(login("-sh", "-c"), "system s\nown\ncommand s\n");
  EXPECT_EQ(login("-sh", "-pc"), "command ps\n");
  EXPECT_EQ(login("-rsh", "-c"), "system s\nown\n");  // an error there lets nobody in
  make_file({".profile", "cd .; echo own\n"});
  EXPECT_EQ(login("-rsh", "-c"), "system s\nown\ncommand sr\n");
  // A profile that belongs to another user is not read, so "own" is missing from the output.
  if (is_root() && chown(".profile", 1, 1) == 0) {
    EXPECT_EQ(login("-sh", "-c"), "system s\ncommand s\n");
  }
}

TEST(Startup, GivesUpTheRightsOfSystemAccounts) {
  REQUIRE_ROOT();
  const auto ids = [](const std::string& options, uid_t user, gid_t group) {
    // Prints the real, effective and saved id, first of the user and then of the group.
    return run({.argv = {"sh", options,
                         "while read n r e s f; do case $n in [UG]id:) echo $r $e $s; esac; done "
                         "</proc/$$/status"},
                .prepare =
                    [=] {
                      // The group has to change first, because without root's user id the process
                      // could no longer set it.
                      if (setregid(500, group) != 0 || setreuid(500, user) != 0) _exit(9);
                    }})
        .out;
  };
  // Without -p the effective ids 0 and 99 fall back to the real ones, while user 100 and group 1
  // are kept. With -p even 0 stays.
  EXPECT_EQ(ids("-c", 0, 0), "500 500 500\n500 500 500\n");
  EXPECT_EQ(ids("-c", 99, 99), "500 500 500\n500 500 500\n");
  EXPECT_EQ(ids("-c", 100, 1), "500 100 100\n500 1 1\n");
  EXPECT_EQ(ids("-pc", 0, 0), "500 0 0\n500 0 0\n");
}

TEST(Accounting, OneRecordForEachScript) {
  const Scratch scratch{{"outer-script", "(:); ./ab; ./ab"}, {"ab", ":", 0755}};
  run({.argv = {"sh", "-c", ":"}, .env = {"SHACCT=acct"}});
  EXPECT_FALSE(exists("acct"));
  run({.argv = {"sh", "./outer-script"}, .env = {"SHACCT=acct"}});
  const std::string records = read_file("acct");
  // Three records of 40 bytes: one for each run of ab and one for the outer script, which ends
  // last. The subshell adds none, and neither did the -c command before.
  ASSERT_EQ(records.size(), 120U);
  // The name fills the last 8 bytes of a record, padded with NULs or cut off, so the third name
  // starts at 80 + 32 = 112. The explicit length keeps the NULs in the expected string.
  EXPECT_EQ(records.substr(32, 8), std::string("ab\0\0\0\0\0\0", 8));
  EXPECT_EQ(records.substr(112), "outer-sc");
  EXPECT_EQ(static_cast<unsigned char>(records[7]), getuid() % 256);
  EXPECT_NE(records[16], '\0') << "the time begins with its highest byte";
}

// A count is stored as 13 bits and a power of 8 above them. 8192 is 1024 times 8, which gives 8192
// + 1024 = 9216, and 8196 rounds up to 1025 times 8. 65535 would round to 8192 times 8, which no
// longer fits 13 bits, so it becomes 1024 times 64, or 16384 + 1024 = 17408.
TEST(Accounting, EncodesCounts) {
  constexpr std::pair<unsigned, unsigned> kCounts[] = {{100, 100},   {8191, 8191},  {8192, 9216},
                                                       {8196, 9217}, {10000, 9442}, {65535, 17408}};
  for (const auto& [count, encoded] : kCounts) EXPECT_EQ(sh::acct_encode(count), encoded) << count;
}

}  // namespace
}  // namespace velmora::test
