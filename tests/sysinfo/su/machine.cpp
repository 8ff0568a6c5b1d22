/*
 * Builds the machine on which su is tested: accounts, groups, terminals, a set-uid copy of su and
 * a socket in place of the system logger. SetUp() makes the empty machine first, because the rest
 * is written into it. Tests then read the log with system_log(), and with probed() what the
 * command started by su reported.
 */
#include "tests/sysinfo/su/machine.h"

#include <crypt.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include "platform/format.h"
#include "platform/root.h"
#include "tests/support/must.h"
#include "tests/support/paths.h"
#include "tests/support/scratch.h"

namespace velmora::test {
namespace {

std::string hash_for(const std::string& name) {
  return crypt((name + "-secret").c_str(), "$6$salt$");
}

void make_users() {
  const struct {
    std::string name;
    uid_t id;
    // Worked out from name, which must therefore be declared before it.
    std::optional<std::string> hash = hash_for(name);
    std::string home = "/var/tmp";
    std::string shell = SU_PROBE;
  } users[] = {
      {.name = "root", .id = 0, .home = "/"},
      {"toor", 0},
      {"admin", kAdmin},
      {"guest", kGuest},
      {.name = "open", .id = 1003, .hash = "", .shell = ""},
      {"locked", 1004, "!" + hash_for("locked")},
      {"starred", 1005, "*0"},
      {"garbled", 1006, "$6$salt$"},
      {"lost", 1007, std::nullopt},
      {.name = "broken", .id = 1008, .home = "/" + repeated("long/", 99), .shell = "/none"},
  };
  std::string passwd;
  std::string shadow;
  for (const auto& [name, id, hash, home, shell] : users) {
    passwd += formatted("%s:x:%d:%d::%s:%s\n", name, id, id, home, shell);
    // An account without a hash, such as lost, gets no line in shadow at all, unlike open, whose
    // hash is empty.
    if (hash) shadow += formatted("%s:%s:1::::::\n", name, *hash);
  }
  make_file({"/etc/nsswitch.conf", "passwd: files\ngroup: files\nshadow: files\n"});
  make_file({"/etc/passwd", passwd});
  make_file({"/etc/shadow", shadow, 0600});
  make_file({"/etc/group", "root:x:0:nobody,admin\nstaff:x:50:guest\n"});
}

void make_terminals() {
  make_file({"/dev/pts/"});
  // Without this mode, ordinary users could not open the ptmx of a new devpts.
  must(mount("devpts", "/dev/pts", "devpts", 0, "ptmxmode=666") == 0, "mount /dev/pts");
  make_file({.name = "/dev/ptmx", .link = "pts/ptmx"});
  must(mknod("/dev/tty", S_IFCHR | 0666, makedev(5, 0)) == 0, "mknod /dev/tty");
}

}  // namespace

void Su::SetUp() {
  REQUIRE_ROOT();
  REQUIRE_SANDBOX();
  machine_ = std::make_unique<EmptyMachine>();
  make_users();
  make_terminals();
  make_file({kSetuidSu, read_file(program("su")), 04755});

  // Must not block, as system_log() reads until nothing is left.
  system_log_.reset(socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0));
  const sockaddr_un address{AF_UNIX, "/dev/log"};
  must(bind(system_log_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0,
       "bind /dev/log");
}

void Su::set_defaults(const std::string& lines) {
  make_file({root_path("/etc/default/su"), lines, 0644});
}

// Empties the socket, so a second call gives only what has come since. Of each message the number
// in front and the text after "su:" are kept, without the time between them.
std::string Su::system_log() const {
  std::string messages;
  char block[1024];
  for (ssize_t count = 0; (count = read_some(system_log_.get(), block)) > 0;) {
    const std::string message(block, static_cast<std::size_t>(count));
    messages += message.substr(0, message.find('>') + 1);
    messages += message.substr(message.find(" su:") + 4) + "\n";
  }
  return messages;
}

std::string probed(const Outcome& outcome, const std::string& title) {
  const std::size_t line = outcome.out.find(title + ":");
  // Without the title, all output is returned, so that a failed comparison shows what happened.
  if (line == std::string::npos) return outcome.out + outcome.err;
  const std::size_t start = line + title.size() + 1;
  const std::string rest =
      outcome.out.substr(start, outcome.out.find_first_of("\r\n", start) - start);
  return rest.empty() ? rest : rest.substr(1);
}

}  // namespace velmora::test
