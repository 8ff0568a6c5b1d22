/*
 * Checks awk's values: conversions between numbers and strings, operators, mathematics and arrays.
 * Most tests are tables of programs with their expected output. The order in which `for (k in a)`
 * visits keys is instead computed by a small model of the hash table, which is fed the same keys
 * as the awk program. The last tests put load on arrays and change or delete values while an
 * expression or loop is still using them.
 */
#include <cstdint>
#include <list>
#include <random>
#include <utility>

#include "tests/awk/programs.h"

namespace velmora::test {
namespace {

// A variable keeps the string made by its first conversion: y was turned into "0.1" before OFMT
// changed, while x is converted later and becomes 0.10. Using a string as a number also changes
// later comparisons: "10" < 9 holds as text, but after x + 0 it is compared as a number and fails.
TEST(AwkValues, Conversions) {
  expect_cases({
      prints(R"(print (x == 0), (x == ""), length(x))", "1 1 0"),
      prints("print 1e6, 2^31 - 1, 2^31, -2^31, 0.1 + 0.2, 1e999",
             "1000000 2147483647 2.14748e+09 -2147483648 0.3 inf"),
      prints(R"(x = y = 0.1 + 0; y ""; OFMT = "%.2f"; a[x]; for (k in a) print x, y, k)",
             "0.10 0.1 0.10"),
      prints(R"(print "3x" + 1, " -1.5e1z" + 0, "0x1A" + 0, "inf" + 0, "nancy" + 0, "1e" + 0)",
             "4 -15 0 0 0 1"),
      prints(R"(print ("10" < "9"), ("10" == 10.0), ("10.0" == 10), ("\377" > "a"))", "1 1 0 1"),
      prints(R"(x = "10"; a = x < 9; x + 0; print a, (x < 9))", "1 0"),
      prints(R"(OFMT = "%s"; print 0.5; OFMT = "%d%n"; print 2.5; OFMT = 0.25; print OFMT)",
             "0.5\n2%n\n0%n"),
      filters(R"({ x = $1; print x, x + 0, ($2 > $3), ($4 ? "y" : "n"), ("0" ? "y" : "n") })",
              "1e3 10 9 0\n", "1e3 1000 1 n y\n"),
  });
}

TEST(AwkValues, WhatLooksNumeric) {
  // Prints one digit for each record and no newline, so the expected text has as many digits as
  // the input has lines. Text that does not look numeric is compared as a string and fails at
  // least one of the three conditions.
  const std::string compare = R"({ printf "%d", ($0 < 1e99 && $0 > -1e99 && $0 == $0 + 0) })";
  expect_cases({
      filters(compare, " 12 \n+.5\n5.\n1e5\n1E-37\n" + repeated("1", 37) + "\n", "111111"),
      filters(compare, "\n \n.\n+\n1e\n1e+\n1e38\n1e001\n0x1A\n1,000\n12a\n" + repeated("1", 38),
              "000000000000"),
  });
}

// The order of evaluation shows in the results: x (x = 2) gives 22 because x is read after the
// assignment, and a[i] = i++ stores 1 in a[2] because the right side runs before the subscript.
TEST(AwkValues, Operators) {
  expect_cases({
      prints("print 7 % -3, -7 % 3, 7.5 % 2, 0 ^ 0, 2 ^ 0.5, (-1) ^ 1e300", "1 -1 1.5 1 1.41421 1"),
      prints("x = 9; x -= 1; x *= 3; x /= 2; x %= 7; x += 1; print x--, --x, ++x", "6 4 5"),
      prints("i = 5; print i++ + i; i = 1; a[i] = i++; print a[2]", "11\n1"),
      prints(R"(x = 1; print x (x = 2), x "a" "b" x)", "22 2ab2"),
      prints("0 && x++; 1 || x++; 1 ? y++ : x++; print x + 0, y", "0 1"),
      dies("1 / 0", "Division by zero"),
      dies("1 % 0", "Division by zero in mod"),
      dies("x /= 0", "Division by zero in /="),
      dies("x %= 0", "Division by zero in %="),
      dies("x", "Illegal statement"),
  });
}

// The first rand() equals the one after srand(1.9), so the generator starts from seed 1 and seeds
// are truncated. sqrt(4) follows a failed open and an overflowing conversion, and must not report
// an error left behind by either.
TEST(AwkValues, Mathematics) {
  expect_cases({
      prints("print int(-3.9), sqrt(16), exp(1), log(1), sin(0), cos(0), atan2(0, -1)",
             "-3 4 2.71828 0 0 1 3.14159"),
      prints("print rand() * 32767, srand(1.9), rand() * 32767, rand() * 32767",
             "16838 1 16838 5758"),
      prints("print (srand() > 1e9)", "1"),
      prints(R"(getline < "none"; x = "1e999" + 0; print sqrt(4))", "2"),
      warns("print log(-1)", "1", "log argument out of domain"),
      warns("print sqrt(-1)", "1", "sqrt argument out of domain"),
      warns("print exp(1000)", "1", "exp result out of range"),
      warns("print (-8) ^ (1 / 3)", "1", "pow argument out of domain"),
      warns("print atan2(1)", "1", "atan2 requires two arguments; returning 1.0"),
      warns("print int(2.5, x++), x", "2 1", "Function has too many arguments"),
  });
}

// In the order case "d" and "2" have the codes 100 and 50, which both fall into bucket 0 of 50,
// and the later one goes in front. "a" and "b" land in 47 and 48, hence 2dab.
TEST(AwkValues, Arrays) {
  expect_cases({
      prints("print (1 in a); a[1]; print (1 in a); delete a[1]; delete a[2]; print (1 in a)",
             "0\n1\n0"),
      prints(R"(a[1, 2]; SUBSEP = ":"; print ("1\0342" in a), (1, 2) in a)", "1 0"),
      prints(R"(a["a"]; a["b"]; a["d"]; a["2"]; for (k in a) s = s k; print s)", "2dab"),
      prints(R"(SYMTAB["NR"] = 7; x = 3; print NR, SYMTAB["x"], ("x " in SYMTAB))", "7 3 1"),
      dies("x[1]; x = 1", "Cannot assign to x; it's an array name."),
      dies("x[1]; y = x", "Cannot read value of x; it's an array name."),
      dies("print f", "Cannot read value of f; it's a function.", "function f() { }"),
      dies("f(x)", "x is not an array", "function f(a) { return 1 in a }"),
  });
}

// The table of chains whose order `for (k in a)` must follow.
struct Chains {
  std::vector<std::list<std::string>> buckets{50};
  std::size_t count = 0;

  std::list<std::string>& chain(const std::string& key) {
    std::uint32_t hash = 0;
    // Unsigned 32-bit arithmetic wraps for long keys, which is part of the order. "10" gives 49 *
    // 31 + 48 = 1567, bucket 17 of 50.
    for (const unsigned char c : key) hash = c + 31 * hash;
    return buckets[hash % buckets.size()];
  }

  // Removes a key that is present and adds one that is not. Removal never shrinks the table.
  void toggle(const std::string& key) {
    if (chain(key).remove(key) != 0) {
      --count;
      return;
    }
    // The count already includes the new key, so the 101st key makes 50 buckets grow to 200,
    // before it is inserted itself.
    if (++count > 2 * buckets.size()) {
      // The larger table must be in place before the loop, since chain() picks the bucket by the
      // current size. Pushing to the front reverses keys that move from one old chain to the same
      // new one.
      for (const auto& old : std::exchange(buckets, decltype(buckets)(4 * buckets.size()))) {
        for (const std::string& moved : old) chain(moved).push_front(moved);
      }
    }
    chain(key).push_front(key);
  }
};

TEST(AwkValues, OrderOfElements) {
  Chains chains;
  std::string keys;
  std::string orders;
  std::mt19937 random;
  for (int line = 1; line <= 5000; ++line) {
    // Keys 1 to 101 are all new and force the first growth. Later ones repeat, so they mix
    // deletions with insertions; the default seed makes every run the same.
    const std::string key = std::to_string(line <= 101 ? line : random() % 1500);
    chains.toggle(key);
    keys += key + '\n';
    if (line % 100 > 1) continue;
    for (const auto& chain : chains.buckets) {
      for (const std::string& member : chain) orders += member + '\n';
    }
  }
  expect_cases(
      {filters("{ if ($1 in a) delete a[$1]; else a[$1] } NR % 100 < 2 { for (k in a) print k }",
               keys, orders)});
}

// The fields add up to 99999 for the first, 0 for x, 5 for the replaced third field and 100 for
// the ones: 100104.
TEST(AwkValues, LargeArrays) {
  expect_cases({filters(R"(BEGIN { for (i = 0; i < 100000; i++) a[i] = i }
                           { $3 = 5; for (i = 1; i <= NF; i++) sum += a[$i]; print sum })",
                        "99999 x y" + repeated(" 1", 100), "100104\n")});
}

// The assignments to b[1] follow a deletion so that a new value may take over memory released too
// early, which would then show in the output. The loop that adds 500 keys per step still visits
// just the two it began with, giving 1000.
TEST(AwkValues, NothingInUseIsFreed) {
  const std::string drop = R"(function drop() { delete a[1]; b[1] = "other"; return "!" })";
  expect_cases({
      prints(R"(a[1] = "kept"; print a[1] drop())", "kept!", drop),
      prints(R"(a[1] = "kept"; sub(/k/, drop(), a[1]); print b[1], (1 in a))", "other 0", drop),
      prints(R"(a[1] = "x y"; print split(a[1], a), a[2])", "2 y"),
      prints(R"(split("1 2 3", a); for (k in a) { n++; split("4 5 6 7", a) }; print n)", "1"),
      prints("a[0]; a[1]; for (k in a) for (i = 0; i < 500; i++) a[n++]; print n", "1000"),
      prints(R"(x = 5; delete SYMTAB["x"]; b[1] = 6; print x, ("x" in SYMTAB))", "5 0"),
      prints(R"(x = 5; split("p q", SYMTAB); b[1] = 6; print x, SYMTAB[2], NR)", "5 q 0"),
  });
}

}  // namespace
}  // namespace velmora::test
