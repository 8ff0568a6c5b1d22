/*
 * Checks how the shell reads its language: where words end, what quotes keep, how commands nest,
 * and how errors name the token and the line. Functions are printed back from the parsed tree,
 * which shows how the parser understood them. The last test feeds very long and very deep input,
 * where length must not matter and depth must end in an ordinary error.
 */
#include "tests/sh/scripts.h"

namespace velmora::test {
namespace {

Script unexpected(const std::string& script, const std::string& token, int line = 1) {
  const std::string where = "sh: Syntax error at line " + std::to_string(line);
  return {script, "", error(where + ": `" + token + "' unexpected"), 2};
}

// A single digit right before the sign names a descriptor. So 22>f and b2>>f write the words 22
// and b2 to the file, while 1>>f adds no word. Reserved words count only where a command may
// begin, and a quoted \if is an ordinary name. The ~ stays as it is until set -T, and backquotes
// in HOME are not run when it is inserted.
TEST(Syntax, WordsQuotesAndComments) {
  expect_scripts({
      {kArgs + R"(args a\ b 'c  d' "e  f" '' "" a''b)", "<a b><c  d><e  f><><><ab>\n"},
      {"echo a\\\nb \"c\\\nd\" 'e\\\nf'", "ab cd e\\\nf\n"},
      {R"(set -B; echo 'a\b' "a\b" "\$\"\\" a\b)", "a\\b a\\b $\"\\ ab\n"},
      {"echo a#b #c\necho d", "a#b\nd\n"},
      {"echo if then { }; \\if", "if then { }\n", error("if: Not found"), 1},
      {"echo 'open", "open\n"},
      {"echo a 22>f; echo b2>>f; echo c 1>>f; cat f", "a 22\nb2\nc\n"},
      {"echo a ^ tr a b", "b\n"},
      {.text = R"(echo ~ ~/a -x~ a~ "~"; set -T
                  x=~/b; echo ~ ~/a -x~ a~ "~" $x ~no-such-user)",
       .out = "~ ~/a -x~ a~ ~\n/h`x` /h`x`/a -x/h`x` a~ ~ /h`x`/b ~no-such-user\n",
       .env = {"HOME=/h`x`"}},
      {"set -T\ncase ~root/x in /*/x) echo home; esac", "home\n"},
  });
  // The explicit length carries the text past its NUL. The shell drops that byte and reads `echo
  // a`.
  expect_cases({{.name = "NUL bytes", .argv = {"sh"}, .in = {"ec\0ho a\n", 8}, .out = "a\n"}});
}

// A for without a list goes through the parameters, and braces may stand for do and done or for in
// and esac. && and || bind equally from left to right, so `: || echo c && echo d` skips c and
// still prints d.
TEST(Syntax, CompoundCommands) {
  expect_scripts({
      {"set a b; for i do echo $i; done; for i\ndo echo $i; done", "a\nb\na\nb\n"},
      {"f() { for i; do echo $i; done; }; f x y", "x\ny\n"},
      {"for i in x=1 do; { echo $i; }", "x=1\ndo\n"},
      {"case x { y) echo y;; w|x) echo x;; }", "x\n"},
      {"case x\nin\n x) ;;\n *) echo no\nesac", ""},
      {"if [ ]; then :; elif [ ]; then :; else echo e; fi >f; echo $?; cat f", "0\ne\n"},
      {"if :; then echo t; elif :; then :; fi >f; echo then; cat f", "then\nt\n"},
      {"f ()\n\n{ echo $1; }; f a", "a\n"},
      {"echo a |\n\ncat &&\necho b", "a\nb\n"},
      {"[ ] && echo a || echo b; : || echo c && echo d", "b\nd\n"},
  });
}

TEST(Syntax, Errors) {
  expect_scripts({
      unexpected(";", ";"),
      unexpected("a && ;", ";"),
      unexpected("| b", "|"),
      unexpected("a & ; b", ";"),
      unexpected("echo $(date)", "("),
      unexpected("case x in (a) ;; esac", "("),
      unexpected("for i in; do :; done", ";"),
      unexpected("for i;; do :; done", ";;"),
      unexpected("if :; then fi", "fi"),
      unexpected("a;;", ";;"),
      unexpected("echo >\n", "newline or ;"),
      unexpected("if :\nthen :\nfi\nfi\n", "fi", 4),
      unexpected("\n\n{ :", "end of file", 3),
      unexpected("(:) \1", "^A"),
  });
  // A script file is run as it is read, so the first line has its effect before the error is
  // found. Blank lines count towards the line number.
  expect_cases({{.name = "earlier lines are run",
                 .argv = {"sh", "x.sh"},
                 .files = {{"x.sh", "echo a\n\nfi # stray\necho b\n"}},
                 .out = "a\n",
                 .err = "QV:sh (x.sh): ERROR: x.sh: Syntax error at line 3: `fi' unexpected\n",
                 .status = 2}});
}

// The text is normalised: redirections show their descriptor, quotes turn into backslashes, and
// the patterns of a case come out in reverse order.
TEST(Syntax, FunctionsArePrintedBack) {
  expect_scripts({
      {"f() { a=1 b 'c' >x 2>&1 <y; c | d && (e) || g & }; type f",
       "f is a function\nf(){\na=1 b \\c 1>x 2>&1 0<y\nc | d && (e) || g &\n}\n"},
      {"f() if a; then b; else c; fi; type f",
       "f is a function\nf(){\nif a\nthen\nb\nelse\nc\nfi\n}\n"},
      {"f() for i in a b; do until c; do g() d; done; done; type f",
       "f is a function\nf(){\nfor i in a b\ndo\nuntil c\ndo\ng(){\nd\n}\ndone\ndone\n}\n"},
      {"f() case $1 in a|b) c;; *) esac; type f",
       "f is a function\nf(){\ncase $1 in \nb | a)c;;\n*);;\nesac\n}\n"},
  });
}

TEST(Syntax, LengthIsNoLimitButDepthIs) {
  // Enough nesting to exhaust the stack of a recursive parser, and as many plain lines as must
  // pass without trouble.
  constexpr std::size_t kMany = 200000;
  const std::string too_deep = "QV:sh (s): ERROR: Out of memory\n";
  // Covers nesting in the parser, in expansions and in test, as well as endless recursion through
  // functions, eval and the dot command. The script is the file s, so `. ./s` reads itself.
  const auto deep = [&](const std::string& text) {
    return Case{.name = text.substr(0, 20),
                .argv = {"sh", "s"},
                .files = {{"s", text}},
                .err = too_deep,
                .status = 1};
  };
  expect_cases({
      {.argv = {"sh", "-c", ". ./s; echo $x"},
       .files = {{"s", repeated("x=1\n", kMany) + "x=2"}},
       .out = "2\n"},
      deep(repeated("(", kMany)),
      deep(repeated("f() ", kMany)),
      deep(repeated(": && ", kMany) + ":"),
      deep(": " + repeated("${x-", kMany)),
      deep("x=; : " + repeated("${x-", kMany)),
      deep("test " + repeated("\\( ", kMany)),
      deep("f() { f; }; f"),
      deep("x='eval $x'; eval $x"),
      deep(". ./s"),
  });
  // The exit trap must still run after the shell has run out of memory.
  expect_scripts({{"trap 'echo bye' 0; f() { f; }; f", "bye\n", error("Out of memory"), 1}});
}

}  // namespace
}  // namespace velmora::test
