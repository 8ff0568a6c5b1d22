/*
 * Runs date under the preloaded fake clock, which stands at 1,000,000,000 seconds and reports each
 * change on standard error. A case thus checks both what date prints and the exact time it asked
 * for. Every test has an empty /var/adm of its own, where the record files appear only if the test
 * makes them. Cases must go through expect_dates, which adds the preload.
 */
#include "platform/format.h"
#include "platform/root.h"
#include "tests/support/cases.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

using namespace std::string_literals;

// Five hours behind UTC in winter and four from the second Sunday in March to the first in
// November, in whatever year. The fake time, 01:46:40 UTC on the 9th, is therefore 21:46:40 on the
// 8th.
const std::string kEastern = "TZ=EST5EDT,M3.2.0,M11.1.0";
const std::string kUsage =
    "QV:date: TO FIX: Usage:\n\tdate [-u] [+format] [hhmm | mmddhhmm[[cc]yy]] [-a sss.fff]\n";

// The sandbox keeps the machine's clock safe should the fake one ever fail to take its place.
class Date : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping returns from here, before a Mount would throw for want of the sandbox.
    REQUIRE_SANDBOX();
    accounts_.reset(new Mount(Mount::over_root("/var/adm")));
  }

  static void expect_dates(std::vector<Case> cases) {
    for (Case& test : cases) test.env.emplace_back("LD_PRELOAD=" FAKE_CLOCK);
    expect_cases(cases);
  }

  const std::string utmp_ = root_path("/var/adm/utmp");
  const std::string wtmp_ = root_path("/var/adm/wtmp");

 private:
  std::unique_ptr<Mount> accounts_;
};

Case sets(std::vector<std::string> argv, std::int64_t time, const std::string& shown) {
  return {.argv = argv, .env = {kEastern}, .out = shown + "\n", .err = formatted("set %d\n", time)};
}

// With a line of eight characters and a time of four this makes 36 bytes; nothing pads or cuts, so
// callers must keep to those lengths.
std::string record(const std::string& line, char type, const std::string& time) {
  return std::string(12, '\0') + line + std::string(7, '\0') + type + std::string(4, '\0') + time;
}

TEST_F(Date, PrintsInAFormat) {
  // With a format the operand 1230 is ignored: no `set` line is expected. Day 252 is the 243 days
  // through August plus 9. The long format is an argument of 100,001 bytes, within Linux's limit
  // of 128 KiB for one.
  expect_dates({
      {.argv = {"date"}, .env = {kEastern, "CFTIME="}, .out = "Sat Sep  8 21:46:40 EDT 2001\n"},
      {.argv = {"date"}, .env = {"CFTIME=%D"}, .out = "09/09/01\n"},
      {.argv = {"date", "-u"},
       .env = {kEastern, "CFTIME=%D"},
       .out = "Sun Sep  9 01:46:40 GMT 2001\n"},
      {.argv = {"date", "-u", "+%H"}, .env = {kEastern}, .out = "01\n"},
      {.argv = {"date", "+%j%t%C%n%s%", "1230"}, .out = "252\tSun Sep  9 01:46:40 UTC 2001\n%s%\n"},
      {.argv = {"date", "+"}, .out = "\n"},
      {.name = "a long format",
       .argv = {"date", "+" + repeated("%Y", 50'000)},
       .out = repeated("2001", 50'000) + "\n"},
      {.argv = {"date"},
       .out_file = "/dev/full",
       .err = "QV:date: ERROR: Write error: No space left on device\n",
       .status = 1},
  });
}

// Parts left out come from the fake clock, so 1230 means 8 September, 16:30 UTC. Days and hours
// may run over: 31 February becomes 3 March, and hour 24 the next midnight. The time in 2100 does
// not fit in 32 signed bits. Of the two odd hours, 02:30 in March is taken as summer time, so it
// shows as 01:30 EST, and 01:30 in November is the later one.
TEST_F(Date, SetsTheClock) {
  expect_dates({
      sets({"date", "1230"}, 999'966'600, "Sat Sep  8 12:30:00 EDT 2001"),
      sets({"date", "02310000"}, 983'595'600, "Sat Mar  3 00:00:00 EST 2001"),
      sets({"date", "0101000070"}, 18'000, "Thu Jan  1 00:00:00 EST 1970"),
      sets({"date", "022912002000"}, 951'843'600, "Tue Feb 29 12:00:00 EST 2000"),
      sets({"date", "1231240099"}, 946'702'800, "Sat Jan  1 00:00:00 EST 2000"),
      sets({"date", "1231230069"}, 14'400, "Wed Dec 31 23:00:00 EST 1969"),
      sets({"date", "-u", "010100001970"}, 0, "Thu Jan  1 00:00:00 GMT 1970"),
      sets({"date", "-u", "030100002100"}, 4'107'542'400, "Mon Mar  1 00:00:00 GMT 2100"),
      // The hour that spring leaves out, and the one that autumn has twice.
      sets({"date", "031402302021"}, 1'615'703'400, "Sun Mar 14 01:30:00 EST 2021"),
      sets({"date", "110701302021"}, 1'636'266'600, "Sun Nov  7 01:30:00 EST 2021"),
  });
  EXPECT_FALSE(exists(wtmp_));
}

TEST_F(Date, RefusesWhatNamesNoTime) {
  std::vector<Case> cases = {{.argv = {"date", "-u", "-a", "5"}}};
  // Among these are hour 25, minute 60, months 0 and 13, and days 0 and 32. 0229120000 is refused
  // although the same date with the year written as 2000 sets the clock above.
  for (const char* operand : {"", "help", "12345", "12 0", "2500", "1260", "00010000", "13010000",
                              "01000000", "01320000", "0229120000", "123123591968"}) {
    cases.push_back({.argv = {"date", operand}});
  }
  // Fills in the shared message before the last case joins, which fails in the clock call and not
  // in the conversion.
  for (Case& test : cases) {
    test.err = "QV:date: ERROR: Bad conversion\n" + kUsage;
    test.status = 1;
  }
  cases.push_back({.argv = {"date", "1230"},
                   .env = {"REFUSE=1"},
                   .err = "QV:date: ERROR: Operation not permitted\n",
                   .status = 1});
  expect_dates(cases);
  EXPECT_FALSE(exists(utmp_));
}

TEST_F(Date, RecordsTheChange) {
  const std::string other = record("any line", 7, "time");
  // The times are big-endian: 3b9aca00 is 1,000,000,000, the clock before, and 00004650 is 18,000,
  // the clock after. The `s` suffix keeps the null bytes, at which a plain literal would be cut
  // off.
  const std::string before = record("old time", 3, "\x3b\x9a\xca\0"s);
  const std::string after = record("new time", 4, "\0\0\x46\x50"s);
  make_file({utmp_, other + record("old time", 3, "long") + other + "torn"});
  make_file({wtmp_, other});
  Case test = sets({"date", "0101000070"}, 18'000, "Thu Jan  1 00:00:00 EST 1970");
  // In utmp the old-time record is overwritten in place and the new one replaces the torn tail;
  // wtmp gets both at its end.
  test.after = {{utmp_, other + before + other + after}, {wtmp_, other + before + after}};
  expect_dates({test});

  // The `set` line stays expected: the clock has been changed by the time the record fails.
  const Mount full = Mount::bind("/dev/full", wtmp_);
  test.after = {};
  test.err += "QV:date: ERROR: Write error: No space left on device\n";
  test.status = 1;
  expect_dates({test});
}

TEST_F(Date, AdjustsTheClock) {
  const std::string incorrect = "QV:date: ERROR: Incorrect usage\n" + kUsage;
  // Both parts carry the sign, and digits past the sixth are cut, not rounded: .01234599 gives
  // 12345 microseconds.
  expect_dates({
      {.argv = {"date", "-a", "-1.5"}, .err = "adjust -1 -500000\n"},
      {.argv = {"date", "-a", "20"}, .err = "adjust 20 0\n"},
      {.argv = {"date", "-a", ".01234599"}, .err = "adjust 0 12345\n"},
      {.argv = {"date", "-a"}, .err = incorrect, .status = 1},
      {.argv = {"date", "-a", "1.x"}, .err = incorrect, .status = 1},
      {.argv = {"date", "-a", "+1"}, .err = incorrect, .status = 1},
      {.argv = {"date", "-a", "1"},
       .env = {"REFUSE=1"},
       .err = "QV:date: ERROR: Cannot adjust date: Operation not permitted\n",
       .status = 1},
  });
}

}  // namespace
}  // namespace velmora::test
