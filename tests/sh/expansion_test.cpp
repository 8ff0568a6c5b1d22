/*
 * Runs tables of short scripts through `sh -c` and compares their output, messages and exit
 * status, to pin down how words become arguments and how variables are set and passed on. Rows
 * that depend on where an argument begins and ends start with kArgs, whose function puts angle
 * brackets around each one. Rows made by fatal also show that the script stops at the error, since
 * the echo added to them must stay silent. The file name rows share one set of files, given beside
 * the table.
 */
#include <unistd.h>

#include "tests/sh/scripts.h"

namespace velmora::test {
namespace {

// A bare parameter takes one digit, so $10 is $1 followed by a 0, which gives a0. An empty value
// in quotes is still an argument, and without quotes it is none. An assigning default lasts:
// ${x=5} sets x, so ${y:=$x$x} later gives 55.
TEST(Expansion, Parameters) {
  expect_scripts({
      {"set a b c d e f g h i j; echo $# $10 ${9} $ a$ $0 $-", "10 a0 i $ a$ sh s\n"},
      {kArgs + R"(x=; args "a${x}b" "$x" $x "$unset" $unset)", "<ab><><>\n"},
      {"x=; echo ${x:-a} ${x-b} ${y-c} ${x+d} ${x:+e} ${y+f}", "a c d\n"},
      {"echo ${x=5} $x ${x=6} ${y:=$x$x} $y", "5 5 5 55 55\n"},
      {kArgs + R"(args ${x-"a }b"} "${x-c d}" ${x+"}"`echo no >&2`${y-}}z)", "<a }b><c d><z>\n"},
      {R"(set -B a ''; : ${x="$@"}; echo "$x." "${y-a\}b}" "${x-a\}b}")", "a . a\\}b a \n"},
      {R"(x='$y `z` \a'; y=$x; set -B; echo $y "$y")", "$y `z` \\a $y `z` \\a\n"},
      {": & case $! in [0-9]*) [ `echo $$` = $$ ] && echo same; esac", "same\n"},
      {R"(set -u; : "$@" ${x-} >"$@"; echo $x)", "", error("x: Parameter not set"), 1},
      fatal("echo ${x?}", "x: Parameter null or not set"),
      fatal("x=; echo ${x:?'my own'}", "x: my own"),
      fatal("echo ${1=5}", "Bad substitution"),
      fatal("echo ${x%y}", "Bad substitution"),
      fatal("echo ${x-a", "Bad substitution"),
      fatal("f() { :; }; echo $f", "Bad substitution"),
  });
}

// Separators next to each other make no empty fields: with IFS=: the value :a::b: gives just a and
// b. "$@" without parameters vanishes, but "$@"'' leaves one empty argument. The é rows need whole
// characters, because in UTF-8 é and è begin with the same byte, and splitting by bytes would tear
// è apart.
TEST(Expansion, Fields) {
  expect_scripts({
      {kArgs + R"(set a 'b c' ''; args "$@"; args "$*"; args $*; args x"$@"y)",
       "<a><b c><>\n<a b c >\n<a><b><c>\n<xa><b c><y>\n"},
      {kArgs + R"(args "$@"; args "$*"; args "$@""$@" ${1+"$@"}; args "$@"'')", "\n<>\n\n<>\n"},
      {kArgs + R"(IFS=:; x=:a::b:; args $x c:d "e:f" g\:h)", "<a><b><c><d><e:f><g:h>\n"},
      {kArgs + R"(set a b; IFS=:; args "$@"; x="$@"; args "$x")", "<a><b>\n<a b>\n"},
      {.text = kArgs + "IFS=é; x=aébèc; args $x \"$x\" 'é'",
       .out = "<a><bèc><aébèc><é>\n",
       .env = {"LC_CTYPE=C.UTF-8"}},
      {.text = "case é in ?) echo one;; ?*) echo more; esac; LANG=C.UTF-8\n"
               "case é in ?) echo one;; ?*) echo more; esac",
       .out = "more\none\n"},
  });
}

// Newlines at the end of the output are dropped and inner ones stay. The status of a substitution
// remains after a bare assignment, while `:` replaces it with its own 0. In the last row x holds
// 1000002 characters, so two of them and the newline of echo make 2000005.
TEST(Expansion, CommandSubstitution) {
  expect_scripts({
      {kArgs + R"(args a`echo 'b c\n\n'`d "`echo 'e\nf\n'`" "``")", "<ab><cd><e\nf><>\n"},
      {R"(x=1; echo `echo \`echo \$x\`` "`echo \"a  b\"`")", "1 a  b\n"},
      {R"(echo `echo 'a\\0b'`)", "ab\n"},
      {"x=`exit 3`; echo $?; : `exit 3`; echo $?; set a `exit 4`; echo $?", "3\n0\n4\n"},
      {"x=1; : `x=2`; echo $x", "1\n"},
      {"echo `cat <<E\ninside\nE\n`", "inside\n"},
      {.text = "x=a`cat`b; y=\"$x$x\"; echo \"$y\" | wc -c | tr -d ' '",
       .out = "2000005\n",
       .in = repeated("x", 1000000)},
  });
}

// Names sort by byte, so B.c comes before a.c, and a leading dot has to be written out. A pattern
// that matches nothing stays as it is, and the target of a redirection is not expanded, so `>*.c`
// makes a file of that very name.
TEST(Expansion, FileNames) {
  expect_scripts(
      {
          {"echo *", "B.c a.c b\\s d e*\n"},
          {"echo .* '.h'*", ". .. .h .h\n"},
          {"echo */*.c */x.c ./d//?.c \"d/\"[!x].c", "d/x.c d/y.c d/x.c ./d//x.c ./d//y.c d/y.c\n"},
          {"echo z* a[ \\* '*' \"\"a*", "z* a[ * * a.c\n"},
          {"x='*.c'; echo $x \"$x\"; set -f; echo $x", "B.c a.c *.c\n*.c\n"},
          {"echo */z /de[v]/nul?", "e*/z /dev/null\n"},
          {"echo a >*.c; cat '*.c'", "a\n"},
          {R"(case a in "*") echo star;; *) echo other; esac; case '*' in "*") echo star; esac)",
           "other\nstar\n"},
          {R"(case "" in "") echo empty; esac; case '[' in [) echo same; esac)", "empty\nsame\n"},
      },
      {{"a.c"}, {"B.c"}, {".h"}, {"b\\s"}, {"d/x.c"}, {"d/y.c"}, {"e*/z"}});
}

// Assignments on one line are carried out from right to left: a=1 a=2 leaves 1, and c=$b sees b
// before it is set. Functions and variables share their names, so f=1 replaces the function f.
TEST(Variables, AssignmentAndEnvironment) {
  // The single quotes leave ${X-unset} to the inner shell, so this shows what was exported and not
  // what the outer shell holds.
  const std::string show = "sh -c 'echo ${X-unset}'";
  expect_scripts({
      {"a=1 a=2; b=1 c=$b; echo $a $b.$c", "1 1.\n"},
      {"X=1 " + show + "; echo ${X-unset}; X=2 :; echo $X; " + show, "1\nunset\n2\nunset\n"},
      {.text = show + "; X=new; " + show + "; export X; " + show + "; unset X; " + show,
       .out = "old\nold\nnew\nunset\n",
       .env = {"X=old"}},
      {"set -a; X=1; " + show, "1\n"},
      {"set -k\n" + show + " X=1", "1\n"},
      {"export b a; readonly c; export; readonly", "export a\nexport b\nreadonly c\n"},
      {.text = "TIMEOUT=5 b=1 B=2; f() { :; }; set; A=1 set",
       .out = "B=2\nIFS= \t\n\nMAILCHECK=600\nOPTIND=1\nTIMEOUT=5\nb=1\nf(){\n:\n}\n",
       .env = {"PATH", "HOME", "TZ", "not-a-name=1"}},
      {"f() { :; }; f=1; echo $f; type f; unset 9a HOME", "1\nf not found\n"},
      {"TIMEOUT=546; echo $TIMEOUT; TIMEOUT=547; echo $TIMEOUT",
       getuid() == 0 ? "546\n0\n" : "546\n30\n", "bad timeout value\n"},
      fatal("readonly x; x=1", "x: is read only"),
      fatal("readonly x; unset x", "x: is read only"),
      fatal("readonly f; f() { :; }", "f: is read only"),
      fatal("unset IFS", "IFS: Cannot unset"),
      fatal("export a=b", "a=b: is not an identifier"),
      fatal("f() { :; }; export f", "Cannot export functions", "export"),
      fatal("MAILCHECK=x", "Bad number"),
  });
}

}  // namespace
}  // namespace velmora::test
