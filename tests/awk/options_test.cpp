/*
 * Checks awk's command line: where the program text comes from, how -F and -v set variables, the
 * label on messages, the -d trace, and the answer to a floating point signal. Most cases are
 * tables for expect_cases. The trace tests search standard output instead, and the signal test
 * drives a live Process.
 */
#include <csignal>
#include <regex>

#include "tests/awk/programs.h"

namespace velmora::test {
namespace {

// Text attached to -f is not used; the next argument names the file. The files are joined with
// nothing between them, so head and tail make "{ print NF, $2 }", which prints "2 y" for the data.
// With -f, "-" is an ordinary file name and not standard input.
TEST(AwkOptions, FindsTheProgram) {
  expect_cases(
      {
          {.argv = {"awk"},
           .err = error("Incorrect usage") +
                  "QV:awk: TO FIX: Usage: awk [-f programfile | 'program'] [-Ffieldsep] "
                  "[-v var=value] [files]\n",
           .status = 1},
          {.argv = {"awk", "--"}, .err = error("No program given"), .status = 2},
          {.argv = {"awk", "-v"}, .err = error("No program given"), .status = 2},
          {.argv = {"awk", "-f"}, .err = error("No program filename"), .status = 2},
          {.argv = {"awk", ""}, .in = "unread\n"},
          {.name = "files are one text",
           .argv = {"awk", "-fignored", "head", "-f", "tail", "data"},
           .out = "2 y\n"},
          {.argv = {"awk", "-f", "-"},
           .err = error("Cannot open -: No such file or directory") + kLineOne +
                  info("Context is\n\t >>>  <<< "),
           .status = 2},
          {.argv = {"awk", "-f", "."},
           .err = error("Read error in .: Is a directory"),
           .status = 2},
          {.name = "a NUL ends the text", .argv = {"awk", "-f", "nul"}, .out = "1\n"},
          {.argv = {"awk", "-x", "--", "BEGIN { print ARGC, ARGV[0], ARGV[1] }", "-y"},
           .out = "2 awk -y\n",
           .err = warning("Unknown option -x ignored")},
      },
      {{"head", "{ print N"},
       {"tail", "F, $2 }"},
       {"data", "x y\n"},
       {"nul", std::string("BEGIN { print 1 }") + '\0' + "}}"}});
}

// A -F on the command line wins over -v FS=:, and an empty -F after it neither clears the
// separator nor warns. In the run with -vx=1 and x==2, x stays unset: it prints as nothing and
// counts as less than 9.
TEST(AwkOptions, SetsVariables) {
  const std::string fs = "BEGIN { print FS }";
  // The comparisons tell numbers from text. As text "10" sorts before "9", so the results 0 and 1
  // for x=10 and N=10 show that both compare as numbers.
  const std::string x = R"(BEGIN { print x, (x < 9), ENVIRON["A"], (ENVIRON["N"] > 9) })";
  expect_cases({
      {.argv = {"awk", "-Ft", fs}, .out = "\t\n"},
      {.argv = {"awk", "-F", "\\t+", fs}, .out = "\t+\n"},
      {.argv = {"awk", "-F,", "-v", "FS=:", "-F", "", fs}, .out = ",\n"},
      {.argv = {"awk", "-F", "", fs}, .out = " \n", .err = warning("Field separator FS is empty")},
      {.argv = {"awk", "-v", "x=10", x}, .env = {"A=B=C", "N=10"}, .out = "10 0 B=C 1\n"},
      {.argv = {"awk", "-vx=1", "-v", "x==2", x}, .out = " 1  0\n"},
      {.argv = {"awk", "-v", R"(x=\101\q\9\)", "BEGIN { print x }"}, .out = "Aq\t\\\n"},
      {.name = "a name of digits leaves the numbers alone",
       .argv = {"awk", "-v", "0=5", "-v", "1e2=7", "-v", "e2=8", "BEGIN { print 0, 1e2 + 1, e2 }"},
       .out = "0 101 8\n"},
      {.argv = {"awk", "-v", "x=a\n\nb", "BEGIN { print length(x) }"},
       .out = "4\n",
       .err = warning("Newline in string a\n\nb ...")},
      {.argv = {"awk", "-v", "x=" + repeated("y", 400), "BEGIN { print 1 }"},
       .err = error("String yyyyyyyyyy ... too long at source line 1"),
       .status = 2},
      {.argv = {"awk", "-v", "SYMTAB=1", ""},
       .err = error("Cannot assign to SYMTAB; it's an array name."),
       .status = 2},
  });
}

TEST(AwkOptions, TakesItsLabelFromItsName) {
  // The label is the last part of the path, cut to 20 characters.
  const Outcome outcome = run({.argv = {"awk", "-f"}, .argv0 = "/x/" + repeated("n", 30)});
  EXPECT_EQ(outcome.err, "QV:" + repeated("n", 20) + ": ERROR: No program filename\n");
}

TEST(AwkOptions, Traces) {
  // Split at the colon, a:bc has bc as $2. The function returns c, which becomes $1, and the
  // record is rebuilt as "c bc".
  const std::string program = "function f(a) { return substr(a, 2) } /[a-c]/ { $1 = f($2); print }";
  const Outcome outcome = run({.argv = {"awk", "-d2", "-F:+", program}, .in = "a:bc\n"});
  EXPECT_TRUE(outcome.out.starts_with(info("awk version Oct 11, 1989") + "program = |" + program +
                                      "|\nargc=1, argv[0]=awk\n"));
  // These lines need only occur somewhere in the trace; their order is not checked.
  for (const char* line :
       {"lex FUNC [function]\n", "lex token 59 [}]\nlex token 125 [}]\n", "lex FIELD [$1]\n",
        "defining func f (1 args)\n", "cclenter: in = |a-c|, out = |abc|\n", "errorflag=0\n",
        "readrec saw <a:bc>, returns 1\n", "match :bc (1 chars\nrefldbld: i=2\nno match bc\n",
        "QV:awk: INFO: field 2: |bc|\n", "calling f, 1 args (1 in defn), fp=0\n",
        "substr: m=2, n=1, s=bc\n", "setting field 1 to c\n", "recbld = |c bc|\n",
        "## gtemp retval "}) {
    EXPECT_NE(outcome.out.find(line), std::string::npos) << line;
  }
  const Scratch scratch;
  // Under -d a fatal error ends in SIGABRT, not in the usual status 2.
  EXPECT_EQ(run({.argv = {"awk", "-d", "BEGIN { 1 / 0 }"}}).status, killed_by(SIGABRT));
}

TEST(AwkOptions, TracesEachAssignmentOnce) {
  const std::string out =
      run({.argv = {"awk", "-d", R"({ x = $0 "b"; a[1, 2] = sprintf("c"); sub(/a/, ""); i++ })"},
           .in = "a\n"})
          .out;
  // The match takes the newline before a line but not the one after it, so that neighbouring lines
  // can both match. The group leaves out the number, which is not compared.
  const std::regex assignment(R"(\nset[sf]val \d+: (.*), t=)");
  std::string assignments;
  for (std::sregex_iterator found(out.begin(), out.end(), assignment), end; found != end; ++found) {
    assignments += found->str(1) + ';';
  }
  // An octal escape takes at most three digits, so this is byte 034 followed by a 2: the subscript
  // made from a[1, 2].
  EXPECT_EQ(assignments, "NR = 1;FNR = 1;x = \"ab\";1\0342 = \"c\";$0 = \"\"; = 0;i = 1;");
}

TEST(AwkOptions, FloatingPointExceptionIsFatal) {
  // The signal arrives during a read in BEGIN, during a read inside a function, and in a busy
  // loop.
  for (const char* program :
       {R"(BEGIN { print "up"; getline })", R"(function f() { print "up"; getline } BEGIN { f() })",
        R"(BEGIN { print "up"; getline < "/dev/null"; for (;;) ; })"}) {
    Process awk({.argv = {"awk", program}});
    // Once "up" is seen the program is surely running; a signal sent sooner could strike during
    // start-up.
    awk.expect("up\n");
    awk.signal(SIGFPE);
    const Outcome outcome = awk.wait();
    EXPECT_EQ(outcome.err, error("Floating point exception") + kLineOne);
    EXPECT_EQ(outcome.status, 2);
  }
}

}  // namespace
}  // namespace velmora::test
