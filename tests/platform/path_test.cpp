/*
 * Checks the splitting of paths into directory and name, and the opening of paths too long for one
 * system call.
 */
#include "platform/path.h"

#include <gtest/gtest.h>

#include "tests/support/scratch.h"

namespace velmora::test {
namespace {

TEST(Path, TakesNamesApart) {
  const struct {
    std::string_view path, directory, name;
  } cases[] = {{"a", ".", "a"},  {"a/b", "a", "b"}, {"a//b//", "a", "b"}, {"a/", ".", "a"},
               {"/a", "/", "a"}, {"//", "/", "/"},  {"", ".", ""}};
  // Trailing and doubled slashes do not count, so a//b// gives a and b.
  for (const auto& [path, directory, name] : cases) {
    EXPECT_EQ(dirname(path), directory) << path;
    EXPECT_EQ(basename(path), name) << path;
  }
}

TEST(Path, ReachesAFileByAPathOfAnyLength) {
  const Scratch scratch({{"d/e/f"}});
  const struct {
    std::string path, same_as;
  } cases[] = {{repeated("d/../", 3000) + "d/e/f", "d/e/f"},
               {"d" + repeated("/", 9000) + "e", "d/e"},
               {"d" + repeated("/", 9000), "d"}};
  for (const auto& [path, same_as] : cases) {
    // The first path has 15,005 bytes, beyond PATH_MAX, so fstatat gets an open directory and a
    // short rest. Comparing file identities shows that the same file was reached.
    const std::optional<AnchoredPath> place = anchor_path(path.c_str());
    struct stat status {};
    ASSERT_TRUE(place && fstatat(place->directory(), place->rest, &status, 0) == 0) << same_as;
    EXPECT_EQ(FileId(status), FileId(status_of(same_as)));
  }
  EXPECT_FALSE(anchor_path(repeated("no/", 2000).c_str()));
}

}  // namespace
}  // namespace velmora::test
