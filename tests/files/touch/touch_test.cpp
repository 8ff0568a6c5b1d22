/*
 * Runs touch and settime in scratch directories and reads the resulting file times back with stat.
 * Dates are checked against fixed counts of seconds, and times taken from the clock against the
 * file's own change time, so no test has to know the present moment. Other tests cover
 * permissions, the creation of files and exit statuses that count failures.
 */
#include <ctime>

#include "platform/calendar.h"
#include "tests/files/expect.h"
#include "tests/support/cases.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

TEST(Touch, ConvertsDates) {
  // The daylight saving rule is written out, from the second Sunday in March to the first in
  // November, so the result does not depend on installed zone data.
  constexpr const char* kEastern = "TZ=EST5EDT,M3.2.0,M11.1.0";
  // Years 69 to 99 belong to the 1900s and 00 to 68 to the 2000s. Hour 24 and the 31st of February
  // are accepted and carried over: 1231240099 is the first midnight of 2000.
  const struct {
    const char* date;
    std::time_t time;
    const char* zone = "TZ=UTC";
  } cases[] = {
      {"0101000070", 0},
      {"1231240099", 946'684'800},
      {"0301000000", 951'868'800},
      {"023100000199", 983'577'600},  // the third of March; digits after the year mean nothing
      {"1231235969", -60},
      {"0101000038", 2'145'916'800},
      {"0101000068", 3'092'601'600},
      {"0101000070", 18'000, kEastern},
      {"0701120020", 1'593'619'200, kEastern},
      {"1101013020", 1'604'212'200, kEastern},  // the second time that the clocks show this
  };
  const Scratch scratch;
  for (const auto& [date, time, zone] : cases) {
    SCOPED_TRACE(date);
    expect_success({.argv = {"touch", date, "f"}, .env = {zone}});
    expect_times("f", {time, 0}, {time, 0});
  }

  expect_success({.argv = {"touch", "06151230", "f"}});
  const struct stat status = status_of("f");
  // A date without a year falls in the current one. The change time supplies that year, because
  // touch cannot set it.
  EXPECT_EQ(ascftime("%Y %m%d%H%M", universal_time(status.st_mtime)),
            ascftime("%Y 06151230", universal_time(status.st_ctime)));

  // Too short, empty, then month 13, day 0, day 32, hour 25 and minute 60.
  for (const char* date : {"12", "", "13010000", "01000000", "01320000", "01012500", "01010060"}) {
    expect_error({.argv = {"touch", date, "f"}}, "Bad date conversion");
  }
}

TEST(Touch, SetsTheChosenTimes) {
  constexpr timespec kNew = {60, 0};
  const struct {
    const char* options;
    timespec access, modification;
  } cases[] = {{"-a", kNew, kModified},
               {"-m", kAccessed, kNew},
               {"-amf", kNew, kNew},
               {"-ama", kNew, kModified}};
  const Scratch scratch({{"f", "kept"}});
  for (const auto& [options, access, modification] : cases) {
    SCOPED_TRACE(options);
    // Both times start from known values in each round, so a time that should have been left alone
    // is noticed if it moves.
    set_times("f", kAccessed, kModified);
    expect_success({.argv = {"touch", options, "0101000170", "f"}});
    expect_times("f", access, modification);
  }
  expect_success({.argv = {"touch", "f"}});
  expect_times("f", status_of("f").st_ctim, status_of("f").st_ctim);
  EXPECT_EQ(read_file("f"), "kept");
}

TEST(Touch, GivesAllFilesTheSameSingleTime) {
  const Scratch scratch;
  std::vector<std::string> argv = {"touch", "-m", "first"};
  argv.resize(10'000, "last");  // so many that the clock moves on meanwhile
  expect_success({.argv = argv});
  // The access time is compared with itself, which leaves the modification time as the real check:
  // a clock read for each file would make the last one later than the first.
  expect_times("last", status_of("last").st_atim, status_of("first").st_mtim);
}

TEST(Touch, NeedsOwnershipOnlyForAGivenTime) {
  REQUIRE_ROOT();
  // Mode 0666 lets the other user write to root's file, which is enough for setting the present
  // time but not for a chosen one.
  const Scratch scratch({{"f", "", 0666}});
  expect_success({.argv = {"touch", "f"}, .user = ordinary_user()});
  expect_error({.argv = {"touch", "01010000", "f"}, .user = ordinary_user()},
               "Cannot change times on f: Operation not permitted", 1);
}

TEST(Touch, CreatesFilesAndCountsFailures) {
  std::vector<std::string> many = {"touch", "-c"};
  // An exit status has eight bits, so 256 failures would wrap to 0 and look like success; 255 is
  // the ceiling.
  many.resize(2 + 256, "no");
  const std::string usage =
      "QV:touch: ERROR: Incorrect usage\n"
      "QV:touch: TO FIX: Usage: touch [-amc] [mmddhhmm[yy]] file ...\n";
  // A first operand with a letter in it is a file name, and so is 12 once a file has been named. A
  // lone 01010000 is taken as the date, which leaves no file and gives the usage message.
  expect_cases({
      {.argv = {"touch", "1a", "no/f", "12"},
       .err = "QV:touch: ERROR: Cannot create no/f: No such file or directory\n",
       .status = 1,
       .after = {{"1a"}, {"12"}}},
      {.argv = {"touch", "-c", "a", "b", "c"}, .status = 3, .absent = {"a"}},
      {.name = "256 failures", .argv = many, .status = 255},
      {.argv = {"touch"}, .err = usage, .status = 2},
      {.argv = {"touch", "01010000"}, .err = usage, .status = 2},
  });
}

TEST(Settime, CopiesTimesAndCreatesNothing) {
  const Scratch scratch({{"ref"}, {"12"}, {"f"}});
  set_times("ref", kAccessed, kModified);
  // With -f the times come from ref, so 12 is a file here and not a date. The missing file adds
  // one to the status without keeping f from being set.
  EXPECT_EQ(run({.argv = {"settime", "-f", "ref", "12", "no", "f"}}).status, 1);
  expect_times("12", kAccessed, kModified);
  expect_times("f", kAccessed, kModified);
  EXPECT_FALSE(exists("no"));

  expect_error({.argv = {"settime", "-f", "no", "f"}}, "no: No such file or directory");
  expect_error({.argv = {"settime", "-a", "f"}},
               "Illegal option -- a\n"
               "QV:settime: TO FIX: Usage: settime [-f file] [mmddhhmm[yy]] file ...");
}

}  // namespace
}  // namespace velmora::test
