/*
 * Checks how awk reads programs: tokens, operator precedence, error reports and large sources.
 * Small builders assemble the expected error text from its parts, so that a case can spell out a
 * whole report in the order in which it is printed. Accepted programs are judged by their output,
 * rejected ones by their messages and an exit status of 2.
 */
#include "tests/awk/programs.h"

namespace velmora::test {
namespace {

// Fits errors outside functions only. Inside one the message goes on with " in function f", so
// those cases write the text out in full.
std::string at_line(int line, const std::string& text) {
  return error(text + " at source line " + std::to_string(line));
}

// The text carries its own markers: >>> and <<< enclose the token at which the parser gave up, and
// the blanks around them count in the comparison.
std::string context(const std::string& text) { return info("Context is\n\t" + text); }

Case rejected(const std::string& program, const std::string& err) {
  return {.argv = {"awk", program}, .err = err, .status = 2};
}

// Tokens end where they stop making sense, and the rest is concatenated: 1.2.3 is 1.2 followed by
// .3 and prints 1.20.3, and 1e is 1 followed by the empty variable e. An octal escape takes at
// most three digits, so \1234 is S and then 4. A comment of 199 characters with its # is accepted,
// one of 200 is not.
TEST(AwkSyntax, Tokens) {
  expect_cases({
      prints("print 012, 0x1f, 1e, 1e2e, .5, 1.2.3, 5.", "12 0 1 100 0.5 1.20.3 5"),
      prints(R"(print "\q\x41\x4g\101\1234\8\"\\\a\x", length("a\0b"))", "qA\4gAS48\"\\\ax 1"),
      prints("functionx = 2; x = 2; x **= 3; x ^= 2; print functionx ** 3, \\\n x # }\n", "8 64"),
      prints("print length(\"" + repeated("s", 398) + "\") #" + repeated("c", 198) + "\n", "398"),
      filters("func f(a) { return $a } { x = 1; y[1] = 2; print $x, $y[1], $f(3), $NF }",
              "a b 1 d\n", "a b a d\n"),
      {.argv = {"awk", "#" + repeated("c", 199)},
       .out = "Input string too long, limit 200\n",
       .status = 1},
      rejected("{ print $200 }", error("Trying to access field 200") + kLineOne +
                                     context("{ print >>>  $200 <<<  }")),
  });
}

// Each expected value tells two groupings apart. 2 ^ 3 ^ 2 gives 512 because the power groups to
// the right, and 1 2 - 3 gives 1-1 because the subtraction binds before the concatenation. With
// the record "1 5 8", $i++ raises the field and not i, so $1 becomes 2 and $$i then reads $2,
// which is 6 by that time.
TEST(AwkSyntax, Precedence) {
  expect_cases({
      prints("print 2 ^ 3 ^ 2, -2 ^ 2, 2 ^ -1, 1 2 - 3, 1 - 2 - 3, 2 + 3 * 4",
             "512 -4 0.5 1-1 -4 14"),
      prints("$0 = 7; print !1 + 1, !0 5, !0 $1, (!2 < 1), (1 < 1 0)", "0 15 17 1 1"),
      prints("x = y = 0 ? 1 : 0 ? 2 : z = 3; print x, y, z, (1 || 0 && 0)", "3 3 3 1"),
      prints(R"(a[1]; print (1 in a < 2), ("b" ~ /b/ ~ /1/), (1, 2) in a)", "1 1 0"),
      prints("print (1, 2); print (1)(2)", "1 2\n12"),
      prints("if (1)\n if (0) print 1;\n else\n print 2", "2"),
      prints("do\n i++\n while (i < 3 &&\n 1); print i,\n i", "3 3"),
      filters("func f(p) { $p++ } { i = 1; a[1] = 2; $i++; $a[1]++; f(3); print $0, $i^2, $$i }",
              "1 5 8\n", "2 6 9 4 6\n"),
      filters("BEGIN { print 1 } /a/ END { print 3 } BEGIN { print 2 } END { print 4 }", "a\nb\n",
              "1\n2\na\n3\n4\n"),
      filters("{ x = " + repeated("(", 143) + "1" + repeated(")", 143) + " }", "", ""),
  });
}

// These cases compare the complete report, so they also fix what is left out after recovery: in
// the function with three bad lines only the first error shows its context, and the third line
// adds no message. Brackets that do not pair up are counted at the end of the program.
TEST(AwkSyntax, ReportsWithContextAndRecovers) {
  const std::string illegal = at_line(1, "Illegal statement");
  expect_cases({
      rejected("{ print $1 +* 2 }",
               at_line(1, "syntax error") + context("{ print $1 >>>  +* <<<  2 }") + illegal),
      rejected("{ print",
               at_line(1, "syntax error") + context(" >>>  <<< ") + illegal + error("Missing }")),
      rejected("{ print } }", at_line(1, "Extra }") + context("{ print } >>>  } <<< ") +
                                  at_line(1, "syntax error") + error("Extra }") +
                                  at_line(1, "Bailing out")),
      rejected("function f() {\n x = ;\n y = , 1 2 3\n z = ;\n}",
               error("syntax error at source line 2 in function f") + context(" x = >>>  ; <<< ") +
                   error("Illegal statement at source line 2 in function f") +
                   error("syntax error at source line 3 in function f")),
      rejected("{ x = , 1 2 3\n}",
               at_line(1, "syntax error") + context("{ x = >>>  , <<< ") + illegal),
      rejected(", [ [ ) )", at_line(1, "syntax error") + context(" >>> , <<< ") +
                                error("2 missing ]'s") + error("2 extra )'s") +
                                at_line(1, "Bailing out")),
  });
}

// Each entry holds a program and the beginning of its error text. The 144 nested parentheses here
// are one more than the deepest nesting accepted in the precedence test, and the string of 399
// characters is one more than the longest accepted among the tokens.
TEST(AwkSyntax, NamesEachMistake) {
  const std::string in_f = " at source line 1 in function f";
  const std::pair<std::string, std::string> kMistakes[] = {
      {"{ a < b < c }", "syntax error"},
      {"{ a ~ b in c }", "syntax error"},
      {"{ a < b | getline }", "syntax error"},
      {R"({ print > "a" "b" })", "syntax error"},
      {"{ print 1 == 2 }", "syntax error"},
      {"{ x = close(f) }", "syntax error"},
      {"{ a[1][2] }", "syntax error"},
      {"BEGIN\n{ }", "syntax error at source line 2"},
      {"{ x\r\n}", "syntax error"},
      {"{ x = " + repeated("(", 144) + "1" + repeated(")", 144) + " }", "yacc stack overflow"},
      {"{ x = \"abc\n}", "Newline in string abc ... at source line 1"},
      {"/abc\n/", "Newline in regular expression abc ... at source line 1"},
      {"\"" + repeated("s", 399) + "\"", "String/reg expr ssssssssss ... too long"},
      {"{ return }", "Return not in function"},
      {"{ delete a }", "You can only delete array[element]"},
      {"{ index(s, /x/) }", "Index() doesn't permit regular expressions"},
      {"function f() { next }", "Next is illegal inside a function" + in_f},
      {"function f() { function g() { } }", "Illegal nested function" + in_f},
      {"function f() { } function f() { }", "You cannot define function f more than once"},
      {"function f() { } { f[1] }", "f is a function, not an array"},
      {"{ f[1] } function f() { }", "f is an array, not a function"},
      {"function f() { f[1] }", "`f' is an array name and a function name"},
      {"/a^b/", "Syntax error in regular expression a^b at ^b\n"},
  };
  for (const auto& [program, message] : kMistakes) {
    // The BEGIN rule that is added is valid by itself, so an empty output shows that one mistake
    // anywhere keeps the whole program from running.
    const Outcome outcome = run({.argv = {"awk", program + "\nBEGIN { print 1 }"}});
    // Only the start is compared, because context and follow-up errors come after it.
    EXPECT_TRUE(outcome.err.starts_with("QV:awk: ERROR: " + message)) << program << outcome.err;
    EXPECT_EQ(outcome.out, "") << program;
    EXPECT_EQ(outcome.status, 2) << program;
  }
}

// The sum is about 200,000 bytes long, more than Linux takes in a single argument, and so it is
// read with -f. In the second program 40 ranges each count the lines a, x and b but not the last
// x, which makes 120.
TEST(AwkSyntax, TakesProgramsOfAnySize) {
  expect_cases({
      {.argv = {"awk", "-f", "p"},
       .files = {{"p", "BEGIN { print 0" + repeated("+1", 100'000) + " }"}},
       .out = "100000\n"},
      filters(repeated("/a/,/b/ { n++ }", 40) + "END { print n }", "a\nx\nb\nx\n", "120\n"),
  });
}

}  // namespace
}  // namespace velmora::test
