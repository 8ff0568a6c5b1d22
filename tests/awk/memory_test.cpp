/*
 * Runs awk under tight resource limits, to check that it either finishes or reports the shortage
 * itself with status 2. Each test lists limits, programs and the expected beginning of the output,
 * and expect_under_limits runs them one by one.
 */
#include <sys/resource.h>

#include "tests/awk/programs.h"

namespace velmora::test {
namespace {

constexpr rlim_t kMebibyte = 1 << 20;

struct Limited {
  int resource;
  rlim_t limit;
  std::string program;
  std::string said;  // how standard output, or else standard error, begins
};

void expect_under_limits(const std::vector<Limited>& cases) {
#ifdef VELMORA_SANITIZE
  GTEST_SKIP() << "the sanitizer itself cannot run under these limits";
#endif
  for (const Limited& test : cases) {
    const auto set_limit = [&test] {
      // Setting the hard limit along with the soft one keeps an ordinary user's process from
      // raising it again.
      const rlimit limit{test.limit, test.limit};
      setrlimit(test.resource, &limit);
    };
    // The run is not made as root, whom RLIMIT_NPROC does not hold back.
    const Outcome outcome =
        run({.argv = {"awk", test.program}, .user = ordinary_user(), .prepare = set_limit});
    // Standard error comes second in the joined text, so an expected error also requires that
    // nothing was printed.
    EXPECT_EQ((outcome.out + outcome.err).substr(0, test.said.size()), test.said) << test.program;
    EXPECT_EQ(outcome.status, outcome.err.empty() ? 0 : 2) << test.program;
  }
}

TEST(AwkMemory, FunctionsRunUnderAnyLimit) {
  const std::string count = "func f(n) { return n ? f(n - 1) + 1 : 0 } BEGIN { print f(1000) }";
  const std::string runaway = "func f() { f() } BEGIN { f() }";
  const std::string no_frames = error("Out of space for stack frames in f");
  expect_under_limits({
      {RLIMIT_AS, 16 * kMebibyte, count, "1000\n"},
      {RLIMIT_AS, 16 * kMebibyte, runaway, no_frames},
      {RLIMIT_NPROC, 0, count, "1000\n"},
      {RLIMIT_NPROC, 0, runaway, no_frames},
      {RLIMIT_DATA, 260 * kMebibyte, "func f() { } BEGIN { while (i < 1e5) a[i++]; print i }",
       "100000\n"},
  });
}

// Each round puts another '/' before the name, which makes a new stream on the same device. The
// test that ends the loop still increments i, hence 101.
TEST(AwkMemory, AHundredInputStreamsTakeLittle) {
  expect_under_limits({{RLIMIT_DATA, 5 * kMebibyte,
                        R"(BEGIN { for (f = "/dev/null"; i++ < 100; f = "/" f) n += getline x < f;)"
                        R"( print n, i })",
                        "0 101\n"}});
}

TEST(AwkMemory, RunningOutIsReportedWhereItHappens) {
  const auto runs_out = [](const std::string& program, const std::string& message) {
    return Limited{RLIMIT_AS, 32 * kMebibyte, program, "QV:awk: ERROR: " + message};
  };
  // Doubling stops at 2^20, or 1,048,576 characters, so some thirty copies fill the 32 MiB, and
  // joining forty cannot fit.
  const std::string big = R"(BEGIN { for (s = "x"; length(s) < 1e6;) s = s s })";
  expect_under_limits({
      runs_out(big + "BEGIN { for (;;) a[i++] = s }", "Out of space in tostring on xxx"),
      runs_out(big + "BEGIN { f(s) } func f(p) { f(p) }", "Out of space in tostring on xxx"),
      runs_out(big + "BEGIN { print " + repeated("s ", 40) + "}", "Out of space concatenating xxx"),
      runs_out(big + "BEGIN { f() } func f(a) { a[s]; f() }", "Symbol table overflow"),
  });
}

}  // namespace
}  // namespace velmora::test
