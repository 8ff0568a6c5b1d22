/*
 * Walks small trees and checks which visits come out, how links are treated and how the walk copes
 * with changes made under it. Several tests call next by hand, swap a file or directory for a
 * link, and then go on, so the order of these steps is the test itself.
 */
#include "platform/walk.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/file_mode.h"
#include "tests/support/scratch.h"

namespace velmora::test {
namespace {

using Visits = std::vector<std::pair<std::string, Visit>>;

// Sorted by path; a directory's own two visits stay in order.
Visits visits(TreeWalk& walk) {
  Visits seen;
  while (const WalkEntry* entry = walk.next()) seen.emplace_back(entry->path, entry->visit);
  // The file system may list entries in any order, so the visits are sorted before they are
  // compared.
  std::ranges::stable_sort(seen, {}, &Visits::value_type::first);
  return seen;
}

TEST(Walk, FollowsLinksOnlyWhenTold) {
  const Scratch scratch(
      {{"d/f"}, {.name = "d/up", .link = "."}, {.name = "d/x", .link = "nowhere"}});
  TreeWalk plain("d/");
  EXPECT_EQ(visits(plain), (Visits{{"d/", Visit::Enter},
                                   {"d/", Visit::Leave},
                                   {"d/f", Visit::File},
                                   {"d/up", Visit::File},
                                   {"d/x", Visit::File}}));
  // d/up leads back to d itself and must end as a cycle, not an endless descent.
  TreeWalk following("d", {.follow = FollowLinks::Always, .examine_files = false});
  EXPECT_EQ(visits(following), (Visits{{"d", Visit::Enter},
                                       {"d", Visit::Leave},
                                       {"d/f", Visit::File},
                                       {"d/up", Visit::Cycle},
                                       {"d/x", Visit::BrokenLink}}));
  TreeWalk missing("no");
  EXPECT_EQ(visits(missing), (Visits{{"no", Visit::NoStatus}}));
}

TEST(Walk, DoesNotEnterALinkThatIsSwappedIn) {
  const Scratch scratch({{"d/"}, {"secret/f"}});
  TreeWalk walk("d");
  ASSERT_EQ(walk.next()->visit, Visit::Enter);
  // The directory has been announced but its entries not yet asked for. Were the link followed
  // now, secret/f would appear among the visits.
  std::filesystem::remove("d");
  make_file({.name = "d", .link = "secret"});
  EXPECT_EQ(visits(walk), (Visits{{"d", Visit::Unreadable}}));
}

TEST(Walk, NeverChangesAModeThroughALinkThatIsSwappedIn) {
  const Scratch scratch({{"d/f"}, {"secret", "", 0600}});
  TreeWalk walk("d");
  walk.next();
  // The first call gave the directory, this one the file. The entry is used after the swap,
  // through its directory descriptor and name.
  const WalkEntry* const file = walk.next();
  std::filesystem::remove("d/f");
  make_file({.name = "d/f", .link = "../secret"});
  EXPECT_FALSE(change_mode_unless_link(file->directory, file->name, 0666));
  EXPECT_EQ(status_of("secret").st_mode & ALLPERMS, 0600U);
}

TEST(Walk, TakesAnyDepthWithFewDescriptors) {
  constexpr int kDepth = 3000;
  const Scratch scratch({{.name = "top/link", .link = "../deep"}, {"deep/"}});
  Descriptor directory = open_file("deep", O_PATH);
  // Built level by level from a descriptor, since the full path would have about 12,000 bytes,
  // more than one call accepts.
  for (int i = 0; i < kDepth; ++i) {
    ASSERT_EQ(mkdirat(directory.get(), "sub", 0755), 0);
    ASSERT_TRUE(open_at(directory.get(), "file", O_CREAT | O_WRONLY));
    directory = open_at(directory.get(), "sub", O_PATH);
  }
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  // Only the soft limit is lowered, so it can be raised again afterwards. The checks until then
  // are EXPECTs, which do not leave the test before that happens.
  const rlimit few{.rlim_cur = 32, .rlim_max = limit.rlim_max};
  setrlimit(RLIMIT_NOFILE, &few);

  int files = 0;
  int left = 0;
  for (TreeWalk walk("top", {.follow = FollowLinks::Always}); const auto* entry = walk.next();) {
    // The directory and name must work at any depth, even where the whole path is too long to use.
    EXPECT_EQ(faccessat(entry->directory, entry->name, F_OK, 0), 0);
    files += entry->visit == Visit::File;
    left += entry->visit == Visit::Leave;
  }
  setrlimit(RLIMIT_NOFILE, &limit);
  EXPECT_EQ(files, kDepth);
  // The 3000 nested directories, top, and deep, which is reached through the link.
  EXPECT_EQ(left, kDepth + 2);
}

}  // namespace
}  // namespace velmora::test
