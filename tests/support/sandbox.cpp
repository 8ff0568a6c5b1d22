/*
 * Runs the tests three processes deep: the first child makes the namespaces, the second arranges
 * the mounts as the first process of the new one, and the third calls the tests. Exit statuses
 * carry the result back up, and kNoSandbox among them makes run_sandboxed call the tests directly
 * instead. Mount adds further mounts for a scope and throws outside the sandbox.
 */
#include "tests/support/sandbox.h"

#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/descriptor.h"
#include "platform/format.h"
#include "platform/root.h"
#include "tests/support/must.h"
#include "tests/support/paths.h"
#include "tests/support/scratch.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

constexpr int kNoSandbox = 125;

// Set in the guarding process before it forks, so the tests inherit true while the outer processes
// keep false.
bool in_sandbox = false;

// Runs `body` in a child, reaps any orphans meanwhile, and gives the child's status.
int in_child(auto body) {
  const pid_t child = fork();
  must(child >= 0, "fork");
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    try {
      const int status = body();
      // _exit does not flush the stdio buffers, so without this the last output of the tests could
      // be lost.
      std::fflush(nullptr);
      _exit(status);
    } catch (const std::system_error& error) {
      std::fprintf(stderr, "no sandbox: %s\n", error.what());
      _exit(kNoSandbox);
    }
  }
  int status = 0;
  for (pid_t ended = 0; ended != child;) must((ended = wait(&status)) >= 0, "wait");
  // An end by signal is given as shells do: SIGKILL, 9, becomes 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The numbers are read first, because after unshare they stay unmapped until the maps are written.
// An ordinary user must deny setgroups before the kernel accepts a gid_map. The new process
// namespace takes in only later children, hence the second fork in run_sandboxed.
void enter_namespaces() {
  const uid_t user = getuid();
  const gid_t group = getgid();
  must(unshare(CLONE_NEWNS | CLONE_NEWPID | (user == 0 ? 0 : CLONE_NEWUSER)) == 0, "unshare");
  if (user == 0) return;
  make_file({"/proc/self/setgroups", "deny"});
  make_file({"/proc/self/uid_map", formatted("%d %d 1", user, user)});
  make_file({"/proc/self/gid_map", formatted("%d %d 1", group, group)});
}

void mount_new(const char* type, const std::string& target, const char* options) {
  must(mount(type, target.c_str(), type, 0, options) == 0, "mount " + target);
}

// The build directory may lie under /tmp, or where an ordinary user cannot reach it. It is put
// back in its place once such directories have been covered.
void cover_directories() {
  const fs::path build = fs::canonical(build_directory());
  const Descriptor handle = open_file(build.c_str(), O_PATH);
  mount_new("tmpfs", "/tmp", "mode=1777");
  mount_new("tmpfs", "/var/tmp", "mode=1777");
  fs::path ancestor;
  // For /root/src/build with /root at mode 0700, /root is covered by an empty file system;
  // /root/src is then gone and skipped, and create_directories makes the path anew.
  for (const fs::path& component : build.parent_path()) {
    ancestor /= component;
    if (exists(ancestor) && (status_of(ancestor).st_mode & S_IXOTH) == 0) {
      mount_new("tmpfs", ancestor, "mode=755");
    }
  }
  fs::create_directories(build);
  const std::string source = formatted("/proc/self/fd/%d", handle.get());
  must(mount(source.c_str(), build.c_str(), nullptr, MS_BIND, nullptr) == 0, "bind");
}

// The order matters: mounts made after the recursive change stay writable, and the private
// propagation keeps them from the host. cover_directories reaches its handle through /proc/self,
// so it needs the new /proc.
void arrange_mounts() {
  mount_attr read_only{.attr_set = MOUNT_ATTR_RDONLY, .propagation = MS_PRIVATE};
  must(mount_setattr(AT_FDCWD, "/", AT_RECURSIVE, &read_only, sizeof read_only) == 0, "remount");
  mount_new("proc", "/proc", nullptr);
  mount_new("devpts", "/dev/pts", "ptmxmode=666,mode=620");
  cover_directories();
}

}  // namespace

int run_sandboxed(int (*tests)()) {
  const int status = in_child([&] {
    enter_namespaces();
    // The first process of the new namespace is deaf to most signals, so it only stands guard.
    return in_child([&] {
      arrange_mounts();
      // Programs that root executes get no capability outside the bounding set, so they cannot
      // regain this one.
      must(prctl(PR_CAPBSET_DROP, CAP_SYS_TIME) == 0, "drop the right to set the clock");
      fs::current_path("/tmp");
      in_sandbox = true;
      return in_child(tests);
    });
  });
  return status == kNoSandbox ? tests() : status;
}

bool sandboxed() { return in_sandbox; }

bool is_root() { return getuid() == 0; }

// The target is made absolute so that the destructor finds it after a change of directory. For a
// bind the kernel ignores the type.
Mount::Mount(const std::string& source, const std::string& target, unsigned long flags,
             const std::string& options)
    : target_(fs::absolute(target)) {
  if (!sandboxed()) throw std::logic_error("a mount outside the sandbox");
  must(mount(source.c_str(), target_.c_str(), "tmpfs", flags, options.c_str()) == 0,
       "mount " + target_);
}

// Detaching succeeds even while files in the mount are still open.
Mount::~Mount() { umount2(target_.c_str(), MNT_DETACH); }

Mount Mount::tmpfs(const std::string& directory, const std::string& options) {
  return {"tmpfs", directory, 0, options};
}

Mount Mount::over_root(std::string_view directory) {
  return tmpfs(root_path(directory), "mode=755");
}

Mount Mount::bind(const std::string& source, const std::string& target) {
  return {source, target, MS_BIND, ""};
}

}  // namespace velmora::test
