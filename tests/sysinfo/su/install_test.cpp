/*
 * Runs the CMake scripts that install su, each time on a scratch root. One writes the default
 * settings but leaves edited ones alone; the other sets the set-uid bit, and must refuse when a
 * directory on the way is a link or can be written by others than root.
 */
#include "tests/support/process.h"
#include "tests/support/sandbox.h"
#include "tests/support/scratch.h"

namespace velmora::test {
namespace {

// CMake needs the -D in front of the -P to pass it to the script. The stage becomes DESTDIR, which
// is empty for an install in place.
bool install(const std::string& script, const std::string& root, const std::string& stage = "") {
  return run({.argv = {CMAKE_PROGRAM, "-Droot=" + root, "-P", SU_SOURCE "/" + script},
              .env = {"PATH=/usr/bin:/bin", "DESTDIR=" + stage}})
             .status == 0;
}

TEST(SuInstall, KeepsEditedDefaults) {
  const Scratch scratch;
  ASSERT_TRUE(install("InstallDefaults.cmake", scratch.path()));
  EXPECT_NE(read_file("etc/default/su").find("\nINITGROUPS=YES\n"), std::string::npos);
  make_file({"etc/default/su", "edited\n"});
  ASSERT_TRUE(install("InstallDefaults.cmake", scratch.path()));
  EXPECT_EQ(read_file("etc/default/su"), "edited\n");
}

TEST(SuInstall, IsSetuidOnlyInARootOfRootsOwn) {
  REQUIRE_ROOT();
  REQUIRE_SANDBOX();
  // A file that its group can write is no obstacle, nor is a link in place of a file. A writable
  // directory is one, even above the root or with the sticky bit.
  const std::pair<File, bool> cases[] = {
      {{.name = "above/root/etc/ps_data", .mode = 0664}, true},
      {{.name = "above/root/usr/bin/sh", .link = "../../sbin/sh"}, true},
      {{.name = "above/root/etc", .link = "/var/tmp"}, false},
      {{.name = "above/root/etc", .link = "../root2"}, false},
      {{.name = "above/root/ps_data/", .mode = 0775}, false},
      {{.name = "above/root/etc/", .mode = 0775}, false},
      {{.name = "above/root/", .mode = 01777}, false},
      {{.name = "above/", .mode = 0757}, false},
  };
  for (const auto& [file, allowed] : cases) {
    const Scratch scratch({{"above/root/usr/bin/su", "", 0755}, file});
    EXPECT_EQ(install("InstallSetuid.cmake", scratch.path() + "/above/root"), allowed) << file.name;
    EXPECT_EQ(status_of("above/root/usr/bin/su").st_mode & ALLPERMS, allowed ? 04755U : 0755U);
  }

  const Scratch scratch({{"root/usr/bin/su", "", 0755}, {.name = "link", .link = "root"}});
  const std::string root = scratch.path() + "/root";
  EXPECT_FALSE(install("InstallSetuid.cmake", scratch.path() + "/link"));
  EXPECT_FALSE(install("InstallSetuid.cmake", root, scratch.path()));
  // Comes last, as the tree is no longer root's afterwards.
  scratch.give_to(ordinary_user());
  EXPECT_FALSE(install("InstallSetuid.cmake", root));
}

}  // namespace
}  // namespace velmora::test
