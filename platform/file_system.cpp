/*
 * Answers from the kernel what lies under a walked file and keeps each answer by device number.
 * Both public functions go through ask_once, which opens the file only when its device is not in
 * the cache yet. Block size and NFS come from fstatfs; the type's name comes from the line of
 * /proc/self/mountinfo whose mount number statx reports.
 */
#include "platform/file_system.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <string>
#include <unordered_map>

#include "platform/number.h"
#include "platform/reader.h"

namespace velmora {
namespace {

constexpr std::uint64_t kDefaultBlockSize = 1024;
constexpr std::size_t kMaxTypeLength = 16;

// One cache for each kind of answer. A failure may be the file's alone, so it is not remembered.
template <typename Answer>
const Answer* ask_once(const WalkEntry& file, std::optional<Answer> (*ask)(int fd)) {
  // The map belongs to the type Answer, not to `ask`: a second question with the same answer type
  // would be given the first one's answers.
  static std::unordered_map<dev_t, Answer> answers;
  const dev_t device = file.status.st_dev;
  if (const auto known = answers.find(device); known != answers.end()) return &known->second;

  // O_PATH needs no permission to read the file and does not wait on a FIFO. With O_NOFOLLOW it
  // yields a handle on the link itself.
  const Descriptor handle =
      open_at(file.directory, file.name, O_PATH | (S_ISLNK(file.status.st_mode) ? O_NOFOLLOW : 0));
  const std::optional<Answer> answer = handle ? ask(handle.get()) : std::nullopt;
  // Elements of an unordered_map stay in place when it grows, and none is erased here, so the view
  // that file_system_type gives out remains valid.
  return answer ? &answers.emplace(device, *answer).first->second : nullptr;
}

std::optional<FileSystem> ask_properties(int fd) {
  struct statfs record {};
  if (fstatfs(fd, &record) != 0) return std::nullopt;
  const auto size =
      static_cast<std::uint64_t>(record.f_bsize != 0 ? record.f_bsize : record.f_frsize);
  return FileSystem{size != 0 ? size : kDefaultBlockSize, record.f_type == NFS_SUPER_MAGIC};
}

// Only the table of mounts has the names. A line there begins with the number of the mount, and
// the type follows a lone "-".
std::optional<std::string> ask_type(int fd) {
  constexpr std::string_view kSeparator = " - ";
  struct statx status {};
  if (statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &status) != 0) return std::nullopt;
  const Descriptor table = open_file("/proc/self/mountinfo", O_RDONLY);
  if (!table) return std::nullopt;

  LineReader lines(table.get());
  while (std::optional<std::string_view> line = lines.next()) {
    if (std::cmp_not_equal(take_digits(*line), status.stx_mnt_id)) continue;
    const std::size_t separator = line->find(kSeparator);
    if (separator == std::string_view::npos) break;
    line->remove_prefix(separator + kSeparator.size());
    const std::string_view type = line->substr(0, line->find(' '));
    return std::string(type == "nfs4" ? "nfs" : type.substr(0, kMaxTypeLength));
  }
  // Reached when no line matched, when the matching one had no separator, or when reading failed;
  // ENODEV stands for the first two.
  errno = lines.error() != 0 ? lines.error() : ENODEV;
  return std::nullopt;
}

}  // namespace

std::optional<FileSystem> file_system_of(const WalkEntry& file) {
  const FileSystem* const answer = ask_once(file, ask_properties);
  return answer != nullptr ? std::optional(*answer) : std::nullopt;
}

std::optional<std::string_view> file_system_type(const WalkEntry& file) {
  const std::string* const answer = ask_once(file, ask_type);
  return answer != nullptr ? std::optional<std::string_view>(*answer) : std::nullopt;
}

}  // namespace velmora
