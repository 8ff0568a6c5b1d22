/*
 * Runs short awk programs to pin down control flow: loops and jumps, range patterns, exit, and
 * calls of user functions. Each test gives expect_cases a table, built with the helpers of
 * programs.h or spelled out where a case needs files or an unusual status.
 */
#include "tests/awk/programs.h"

namespace velmora::test {
namespace {

// In the for loop odd values of i are skipped and even ones appended, so s is "246" when i reaches
// 6 and break ends it. In the last case, continue in END goes back to reading, now with "more" in
// ARGV, so both records are printed before NR gives 2.
TEST(AwkControl, Statements) {
  expect_cases({
      prints("while (1) { if (++i > 3) break }; print i", "4"),
      prints("for (;;) { if (++i % 2) continue; s = s i; if (i > 5) break }; print s", "246"),
      prints("do { if (i++ == 0) continue; s = s i } while (i < 3); print s", "23"),
      prints("a[1]; a[2]; for (k in a) delete a[k]; for (k in a) n++; print n + 0", "0"),
      filters("/a/,/b/", "a\nx\nb\nx\nab\nx\n", "a\nx\nb\nab\n"),
      filters("/a/ { while (1) next } { print }", "a\nb\n", "b\n"),
      dies("next", "Illegal break, continue or next from BEGIN"),
      {.argv = {"awk", "END { break }"},
       .err = error("Illegal break or next from END") + kLineOne,
       .status = 2},
      {.argv = {"awk",
                R"({ print } END { if (!done++) { ARGV[ARGC++] = "more"; continue }; print NR })"},
       .files = {{"more", "b\n"}},
       .in = "a\n",
       .out = "a\nb\n2\n"},
  });
}

// An exit in BEGIN skips the input but still runs END, where a bare exit keeps the earlier status
// 3. The status is cut to a whole number and then a byte: 2.9 gives 2, and -1 gives 255.
TEST(AwkControl, Exit) {
  expect_cases({
      {.argv = {"awk", "BEGIN { exit 3 } { print } END { print NR; exit; print }"},
       .in = "a\n",
       .out = "0\n",
       .status = 3},
      filters("func f() { exit } BEGIN { a[1, f()] } END { print 2 3, 4 5, 6 7 8 }", "",
              "23 45 678\n"),
      {.argv = {"awk", "BEGIN { exit -1 }"}, .status = 255},
      {.argv =
           {"awk",
            "func f(a) { exit 2.9 } func g(a) { return a } { print 1 f(1) } END { print g($0) }"},
       .in = "a\nb\n",
       .out = "a\n",
       .status = 2},
  });
}

// Scalars are passed by value and arrays by reference, even when an unset x becomes an array two
// calls down. The 31 arguments in the message are the 15 passed plus the 16 declared.
TEST(AwkControl, Functions) {
  const std::string fill = "function f(a) { a[1] = 1 } function g(b) { f(b) }";
  const std::string second = "function f(a, b) { return b }";
  const std::string many = "function f(a, b, c, d, e, g, h, i, j, k, l, m, n, o, p, q) { }";
  expect_cases({
      prints("m = 1; f(m); print m", "1", "function f(n) { n = 5 }"),
      prints("print g(), length(g())", "0 1", "function g() { }"),
      prints("print f(1) f(f(1, 2), f(3, 4))", "4", second),
      prints("g(x); print h(x)", "1", fill + "function h(c) { return c[1] }"),
      prints("f(1); f($1); f(1 + 1); print 1, $1", "1 ", fill),
      prints("print f() f()", "11", "function f(local) { return ++local[1] }"),
      prints("print fib(15)", "610",
             "function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2) }"),
      prints("print f(10000)", "10000",
             R"(function f(n) { return n ? sprintf("%d", f(n - 1) + 1) : 0 })"),
      warns("print f(1, 2, 3)", "2", "Function f called with 3 args, uses only 2", second),
      warns("print f(1)", "0", "Function f called with 1 arg, uses only 0", "function f() { }"),
      dies("f(" + repeated("1, ", 14) + "1)", "Function f has 31 arguments, limit 30", many),
      dies("h(1)", "Calling undefined function h"),
      dies("f(g)", "Cannot use function g as argument in f", fill),
      dies("f()", "Out of space for stack frames in f", "function f() { f() }"),
  });
}

}  // namespace
}  // namespace velmora::test
