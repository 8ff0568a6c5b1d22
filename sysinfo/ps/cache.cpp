/*
 * Keeps the device and user tables on disk, so that ps need not build them on each run.
 * load_tables first tries readata, which locks the file, turns down an empty or outdated one and
 * passes the rest to read_tables. Failing that, getdev and getpasswd build the tables and wrdata
 * stores them. The entries are written as they lie in memory, after a big-endian count, so a
 * change to an entry type changes the file format.
 */
#include "sysinfo/ps/cache.h"

#include <unistd.h>

#include <cstdint>
#include <span>
#include <string>

#include "platform/message.h"
#include "platform/record_lock.h"
#include "platform/root.h"
#include "platform/system_calls.h"
#include "platform/walk.h"
#include "sysinfo/ps/report.h"

namespace velmora::ps {
namespace {

constexpr std::string_view kCacheName = "/etc/ps_data";
constexpr uid_t kCacheOwner = 0;
constexpr gid_t kCacheGroup = 3;
constexpr mode_t kCacheMode = 0664;
constexpr mode_t kCacheMask = 002;

using Count = BigEndian<std::uint32_t>;

// Reads the tables one after another. left_ is how many bytes of the file are still unread, and it
// limits the memory that a count can ask for.
class CacheReader {
 public:
  CacheReader(int fd, off_t size) : fd_(fd), left_(size) {}

  template <typename Entry>
  bool read_table(std::vector<Entry>& table, std::string_view no_memory) {
    Count count;
    if (!psread(writable_bytes(std::span(&count, 1)))) return false;
    // Computed in off_t rather than in the 32 bits of the count, and compared with left_ before
    // memory is reserved, so a damaged count ends as a short read.
    const off_t size = off_t{count} * off_t{sizeof(Entry)};
    if (size > left_) return short_read(left_, size);
    reserve(table, count, no_memory, untranslated_error(ENOMEM));
    table.resize(count);
    return psread(writable_bytes(std::span(table)));
  }

  bool at_end() const { return left_ == 0; }

 private:
  static bool short_read(off_t count, off_t size) {
    report("ps: psread() error on read, rbs=%d, bs=%d\n", count, size);
    return false;
  }

  bool psread(std::span<char> buffer) {
    const ssize_t count = read_fully(fd_, buffer);
    if (count != std::ssize(buffer)) return short_read(count, std::ssize(buffer));
    left_ -= count;
    return true;
  }

  int fd_;
  off_t left_;
};

// On a file system without locks the cache is trusted only if nobody can be counting on one.
bool lock_for_reading(int fd) {
  if (lock_file(fd, Lock::Read)) return true;
  // Only EINVAL is taken to mean that the file system has no locks; after another failure the
  // cache is not used.
  if (errno != EINVAL) return false;
  const std::optional<int> enabled = kernel_setting("enable_lockd");
  if (!enabled) report("Can't read enable_lockd value (errno: %d)\n", errno);
  // An empty optional does not equal 0, so a setting that cannot be read counts as enabled and the
  // cache is passed over.
  return enabled == 0;
}

// Times are compared in whole seconds, so a change in the very second of the write counts as
// later: with both at 1000 the cache is stale.
bool changed_since(const struct stat& status, std::time_t time) {
  return status.st_mtime >= time || status.st_ctime >= time;
}

// The host leaves the times of the directory alone when it makes a terminal, so each is looked at.
// Only its change time counts: the other moves with every character shown.
bool has_new_terminal(std::time_t written) {
  for (TreeWalk walk("/dev/pts"); const WalkEntry* entry = walk.next();) {
    if (entry->visit == Visit::Enter && changed_since(entry->status, written)) return true;
    if (entry->visit == Visit::File && entry->status.st_ctime >= written) return true;
  }
  return false;
}

bool is_stale(std::time_t written) {
  for (const char* source : {"/dev", "/etc/passwd"}) {
    struct stat status {};
    // A source that cannot be examined counts as changed, which at worst costs a rebuild.
    if (stat(source, &status) != 0 || changed_since(status, written)) return true;
  }
  return has_new_terminal(written);
}

std::optional<Tables> readata(const std::string& path) {
  const Descriptor file = open_file(path.c_str(), O_RDONLY);
  struct stat status {};
  // The status is taken after the lock, so that where locks work the size is not that of a file
  // still being written.
  if (!file || !lock_for_reading(file.get()) || fstat(file.get(), &status) != 0) return {};
  if (status.st_size == 0 || is_stale(status.st_mtime)) return {};
  std::optional<Tables> tables = read_tables(file.get(), status.st_size);
  // The file is damaged or cut short, and is removed so that no later ps reads it.
  if (!tables) unlink(path.c_str());
  return tables;
}

void pswrite(const std::string& path, int fd, std::string_view bytes) {
  // write_all tells only success or failure, so the offsets before and after show how much was
  // written. Nothing written is reported as -1.
  const off_t start = lseek(fd, 0, SEEK_CUR);
  if (write_all(fd, bytes)) return;
  const off_t written = lseek(fd, 0, SEEK_CUR) - start;
  report("ps: pswrite() error on write, wbs=%d, bs=%d\n", written > 0 ? written : -1, bytes.size());
  unlink(path.c_str());
}

template <typename Entry>
void write_table(const std::string& path, int fd, const std::vector<Entry>& table) {
  const Count count = static_cast<std::uint32_t>(table.size());
  pswrite(path, fd, bytes_of(std::span(&count, 1)));
  pswrite(path, fd, bytes_of(std::span(table)));
}

void report_unwritable(std::string_view call) {
  report("ps: %s failed\nps: %s, %s\nps: Please notify your System Administrator\n", call,
         kCacheName, untranslated_error(errno));
}

void wrdata(const std::string& path, const Tables& tables) {
  // A stricter inherited mask would take bits from kCacheMode; with 002 the mode stays 0664.
  umask(kCacheMask);
  // A file that was not there is no failure, since the aim is only that the name is free for
  // O_EXCL.
  if (unlink(path.c_str()) != 0 && errno != ENOENT) return report_unwritable("unlink()");
  const Descriptor file = open_file(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, kCacheMode);
  if (!file && errno == EEXIST) return;  // another ps is writing the same tables
  if (!file) return report_unwritable("open() for write");
  if (!lock_file(file.get(), Lock::Write)) return;
  std::ignore = fchown(file.get(), kCacheOwner, kCacheGroup);  // only root can
  write_table(path, file.get(), tables.devl);
  write_table(path, file.get(), tables.ud);
}

}  // namespace

std::optional<Tables> read_tables(int fd, off_t size) {
  CacheReader reader(fd, size);
  Tables tables;
  // The tables come in the order in which wrdata writes them, and bytes after the second make the
  // file invalid.
  if (reader.read_table(tables.devl, "ps: malloc() for device table failed, %s\n") &&
      reader.read_table(tables.ud, "ps: not enough memory for udata table\n") && reader.at_end()) {
    return tables;
  }
  return std::nullopt;
}

Tables load_tables() {
  const std::string path = root_path(kCacheName);
  if (std::optional<Tables> cached = readata(path)) return std::move(*cached);
  Tables tables{getdev(), getpasswd()};
  wrdata(path, tables);
  return tables;
}

}  // namespace velmora::ps
