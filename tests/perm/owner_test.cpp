// chown and chgrp.

#include <unistd.h>

#include "tests/support/cases.h"
#include "tests/support/must.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

using Words = std::vector<std::string>;

// A directory stands before its contents. The order matters, because the test below gathers the
// changed names in this order and compares them as one string.
const std::vector<File> kTree = {
    {"d/"},   {"d/f"},  {.name = "d/broken", .link = "nowhere"}, {.name = "d/l", .link = "../out"},
    {"out/"}, {"out/f"}};

TEST(Owner, ChangesExactlyTheFilesMeant) {
  REQUIRE_ROOT();
  // Without -h a link given as an operand is followed, and with -R the tree behind it is walked.
  // Links met inside a tree are themselves changed and not followed, so out stays as it was. With
  // -hR a link operand is changed and its target left alone.
  const std::pair<Words, std::string> changes[] = {
      {{"7", "d"}, "d/ "},
      {{"7", "d/l"}, "out/ "},
      {{"-h", "7", "d/l", "d/broken"}, "d/broken d/l "},
      {{"-R", "7", "d"}, "d/ d/f d/broken d/l "},
      {{"-R", "7", "d/l"}, "out/ out/f "},
      {{"-hR", "7", "d/l", "out/f"}, "d/l out/f "},
  };
  for (const std::string command : {"chown", "chgrp"}) {
    // Each row is copied, since the command's name is put in front of its words, and the row is
    // needed again for chgrp.
    for (auto [argv, expected] : changes) {
      argv.insert(argv.begin(), command);
      SCOPED_TRACE(testing::PrintToString(argv));
      const Scratch scratch(kTree);
      // Both IDs start at 3, which is neither root's 0 nor the new 7, so an untouched file can be
      // told from a changed one.
      scratch.give_to(3);
      EXPECT_EQ(run({.argv = argv}).status, 0);
      std::string changed;
      for (const File& file : kTree) {
        const struct stat status = status_of(file.name);
        // The status has to be that of a link itself, for d/broken has no target to ask about.
        if ((command == "chown" ? status.st_uid : status.st_gid) == 7) changed += file.name + " ";
        // The command must leave the other ID as it was.
        EXPECT_EQ(command == "chown" ? status.st_gid : status.st_uid, 3U);
      }
      EXPECT_EQ(changed, expected);
    }
  }
}

TEST(Owner, DoesNotFollowALinkThatTakesThePlaceOfTheTree) {
  REQUIRE_ROOT();
  const Scratch scratch({{"d/"}, {"victim", "", 04755}});
  scratch.give_to(ordinary_user());
  // The complaints about these fill the pipe, and hold chown in the walk until they are read.
  for (int i = 0; i < 2000; ++i) make_file({"d/" + repeated("x", 240) + std::to_string(i)});
  Process chown(
      {.argv = {"chown", "-R", std::to_string(ordinary_user()), "d"}, .user = ordinary_user()});
  // The first complaint shows that chown is already at work inside d. Swapping the name any
  // earlier would test an ordinary link operand instead.
  chown.expect_error("Operation not permitted");
  must(rename("d", "moved") == 0, "rename");
  // The directory itself comes after its contents, so a chown that went back to it by the name d
  // would now reach victim. The user owns victim, so that call would succeed and leave its mark on
  // the mode.
  make_file({.name = "d", .link = "victim"});
  chown.finish();
  EXPECT_EQ(status_of("victim").st_mode & ALLPERMS, 04755U);  // any chown clears set-user-ID
}

TEST(Owner, TakesNamesAndNumbers) {
  REQUIRE_ROOT();
  const Scratch scratch({{"f"}});
  // The steps build on one another: each changes one ID of the same file and must keep what the
  // step before left in the other. 65535 is the highest user number taken, while a group may go
  // beyond 16 bits.
  const std::tuple<Words, uid_t, gid_t> steps[] = {{{"chown", "65535", "f"}, 65535, 0},
                                                   {{"chgrp", "70000", "f"}, 65535, 70000},
                                                   {{"chown", "root", "f"}, 0, 70000},
                                                   {{"chgrp", "root", "f"}, 0, 0}};
  for (const auto& [argv, user, group] : steps) {
    EXPECT_EQ(run({.argv = argv}).status, 0);
    EXPECT_EQ(status_of("f").st_uid, user);
    EXPECT_EQ(status_of("f").st_gid, group);
  }
}

TEST(Owner, RefusesBadCommandLines) {
  const std::string chown = "QV:chown: ERROR: ";
  const std::string chgrp = "QV:chgrp: ERROR: ";
  const std::string chown_usage = "QV:chown: TO FIX: Usage: chown [-h] [-R] uid file ...\n";
  const std::string chgrp_usage = "QV:chgrp: TO FIX: Usage: chgrp [-h] [-R] gid file...\n";
  // The numbers lie just past a limit: 65536 for users, 2^64 to catch overflow, and 2^32, which
  // would wrap to 0, root's group. The value 4294967295 is -1 as a group ID, which the system call
  // takes as "leave unchanged", so it has to be refused.
  const std::pair<Words, std::string> mistakes[] = {
      {{"chown", "-x"},
       chown + "Illegal option -- x\n" + chown + "Incorrect usage\n" + chown_usage},
      {{"chown", "-x", "0", "f"}, chown + "Illegal option -- x\n" + chown_usage},
      {{"chown", "65536", "f"}, chown + "Numeric user id too large\n"},
      {{"chown", "18446744073709551616", "f"}, chown + "Numeric user id too large\n"},
      {{"chown", "0:0", "f"}, chown + "Unknown user id: 0:0\n"},
      {{"chown", "", "f"}, chown + "Unknown user id: \n"},
      {{"chgrp", "0"}, chgrp + "Incorrect usage\n" + chgrp_usage},
      {{"chgrp", "-x"}, chgrp + "Illegal option -- x\n" + chgrp_usage},
      {{"chgrp", "", "f"}, chgrp + "Unknown group: \n"},
      {{"chgrp", "4294967295", "f"}, chgrp + "Unknown group: 4294967295\n"},
      {{"chgrp", "4294967296", "f"}, chgrp + "Unknown group: 4294967296\n"},
  };
  for (const auto& [argv, err] : mistakes) expect_cases({{.argv = argv, .err = err, .status = 4}});
}

TEST(Owner, CountsMissingFiles) {
  const std::string missing = ": ERROR: no: No such file or directory\n";
  // For the same 256 failures chown stops its count at 255, while chgrp ends with 1.
  for (const auto& [command, status] : {std::pair{"chown", 255}, std::pair{"chgrp", 1}}) {
    Words argv = {command, "0"};
    argv.resize(argv.size() + 256, "no");
    expect_cases({{.name = command,
                   .argv = argv,
                   .err = repeated("QV:" + (command + missing), 256),
                   .status = status}});
  }
}

TEST(Owner, MeetsFailuresInItsOwnOrder) {
  REQUIRE_ROOT();
  const Scratch scratch({{"mine/roots/f"}, {"shut/", "", 0400}});
  scratch.give_to(ordinary_user());
  // After give_to everything is the user's; these two go back to root, so the user's attempts on
  // them fail while mine itself can be changed.
  for (const char* name : {"mine/roots", "mine/roots/f"}) must(chown(name, 0, 0) == 0, "chown");
  const auto as_user = [](const std::string& command) {
    return run({.argv = {command, "-R", std::to_string(ordinary_user()), "shut", "mine"},
                .user = ordinary_user()});
  };

  // chown works on contents before their directory, so f is reported ahead of roots. The status
  // counts the operands that failed, shut and mine, and not the three messages.
  const Outcome owner = as_user("chown");
  EXPECT_EQ(owner.err,
            "QV:chown: ERROR: shut: Permission denied\n"
            "QV:chown: ERROR: f: Operation not permitted\n"
            "QV:chown: ERROR: roots: Operation not permitted\n");
  EXPECT_EQ(owner.status, 2);
  // chgrp tries the directory first and does not enter it after a failure, so f is not mentioned.
  // The second run can use the same files because the first could not change roots or f.
  const Outcome group = as_user("chgrp");
  EXPECT_EQ(group.err,
            "QV:chgrp: ERROR: shut: Permission denied\n"
            "QV:chgrp: ERROR: roots: Operation not permitted\n");
  EXPECT_EQ(group.status, 2);
}

}  // namespace
}  // namespace velmora::test
