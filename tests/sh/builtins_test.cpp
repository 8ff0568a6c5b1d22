/*
 * Checks the commands built into the shell: options and parameters, getopts, echo, read, test,
 * directories, limits and signals. Each test hands expect_scripts a table of script, output, error
 * text and status, with files to create where the scripts need them. The fatal rows hold scripts
 * that an error ends. Text that several rows share is built first, as a shell fragment or a
 * message.
 */
#include <utility>

#include "tests/sh/scripts.h"

namespace velmora::test {
namespace {

// Two lines are expected: the error itself, then for stop "QV:stop (sh): TO FIX: Usage: stop id
// ...".
std::string usage(const std::string& who, const std::string& text) {
  return error("Incorrect usage", who) + "QV:" + who + " (sh): TO FIX: Usage: " + text + "\n";
}

// $- lists options in the shell's own order, so -fu shows as suf. Only the first word is read as
// options, which leaves -v as a parameter, and a bare -- keeps the old parameters. J brings m with
// it, and +m clears both. After the failed shift the exit trap already sees no parameters.
TEST(Builtins, SetAndShift) {
  expect_scripts({
      {"set -fu a b; echo $- $*; set +fs -v; echo $- $*", "suf a b\nsu -v\n"},
      {"set a; set --; echo $*; set --x -b; echo $*", "a\n-b\n"},
      {"set -J; echo $-; set +m; echo $-", "smJ\ns\n"},
      {"set a b c; shift; echo $1; shift 2; echo $#", "b\n0\n"},
      {"trap 'echo $#' 0; set a b; shift 3", "0\n", error("Cannot shift", "shift"), 1},
      fatal("set -r", "-r: Bad option(s)", "set"),
      fatal("set -z", "-z: Bad option(s)", "set"),
  });
}

TEST(Builtins, Getopts) {
  // Completes a while loop that each row starts. The brackets show that the name is empty once the
  // options run out.
  const std::string loop = "do echo $o ${OPTARG-none} $OPTIND; done; echo \"[$o]\" $OPTIND";
  // OPTIND stays at 1 while -ab still has a letter left, then jumps to 3 past the argument x. A
  // leading colon silences the messages and reports a missing argument as a colon. The third call
  // on its own passes -c after two letters of -abc, so the remembered place lies beyond the word,
  // and c must still be found.
  expect_scripts({
      {"set -- -ab x -by -- -a; while getopts ab: o; " + loop, "a none 1\nb x 3\nb y 4\n[] 5\n"},
      {"while getopts ab: o -z -b; " + loop, "? none 2\n? none 3\n[] 3\n",
       error("Illegal option -- z", "getopts") +
           error("Option requires an argument -- b", "getopts")},
      {"while getopts :ab: o -a -z -b; " + loop, "a none 2\n? none 3\n: none 4\n[] 4\n"},
      {"getopts abc o -abc; getopts abc o -abc; getopts abc o -c; echo $o", "c\n"},
      {"OPTIND=9; getopts a o -a; echo $? $OPTIND", "1 9\n"},
      {"getopts a; echo $?", "1\n", error("Missing arguments", "getopts")},
  });
}

// An octal escape takes three digits after the 0, so \01011 is A followed by 1, while \1 stays as
// it is. \c drops everything after it, later words and the newline included. The option -n works
// under set -B, or when PATH lists /usr/ucb ahead of /bin; /usr/ucb/ with a slash does not count.
TEST(Builtins, Echo) {
  expect_scripts({
      {R"(echo 'a\tb\\\01011\1\' '\b\f\n\r\v'; echo 'a\cb' c; echo '\0')",
       std::string("a\tb\\A1\\1\\ \b\f\n\r\v\na") + '\0' + '\n'},
      {R"(set -B; echo -nx 'a\tb' c; echo)", "a\\tb c\n"},
      {"echo -n a; PATH=/x:/usr/ucb:/bin; echo -n b; PATH=/bin:/usr/ucb; echo -n; PATH=/usr/ucb/; "
       "echo -n c",
       "-n a\nb-n\n-n c\n"},
  });
}

TEST(Builtins, Read) {
  // set -B keeps echo from interpreting the backslashes that read has left in the values.
  const std::string show = R"(; set -B; echo "$?[$a][$b]")";
  // A backslash joins x and y across a blank, and joins two lines before a newline. Input that
  // ends without a newline is still assigned, but the status is 1. The rows with cat prove that
  // read takes nothing beyond its own line, from a pipe or from a file, since cat shares the
  // input.
  expect_scripts({
      {.text = "read a b" + show, .out = "0[one][two  three]\n", .in = "  one two  three  \n"},
      {.text = "b=old; read a b" + show, .out = "0[one][]\n", .in = "one\n"},
      {.text = "IFS=: read a b" + show, .out = "0[x][y]\n", .in = "x::y:\n"},
      {.text = "read a b" + show, .out = "0[x y\\z][w ]\n", .in = "x\\ y\\\\\\\nz w\\  \n"},
      {.text = "read a; echo $? $a; read a; echo $? $a", .out = "1 cut\n1\n", .in = "cut"},
      {.text = "read a; cat", .out = "2\n", .in = "1\n2\n"},
      {"echo '1\\n2' >f; exec <f; read a; cat", "2\n"},
      {"read a <.; echo $?", "1\n", error("Read error in stdin: Is a directory", "read")},
      fatal("read", "read: Missing arguments", "read"),
      fatal("read 1a", "1a: is not an identifier"),
  });
}

TEST(Builtins, Test) {
  // Each expression is paired with whether it holds. -a binds tighter than -o, so "a -o b -a ''"
  // is true, and words after a complete expression are ignored. Numbers are read up to the first
  // other character, so ' -3x' equals -3, and 4294967296, which is 2^32, must not wrap to 0.
  const std::vector<std::pair<std::string, bool>> expressions = {
      {"", false},
      {"''", false},
      {"a", true},
      {"! a", false},
      {"-n a", true},
      {"-z a", false},
      {"-d = -d", true},
      {"a != a", false},
      {"a -a ''", false},
      {"a -o b -a ''", true},
      {"a = a junk", true},
      {"\\( a -o -n b \\) -a ''", false},
      {"10 -gt 9", true},
      {"abc -eq 0", true},
      {"' -3x' -le -3", true},
      {"4294967296 -ne 0", true},
      {"1 -lt 1", false},
      {"1 -ge 1", true},
      {"-f f -a -s f -a -r f -a -w f", true},
      {"-x f -o -d f -o -h f -o -p f -o -u f -o -g f -o -k f -o -s empty -o -f no", false},
      {"-u odd -a -g odd -a -k odd -a -x odd -a -h link -a -d .", true},
      {"-c /dev/null -a ! -b /dev/null -a ! -f /dev/null -a -p /dev/stdin", true},
      {"f -nt no -a no -ot f -a ! f -nt f", true},
      {"-t -o -t 0", false}};
  // With /usr/ucb in PATH, -f accepts a device, which the table above expects it to refuse.
  std::vector<Script> scripts = {
      {"PATH=/usr/ucb; test -f /dev/null"},
      fatal("[ -f x", "] missing", "test"),
      fatal("test -n", "Argument expected", "test"),
      fatal("test \\( a = a b", ") expected", "test"),
      fatal("test a -o 1 -xx 2", "-xx: Unknown operator", "test"),
  };
  // Turns each pair into a script whose exit status is the answer.
  for (const auto& [expression, holds] : expressions) {
    scripts.push_back({.text = "[ " + expression + " ]", .status = holds ? 0 : 1});
  }
  // Mode 07755 gives odd all three special bits at once, for -u, -g and -k.
  expect_scripts(scripts,
                 {{"f", "x"}, {"empty"}, {"odd/", "", 07755}, {.name = "link", .link = "f"}});
}

TEST(Builtins, Directories) {
  // The scratch directory's path is not known beforehand, so this cuts the answer to its last two
  // parts.
  const std::string where = "; pwd | sed 's,.*/\\(.*/\\),\\1,'";
  // The current directory is searched only where CDPATH has an empty entry, so CDPATH=b cannot
  // find a. After the rename pwd must ask again and not repeat its earlier answer. Five names of
  // 250 characters with their slashes add 1255 to the path.
  expect_scripts(
      {
          {"CDPATH=no:a; cd b" + where, "a/b\n"},
          {"CDPATH=:a; chdir b; cd ./c" + where, "b/c\n"},
          {"HOME=a/b; cd" + where, "a/b\n"},
          {"cd a/b; pwd >/dev/null; mv ../b ../new" + where, "a/new\n"},
          fatal("CDPATH=b; cd a", "a: Does not exist", "cd"),
          fatal("chdir f", "f: Not a directory", "cd"),
          fatal("cd ''", "Null directory", "cd"),
          fatal("unset HOME; cd", "No home directory", "cd"),
          fatal("cd b/c; rmdir ../c; pwd", "Cannot determine current directory", "pwd"),
          fatal("d=" + repeated("d", 250) + "; for i in 1 2 3 4 5; do mkdir $d; cd $d; done; pwd",
                "Pwd too long", "pwd"),
      },
      {{"a/b/"}, {"b/c/"}, {"f"}});
}

TEST(Builtins, LimitsMaskAndTimes) {
  const std::string bad = error("Bad ulimit", "ulimit");
  // 8388607 is the highest file limit accepted, and one more is refused. Of the six commands in
  // the bad row, "ulimit 5" succeeds; it sets both limits, which is why a soft limit of 6 then
  // fails. 4294967297 must not wrap to 1.
  expect_scripts({
      {"umask 2; umask; umask 177; umask; times", "0002\n0177\n0m0s 0m0s\n"},
      {"ulimit 8388607; ulimit; ulimit -Sf 100; ulimit -HS", "8388607\n100:8388607\n"},
      {"ulimit -t 9; ulimit -n 20; ulimit -nt", "time(seconds) 9\nnofiles(descriptors) 20\n"},
      {"ulimit -a | sed 's/ .*//' | tr '\\012' ' '",
       "time(seconds) file(blocks) data(kbytes) stack(kbytes) coredump(blocks) "
       "nofiles(descriptors) memory(kbytes) "},
      {"ulimit 8388608; ulimit -t 10x; ulimit -t ''; ulimit 4294967297; ulimit 5; ulimit -S 6", "",
       repeated(bad, 5), 1},
      {"ulimit -Z; ulimit -f -n 5", "",
       repeated(usage("ulimit", "ulimit [ -HSacdfnstv ] [ limit ]"), 2), 1},
  });
}

TEST(Builtins, SignalsAndJobsWithoutATerminal) {
  // Were 4294967297 cut to 32 bits, kill would reach process 1 and report no error. A bad operand
  // does not keep kill from trying the next ones.
  expect_scripts({
      {"kill -l | sed -n '1p;7p;16p;$p'", "HUP\nEMT\nUSR1\nXFSZ\n"},
      {"kill -9; echo $?", "1\n", usage("kill", "kill [ [ -sig ] id ... | -l ]")},
      {"kill -X 1; kill -0 12x 4294967297 -99999999", "",
       error("Bad signal", "kill") + error("Invalid ID", "kill") +
           error("No such process", "kill") + error("No such process group", "kill"),
       1},
      {"suspend", "", error("Cannot stop login shell", "suspend"), 1},
      {"stop; echo no", "", usage("stop", "stop id ..."), 1},
      fatal("suspend x", "Bad option(s)", "suspend"),
      fatal("kill %1", "No such job", "kill"),
      fatal("jobs", "No job control", "jobs"),
      fatal("bg", "No job control", "bg"),
  });
}

}  // namespace
}  // namespace velmora::test
