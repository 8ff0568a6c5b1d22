/*
 * Checks how the shell runs commands: statuses, loops, functions, redirections, here documents,
 * command lookup, traps and background jobs. Most tests are tables for expect_scripts. Those about
 * signals or leftover files drive a live Process, where the order matters: wait until the shell
 * has reached a known state, act on it, then look at its output and status. Races within a script
 * are settled by polling for a file or a process.
 */
#include <sys/stat.h>

#include <csignal>

#include "tests/sh/scripts.h"

namespace velmora::test {
namespace {

// An if or while that runs no body gives 0, whatever came before. Counts above the nesting depth
// are cut down, so "break 5" and "continue 5" both leave the outer loop with i at 1, while 0 is an
// error. A redirected brace group and the last part of a pipeline run in a child, so x stays 1.
// Assignments on one line are made from right to left, as the trace shows.
TEST(Execution, StatusesAndLoops) {
  expect_scripts({
      {"(exit 3) | (exit 4); echo $?; (exit 5); if [ ]; then :; fi; echo $?", "4\n0\n"},
      {"(exit 3); while [ ]; do :; done; echo $?", "0\n"},
      {"x=; until [ \"$x\" = aa ]; do x=a$x; (exit 2); done; echo $? $x", "2 aa\n"},
      {"for i in 1 2; do for j in a b; do echo $i$j; continue 2; done; done", "1a\n2a\n"},
      {"for i in 1 2; do while :; do break 5; done; echo no; done; echo $i", "1\n"},
      {"for i in 1 2; do while :; do continue 5; done; done; echo $i; break x", "1\n"},
      {"while break; do echo no; done; echo yes", "yes\n"},
      {"x=1; (x=2); { x=3; } >f; echo | x=4; echo $x", "1\n"},
      {"eval 'x=1;' echo '$x'; echo 'echo in $1; x=2' >f; set a; . ./f; echo $x", "1\nin a\n2\n"},
      {"(exit 7); exit", "", "", 7},
      {"unset ''; export ''", "", error(": is not an identifier"), 1},
      {"set -x; a=1 b=2; echo 'a  b' c; set -; :", "a  b c\n",
       "b=2 a=1\n+ echo a  b c \n+ set - \n"},
      fatal("for i in 1; do break 0; done", "Bad number"),
      fatal("while :; do continue 0; done", "Bad number"),
      fatal("exit x", "Bad number"),
      fatal(". nowhere", "nowhere: Not found"),
  });
}

// A function has its own parameters, and the caller's come back afterwards. A for loop keeps the
// words it started with even if set replaces them. A function may redefine or unset itself while
// it runs, so its body has to live until the call ends. The forty calls of g check that an inner
// function outlives the text that defined it.
TEST(Execution, Functions) {
  expect_scripts({
      {"f() { set x y; shift; echo $0 $*; }; set a b; for i do f; echo $i $#; done",
       "sh y\na 2\nsh y\nb 2\n"},
      {"set a b; for i do set c; echo $i; done; echo $*", "a\nb\nc\n"},
      {"f() { for i in 1 2; do return 3; done; echo no; }; f; echo $?", "3\n"},
      {"f() { while return 3; do :; done; }; f; echo $?", "3\n"},
      {"f() { f() { echo new; }; echo old; }; f; f", "old\nnew\n"},
      {"f() { unset f; x=`echo still`; echo $x; }; f; type f", "still\nf not found\n"},
      {"g() { f() { echo f; }; }\n" + repeated("g\n", 40) + "unset g\nf", "f\n"},
      {"echo() { :; }; echo a; unset echo; echo b", "b\n"},
      fatal("return", "Cannot return when not in function", "return"),
      fatal("a.b() { :; }", "a.b: is not an identifier"),
  });
}

// A failure inside a function does not end the shell when the call is a condition of if, while or
// ||, and $- still shows e afterwards. A failed command substitution in an assignment counts even
// if a command follows it. A false [ does not end the shell.
TEST(Execution, ExitOnFailure) {
  expect_scripts({
      {"set -e\n(exit 3)\necho no", "", "", 3},
      {"set -e; (exit 3); echo no", "", "", 3},
      {"set -e\nx=`exit 3`\necho no", "", "", 3},
      {"set -e\nx=`exit 3` cat </dev/null\necho no", "", "", 3},
      {"set -e\nnosuch\necho no", "", error("nosuch: Not found"), 1},
      {"set -e\nf() { (exit 1); cat /dev/null `exit 1`; (exit 1); }\n"
       "if f; then :; fi; f || :; while f; do :; done; echo $-",
       "se\n"},
      {"set -e\n[ a = b ]\nset +e\n(exit 1)\necho on", "on\n"},
  });
}

// A redirection to an empty word does nothing, so a is printed. One written ahead of the command
// is applied last, so b lands in f and not in g. <> does not truncate: X and its newline replace
// the first two bytes of in. The listing of /proc/self/fd shows that descriptors saved by the
// shell do not reach a child.
TEST(Redirection, FilesAndDescriptors) {
  expect_scripts(
      {
          {"echo a >f; echo b >>f; cat <f; >f; cat f", "a\nb\n"},
          {"exec 3>>f 4>>f; echo a >&3; echo b >&4; echo c >&3; cat f", "a\nb\nc\n"},
          {"echo a >$empty; >f echo b >g; cat f", "a\nb\n"},
          {"echo a >f 2>&1 1>&2; cat f; echo b 0>g >&0; cat g", "a\nb\n"},
          {"exec 3<in; read a <&3; read b <&3; echo $b $a; echo X 1<>in; cat in", "2 1\nX\n2\n"},
          {.text = "f() { read a; }; f <in; read b; echo $a $b", .out = "1 own\n", .in = "own\n"},
          {": 5>f; echo a >&5", "", error("5: Bad file number"), 1},
          {"echo a >/dev/full; echo $?", "1\n",
           error("Write error: No space left on device", "echo")},
          {"echo 'echo /proc/self/fd/*' >s; f() { sh -c '. ./s'; }; f 2>f",
           "/proc/self/fd/0 /proc/self/fd/1 /proc/self/fd/2 /proc/self/fd/3\n"},
          fatal(": >&12", "12: Bad file number"),
          fatal(": >&x", "Bad number"),
          fatal(": <no", "no: Cannot open"),
          fatal(": <>no", "no: Cannot open"),
          fatal(": >no/f", "no/f: Cannot create"),
      },
      {{"in", "1\n2\n"}});
}

// <<- strips the leading tabs from the text and from the closing word, and keeps those inside a
// line. A last line without a newline is dropped. The 7000 lines are about 119,000 bytes, too many
// to pass through a pipe's default buffer at once. If the temporary name is already taken, that
// file must keep its contents.
TEST(Redirection, HereDocuments) {
  expect_scripts({
      {"x=1; cat <<E\n$x \\$x \\a \"\\\"' `echo b` c\\\nd\nE", "1 $x \\a \"\\\"' b cd\n"},
      {"cat <<\\E; cat <<'F'\n$x\\\nE\n`a`\nF\n", "$x\\\n`a`\n"},
      {"cat 3<<-E <&3\n\t\ta\tb\n\tE\necho c", "a\tb\nc\n"},
      {"cat <<E\na\ncut off", "a\n"},
      {": <<E; echo a 3<<F >&3\n`echo b >&3`\nE\nF", "",
       error("3: Bad file number") + error("Write error: Bad file descriptor", "echo"), 1},
      {"f() { cat <<E\n$1\nE\n}\nf a; f b | cat", "a\nb\n"},
      {"f() { cat <<E\nlate\nE\n}\n"
       "{ until [ -f go ]; do :; done; f; } | sh -c '>go; cat' & wait",
       "late\n"},
      {"cat <<E | wc -l | tr -d ' '\n" + repeated("$0$0$0$0$0$0$0$0\n", 7000) + "E\n", "7000\n"},
      {"echo old >/tmp/sh$$0\ncat /tmp/sh$$0 - <<E\nnew\nE\nrm /tmp/sh$$0", "old\nnew\n"},
      {"find /tmp/sh$$0 -perm 600 -print <<E | wc -l | tr -d ' '\nE\n", "1\n"},
  });
}

TEST(Redirection, HereDocumentsOutliveTheShellOnlyForItsChildren) {
  const Scratch scratch;
  const std::string late = "while [ ! -f go ]; do :; done";
  // The background group holds one document from a function and one of its own. It waits for the
  // file go, so that the shell can exit first.
  Process shell({.argv = {"sh", "-c",
                          "f() { cat <<E\nfunction\nE\n}\n{ " + late +
                              "; f; cat <<E; } &\ncommand\nE\ntrap 'echo $$' 0"}});
  const std::string prefix = "/tmp/sh" + std::to_string(shell.pid());
  // The newline ends the process number that the exit trap prints, so the main shell is finishing
  // by now.
  shell.expect("\n");
  // The first two files must vanish while the child still waits, which shows that its documents do
  // not depend on them.
  shell.wait_until([&] { return !exists(prefix + "0") && !exists(prefix + "1"); });
  make_file({"go"});
  EXPECT_EQ(shell.expect("command\n"), "function\ncommand\n");
  shell.wait_until([&] { return !exists(prefix + "2") && !exists(prefix + "3"); });
}

// Each odd entry sets a trap for the search: plain lacks execute permission, a/dir is a directory
// that hides a program in b, and only exists as a directory alone.
const std::vector<File> kPrograms = {{"a/cmd", "echo a", 0755},  {"b/cmd", "echo b", 0755},
                                     {"a/plain", "", 0644},      {"a/dir/"},
                                     {"b/dir", "echo b", 0755},  {"b/only/"},
                                     {"here", "echo here", 0755}};

// A directory or a file without permission does not stop the search, but it decides the message if
// nothing better turns up. The cost is the place in PATH, so b is 2 after /no. cmd is hashed at
// the first type, before it has run, and the two hits are its runs. A program found through "."
// must be looked up again after cd, hence b, a, b.
TEST(Lookup, SearchesAndRemembers) {
  expect_scripts(
      {
          {"PATH=a:b; cmd; dir; PATH=b cmd; cmd", "a\nb\nb\na\n"},
          {"PATH=/no:; here; PATH=a:; here", "here\n", error("here: Not found"), 1},
          {"PATH=/no:b\ntype cmd; eval cmd; cmd; type cmd cd no; hash; hash -rx; hash",
           "cmd is hashed (b/cmd)\nb\nb\ncmd is hashed (b/cmd)\ncd is a shell builtin\n"
           "no not found\nhits\tcost\tcommand\n2*\t2\tb/cmd\nhits\tcost\tcommand\n"},
          {"PATH=b; type cmd; hash cmd; hash", "cmd is b/cmd\nhits\tcost\tcommand\n0*\t1\tb/cmd\n"},
          {"PATH=.:`pwd`/b; cmd; cd a; cmd; cd ..; cmd", "b\na\nb\n"},
          {"PATH=a:b; plain; only; \1\200; a/plain; a/no", "",
           error("plain: Execute permission denied") + error("only: Cannot execute") +
               error("^A\\200: Not found") + error("a/plain: Cannot execute") +
               error("a/no: Not found"),
           1},
          fatal("hash no", "no: Not found", "hash"),
          fatal("hash -x", "Bad option(s)", "hash"),
          fatal("exec no", "no: Not found"),
          {"trap 'echo no' 0; exec ./here; echo no", "here\n"},
          fatal("PATH=.; login", "login: Not found"),
      },
      kPrograms);
}

// A text file runs with options cleared and without unexported variables; y arrives as 2 and may
// be changed, although it was readonly. Functions and their here documents do carry over. Dropping
// one argument per exec takes 1000 rounds under a small stack limit, so nothing may pile up. Only
// the start of a file is checked for other characters: é is refused in other but accepted after 33
// plain bytes in late.
TEST(Lookup, TextFilesAreScriptsAndBinariesAreNot) {
  expect_scripts(
      {
          {"set -u; x=1 y=2; export y; readonly y; z=3 ./s a 'b c'; echo $?",
           "./s 2 b c [] . 2 3\n9\n5\n"},
          {"f() { exec ./late; }; f >out", ""},
          {"f() { cat <<E\ndoc\nE\n}\n./calls & wait; exec ./calls", "doc\ndoc\n"},
          // The shell waits for the last command of a pipeline only, so g is read once it is whole.
          {"f() { ./s a b; }; f 3>g >&3 | cat; until grep 9 g >/dev/null; do :; done; cat g",
           "./s 2 b [] .\n9\n"},
          {"ulimit -s 512; exec ./again " + repeated("x ", 1000), "end\n"},
          {"./elf", "", error("./elf: ELF executable"), 1},
          {"./tolk", "", error("./tolk: tolk2 executable"), 1},
          {"./coff", "", error("./coff: cross-compiler COFF executable"), 1},
          {"./other", "", error("./other: Non-ASCII shell script (may be cross-compiler object)"),
           1},
          {"./late", "é\n"},
          {"PATH=.; newgrp a", "newgrp a\n"},
      },
      {{"s", "echo $0 $# $2 [$-] .$x $y $z; y=9; echo $y; exit 5", 0755},
       {"calls", "f", 0755},
       {"again", "[ $# = 0 ] && echo end && exit; shift; exec $0 $*", 0755},
       {"elf", {"\177ELF\0", 5}, 0755},
       {"tolk", {"\x01\x63\0", 3}, 0755},
       {"coff", {"\x01\x42\0", 3}, 0755},
       {"other", "echo é", 0755},
       {"late", repeated("#", 32) + "\necho é", 0755},
       {"newgrp", "echo $0 $*", 0755}});
}

// The status of a trap's action does not replace the shell's, unless the action calls exit. A
// subshell does not run its parent's exit trap. A signal ignored when a shell starts cannot be
// trapped there, while the shell that chose to ignore it may change its mind. USR1 is number 16
// here, so a child killed by it gives 128 + 16 = 144.
TEST(Traps, RunBetweenCommands) {
  expect_scripts({
      {"trap 'echo bye' 0 INT; trap '' 3; trap; trap 2 EXIT; trap",
       "0: echo bye\n2: echo bye\n3: \n3: \n"},
      {"trap 'echo $?; :' 0; exit 3", "3\n", "", 3},
      {"trap 'echo once; exit 4' 0; (echo child)", "child\nonce\n", "", 4},
      {"(trap 'echo inner' 0; cat /dev/null)", "inner\n"},
      {"trap 'echo usr1; [ ]' 16; kill -USR1 $$; echo $?", "usr1\n0\n"},
      {"trap 'trap 1; echo gone' 1; kill -1 $$; trap", "gone\n"},
      {"trap '' 2; sh -c 'trap \"echo no\" 2; kill -2 $$; echo ignored'", "ignored\n"},
      {"trap '' 2; trap 2; trap 'echo again' 2; kill -2 $$", "again\n"},
      {"trap '' CLD; (exit 3); echo $?", "3\n"},
      {"trap : 11 32 1; echo $?; trap", "1\n1: :\n", repeated(error("Bad trap", "trap"), 2)},
      {"trap 'echo bye' 0; kill -HUP $$; echo no", "bye\n", "", killed_by(SIGHUP)},
      {"trap 'echo bye' 0; kill -INT $$; echo no", "bye\n", "", 208},
      {"kill -SEGV $$", "", "", killed_by(SIGSEGV)},
      {"sh -c 'kill -USR1 $$'; echo $?", "144\n", "User Signal 1\n"},
      {"echo 'kill -INT $$' >s; chmod +x s; ./s; echo $?", "130\n"},
      {"while :; do echo y; done | read x; echo ended", "ended\n"},
  });
}

TEST(Traps, AFatalSignalEndsAShellThatIsBlocked) {
  const Scratch scratch;
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  // Each entry blocks in a different place: the builtin read, a foreground command, a command
  // substitution, wait, and opening a fifo that has no writer, for a redirection and for a script.
  for (const std::string blocked :
       {"read x", "cat", "x=`cat`", "exec 3<&0; cat <&3 & wait", ": <fifo", ". ./fifo"}) {
    Process shell({.argv = {"sh", "-c", "trap 'echo bye' 0; echo ready; " + blocked}});
    shell.expect("ready\n");
    // Without this the signal could arrive before the shell blocks, and the case would prove
    // nothing.
    shell.wait_until([&] { return shell.asleep(); });
    shell.signal(SIGHUP);
    shell.expect("bye\n");
    // After running its exit trap the shell must still die of the signal, so that its parent can
    // see why it ended.
    EXPECT_EQ(shell.finish().status, killed_by(SIGHUP)) << blocked;
  }
}

TEST(Traps, ReadGoesOnAfterATrap) {
  // The input begins with an a and no newline, so read already holds half a line when the signal
  // comes.
  Process shell(
      {.argv = {"sh", "-c", "trap 'echo trap' 1; echo ready; read x; echo $x"}, .in = "a"});
  shell.expect("ready\n");
  shell.wait_until([&] { return shell.asleep(); });
  shell.signal(SIGHUP);
  shell.expect("trap\n");
  // Completes the line. The a read before the trap must be kept, which gives ab.
  shell.send("b\n");
  EXPECT_EQ(shell.finish().out, "ready\ntrap\nab\n");
}

// The status of a finished job is kept until wait asks for it, even if the process is long gone. A
// background command does not get the shell's input, so the later cat still finds "mine". It also
// ignores signal 2, hence "deaf". Signal 15 gives 128 + 15 = 143.
TEST(Background, WaitsAndStatuses) {
  expect_scripts({
      {"(exit 3) & wait $!; echo $?; wait 1; echo $?", "3\n0\n"},
      {"(exit 3) & p=$!; while kill -0 $p 2>/dev/null; do :; done; wait $p; echo $?", "3\n"},
      {"echo a >f & echo b >g & wait; cat f g", "a\nb\n"},
      {.text = "read x </dev/null; cat & wait; cat", .out = "mine\n", .in = "mine\n"},
      {"sh -c 'kill -2 $$; echo deaf' & wait", "deaf\n"},
      {"exec 2>f; sleep 100 & kill $!; wait $!; echo $?; sed s/$!/PID/ f", "143\nPID Terminated\n"},
      {"exec 2>f; set -I; cat /dev/null; set +I; grep -c '^\\[0\\.[0-9]\\{3\\}[ 0-9]*]$' f", "1\n"},
  });
}

}  // namespace
}  // namespace velmora::test
