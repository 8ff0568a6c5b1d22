#include "sysinfo/su/audit.h"

#include <sys/resource.h>
#include <syslog.h>
#include <unistd.h>

#include <csignal>
#include <tuple>

#include "platform/calendar.h"
#include "platform/format.h"
#include "platform/interrupt.h"
#include "platform/terminal_name.h"

namespace velmora::su {
namespace {

constexpr int kAppending = O_WRONLY | O_APPEND | O_CREAT;
constexpr mode_t kLogMode = 0600;
constexpr unsigned kConsoleSeconds = 30;

// Lifts the caller's limit on the size of files for a scope: it would keep a line out of the log.
// Where the host lets it rise no further, at least its signal cannot stop the other logs.
class UnlimitedFileSize {
 public:
  UnlimitedFileSize() {
    getrlimit(RLIMIT_FSIZE, &callers_);
    if (!set({RLIM_INFINITY, RLIM_INFINITY})) set({callers_.rlim_max, callers_.rlim_max});
  }
  UnlimitedFileSize(const UnlimitedFileSize&) = delete;
  UnlimitedFileSize& operator=(const UnlimitedFileSize&) = delete;
  ~UnlimitedFileSize() { set(callers_); }

 private:
  static bool set(const rlimit& limit) { return setrlimit(RLIMIT_FSIZE, &limit) == 0; }

  rlimit callers_{};
  IgnoredSignal exceeded_{SIGXFSZ};
};

// Not open_file, which would go on after the alarm.
void write_until_alarm(const char* path, std::string_view text) {
  const Descriptor device(open(path, kAppending | O_NOCTTY | O_CLOEXEC, kLogMode));
  if (device) write_interruptibly(device.get(), text);
}

}  // namespace

Audit::Audit(const Settings& settings, const Caller& caller, const Target& target)
    : settings_(settings), caller_(caller), target_(target) {
  if (!settings.Sulog) return;
  sulog_ = open_file(settings.Sulog->c_str(), kAppending | O_NOFOLLOW, kLogMode);
  if (sulog_) std::ignore = fchown(sulog_.get(), kSuperUser, kSuperGroup);
}

void Audit::log(bool success) {
  if (sulog_) {
    const UnlimitedFileSize unlimited;
    std::ignore = write_all(sulog_.get(), line(success));
    sulog_.reset();
  }

  const char* const from = caller_.login_name.c_str();
  const char* const to = target_.name.c_str();
  const char* const ttyn = caller_.ttyn.c_str();
  if (!target_.is_super_user()) {
    if (!success) syslog(LOG_WARNING, "%s failed to su to %s on %s", from, to, ttyn);
  } else if (success) {
    syslog(LOG_NOTICE, "%s to %s on %s", from, to, ttyn);
  } else {
    syslog(LOG_CRIT, "BAD SU %s to %s on %s", from, to, ttyn);
  }
  closelog();
}

void Audit::tell_console() const {
  if (!settings_.Console || settings_.Console == caller_.ttyn) return;
  const UnlimitedFileSize unlimited;
  catch_signal(SIGALRM);
  alarm(kConsoleSeconds);
  write_until_alarm(settings_.Console->c_str(), line(true));
  alarm(0);
}

std::string Audit::line(bool success) const {
  return formatted("SU %s %c %s %s-%s\n", cftime("%m/%d %H:%M", std::time(nullptr)),
                   success ? '+' : '-', without_dev(caller_.ttyn), caller_.login_name,
                   target_.name);
}

}  // namespace velmora::su
