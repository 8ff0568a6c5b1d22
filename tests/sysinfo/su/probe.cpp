// Stands in for the shell or command of su, and prints what it was given, a line for each kind.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <span>

namespace {

void print_words(const char* title, char** words) {
  std::printf("%s:", title);
  for (; *words != nullptr; ++words) std::printf(" %s", *words);
  std::printf("\n");
}

}  // namespace

int main(int, char** argv) {
  print_words("argv", argv);
  print_words("env", environ);

  uid_t users[3];
  gid_t groups[64];
  getresuid(&users[0], &users[1], &users[2]);
  std::printf("ids: %u %u %u %u\ngroups:", users[0], users[1], users[2], getgid());
  for (const gid_t group : std::span(groups, getgroups(std::size(groups), groups))) {
    std::printf(" %u", group);
  }

  std::printf("\nopen:");
  for (int fd = 0; fd < 64; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0) std::printf(" %d", fd);
  }
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  std::printf("\nfile limit: %lu", limit.rlim_cur);

  char directory[4096];
  std::printf("\nnice: %d\ncwd: %s\n", getpriority(PRIO_PROCESS, 0),
              getcwd(directory, sizeof directory));
}
