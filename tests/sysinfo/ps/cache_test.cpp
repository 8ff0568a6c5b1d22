/*
 * Runs ps against a made-up machine and checks the cache that it leaves in /etc/ps_data. The cache
 * is a count with that many device entries of 20 bytes, then a count with that many user entries
 * of 12. The fixture writes the account file, a test adds devices, plants a cache or limits what
 * ps may write, and messages() then runs ps, which must end with 0 even when the cache fails it.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <csignal>

#include "tests/support/must.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"
#include "tests/support/scratch.h"
#include "tests/sysinfo/empty_machine.h"
#include "tests/sysinfo/ps/cache_file.h"

namespace velmora::test {
namespace {

const std::string kUsers = word(2) + user_entry(0, "root") + user_entry(70'000, "verylong");
const std::string kBuilt = word(0) + kUsers;  // of an empty /dev
const std::string kPlanted = word(1) + device_entry("old", 1) + word(1) + user_entry(5, "old");

class PsCache : public testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_SANDBOX();
    machine_ = std::make_unique<EmptyMachine>();
    make_file({"/etc/nsswitch.conf", "passwd: files\n"});
    // The long name has 12 characters, of which kUsers keeps 8; 70000 needs more than 16 bits.
    make_file({"/etc/passwd", "root:x:0:0::/:\nverylongname:x:70000:1::/:\n"});
  }

  // Runs ps, which must succeed whatever becomes of the cache, and gives its messages.
  static std::string messages(Invocation invocation = {}) {
    invocation.argv = {"ps", "-e"};
    const Outcome outcome = run(invocation);
    EXPECT_EQ(outcome.status, 0);
    return outcome.err;
  }

 private:
  std::unique_ptr<EmptyMachine> machine_;
};

void make_device(const std::string& path, unsigned minor, mode_t type = S_IFCHR) {
  must(mknod(path.c_str(), type, makedev(4, minor)) == 0, "mknod " + path);
}

TEST_F(PsCache, NamesTheCharacterDevices) {
  REQUIRE_ROOT();
  make_file({"/dev/some/deep/"});
  // Following the link would list ab and abc a second time and make the count 8.
  make_file({.name = "/dev/link", .link = "some"});
  make_device("/dev/block", 1, S_IFBLK);
  make_device("/dev/some/deep/ab", 2);
  make_device("/dev/some/deep/abc", 3);
  // Of the 23 characters, the 9th to the 22nd are kept. Minor 300 is 0x12c, whose low byte stays
  // at the bottom while the rest moves above the major: 0x10042c.
  make_device("/dev/a-very-long-device-name", 300);
  // Whichever way the directory is read, one of the other names comes before the console.
  for (const char* name : {"/dev/systty", "/dev/console", "/dev/syscon"}) make_device(name, 5);

  EXPECT_EQ(messages(), "");
  const std::string cache = read_file(cache_path());
  EXPECT_EQ(cache.substr(0, 4), word(6));
  EXPECT_EQ(cache.substr(4 + 6 * 20), kUsers);
  for (const std::string& entry :
       {device_entry("some/deep/ab", 0x402), device_entry("some/deep/abc", 0x403),
        device_entry("ong-device-nam", 0x10042c)}) {
    EXPECT_NE(cache.find(entry), std::string::npos) << entry;
  }
  EXPECT_LT(cache.find("console"), cache.find("sys"));

  const struct stat status = status_of(cache_path());
  EXPECT_EQ(std::tuple(status.st_uid, status.st_gid, status.st_mode & ALLPERMS),
            std::tuple(0U, 3U, 0664U));
}

TEST_F(PsCache, IsRebuiltUnlessNewerThanItsSources) {
  make_file({"/dev/pts/"});
  const std::time_t later = std::time(nullptr) + 3600;
  for (const char* source : {"/dev", "/etc/passwd", "/dev/pts"}) {
    set_time_of(source, later);
    // A cache of the same second as its source already counts as old.
    for (const std::time_t written : {later + 1, later}) {
      plant_cache(kPlanted, written);
      EXPECT_EQ(messages(), "");
      EXPECT_EQ(read_file(cache_path()), written > later ? kPlanted : kBuilt) << source;
    }
    // Puts this source behind the others again, so that the next one alone is the newest.
    set_time_of(source, 0);
  }
}

TEST(Ps, KnowsATerminalThatIsNewerThanTheCache) {
  REQUIRE_SANDBOX();
  const Mount etc = Mount::over_root("/etc");
  const std::time_t written = std::time(nullptr) + 1;  // later than /dev/pts itself
  // The process is only something to wait on until the clock catches up, so that the terminal of
  // ps is no older than the cache.
  Process({.argv = {"sleep", "1000"}}).wait_until([&] { return std::time(nullptr) >= written; });
  plant_cache(kPlanted, written);
  const Outcome outcome = run({.argv = {"ps"}, .terminal = true});
  EXPECT_NE(outcome.out.find(" pts/0 "), std::string::npos) << outcome.out;
}

TEST_F(PsCache, IsRebuiltWhenDamaged) {
  // kPlanted has 40 bytes: cut by 5, it leaves 7 for the user entry of 12. The count 0x80000000
  // times 20 is 42949672960, which would be 0 in 32 bits.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {kPlanted + "more", ""},
      {"ab", "ps: psread() error on read, rbs=2, bs=4\n"},
      {kPlanted.substr(0, kPlanted.size() - 5), "ps: psread() error on read, rbs=7, bs=12\n"},
      {word(0x80000000) + word(0), "ps: psread() error on read, rbs=4, bs=42949672960\n"},
  };
  for (const auto& [contents, message] : cases) {
    plant_cache(contents);
    EXPECT_EQ(messages(), message);
    EXPECT_EQ(read_file(cache_path()), kBuilt);
  }
}

TEST_F(PsCache, NeedNotBeWritable) {
  // Ten bytes hold both counts and 2 of the 24 for the two users. Unless ignored, the signal would
  // end ps instead of letting the write fall short.
  const auto limit_files = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{10, 10};
    setrlimit(RLIMIT_FSIZE, &limit);
  };
  EXPECT_EQ(messages({.prepare = limit_files}), "ps: pswrite() error on write, wbs=2, bs=24\n");
  EXPECT_FALSE(exists(cache_path()));

  const std::string rest =
      "ps: /etc/ps_data, Permission denied\nps: Please notify your System Administrator\n";
  const std::pair<bool, std::string> cases[] = {{false, "ps: open() for write failed\n"},
                                                {true, "ps: unlink() failed\n"}};
  // The empty cache has to be replaced, so ps already fails at the unlink; without one, it gets as
  // far as the open.
  for (const auto& [present, first] : cases) {
    if (present) plant_cache("");
    make_file({.name = root_path("/etc/"), .mode = 0555});
    EXPECT_EQ(messages({.user = ordinary_user()}), first + rest);
  }
}

}  // namespace
}  // namespace velmora::test
