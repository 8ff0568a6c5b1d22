// The floors: the least that a kind of job can cost. They use nothing of Velmora's.
//
//   floor copy|scan|map|sort FILE
//   floor walk DIRECTORY
//   floor spawn COUNT PROGRAM [ARG...]

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Both the most that one read takes and the point at which `sort` writes out what it has gathered.
constexpr std::size_t kBlockSize = std::size_t{128} * 1024;

void must(bool succeeded) {
  if (succeeded) return;
  std::perror("floor");
  std::exit(2);
}

// One write must take everything: a short count ends the program just as an error does. An empty
// span passes, since 0 bytes are then both asked for and written.
void put(std::span<const char> bytes) {
  must(write(STDOUT_FILENO, bytes.data(), bytes.size()) == std::ssize(bytes));
}

// The span given to `take` lies in the static block, so it may be changed in place, as `map` does,
// but holds only until the next read. A failed open shows at the first read, which returns -1.
void for_each_block(const char* path, auto take) {
  alignas(4096) static char block[kBlockSize];
  const int fd = open(path, O_RDONLY);
  for (ssize_t count = 0; (count = read(fd, block, sizeof block)) != 0;) {
    must(count > 0);
    take(std::span(block, static_cast<std::size_t>(count)));
  }
}

void copy(char** operands) { for_each_block(operands[0], put); }

void scan(char** operands) {
  long lines = 0;
  for_each_block(operands[0], [&](std::span<char> block) {
    const std::string_view text(block.data(), block.size());
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string_view::npos; ++at) ++lines;
  });
  std::printf("%ld\n", lines);
}

void map(char** operands) {
  char table[256];
  for (int byte = 0; char& mapped : table) mapped = static_cast<char>(std::toupper(byte++));
  for_each_block(operands[0], [&](std::span<char> block) {
    // A plain `char` may be negative, so the cast keeps the index within 0 to 255.
    for (char& byte : block) byte = table[static_cast<unsigned char>(byte)];
    put(block);
  });
}

void sort(char** operands) {
  struct stat status {};
  must(stat(operands[0], &status) == 0);
  std::string text;
  text.reserve(static_cast<std::size_t>(status.st_size));
  for_each_block(operands[0],
                 [&](std::span<char> block) { text.append(block.data(), block.size()); });

  std::vector<std::string_view> lines;
  // The lines are views into `text`, without their newlines. `text` must therefore stay as it is
  // until the last of them is written.
  for (std::size_t at = 0, end = 0; (end = text.find('\n', at)) != std::string::npos;
       at = end + 1) {
    lines.emplace_back(&text[at], end - at);
  }
  std::sort(lines.begin(), lines.end());

  std::string block;
  for (const std::string_view line : lines) {
    block.append(line).push_back('\n');
    // A batch goes out once it reaches the block size, so it can be longer by part of a line. The
    // put after the loop writes the rest.
    if (block.size() < kBlockSize) continue;
    put(block);
    block.clear();
  }
  put(block);
}

// Opens each directory relative to its parent's descriptor, so no path is ever joined. One
// descriptor stays open per level of the recursion, and `closedir` closes `fd` along with the
// stream.
void walk_below(int parent, const char* path) {
  const int fd = openat(parent, path, O_RDONLY | O_DIRECTORY);
  DIR* const directory = fdopendir(fd);
  must(directory != nullptr);
  while (const dirent* entry = readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat status {};
    // A symbolic link is not followed, so a link to a directory is not entered and cannot lead the
    // walk in a circle.
    must(fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0);
    if (S_ISDIR(status.st_mode)) walk_below(fd, entry->d_name);
  }
  closedir(directory);
}

void walk(char** operands) { walk_below(AT_FDCWD, operands[0]); }

void spawn(char** operands) {
  for (int count = std::atoi(operands[0]); count > 0; --count) {
    const pid_t child = fork();
    // `execv` returns only on failure, with -1. The child then ends with status 255, which the
    // parent's check refuses.
    if (child == 0) _exit(execv(operands[1], operands + 1));
    int status = 0;
    must(waitpid(child, &status, 0) == child && status == 0);
  }
}

struct Floor {
  std::string_view name;
  void (*run)(char** operands);
};

constexpr Floor kFloors[] = {{"copy", copy}, {"scan", scan}, {"map", map},
                             {"sort", sort}, {"walk", walk}, {"spawn", spawn}};

}  // namespace

int main(int argc, char** argv) {
  for (const Floor& floor : kFloors) {
    if (argc < 3 || floor.name != argv[1]) continue;
    floor.run(argv + 2);
    return 0;
  }
  std::fputs("usage: floor copy|scan|map|sort|walk|spawn operand...\n", stderr);
  return 2;
}
