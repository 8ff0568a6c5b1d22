/*
 * Keeps the job records in one list, ordered by number with the unnumbered ones in front, and
 * finds them by process id, number, text or recency. Recency comes from a counter that rises
 * whenever a job is made current, so the current and the previous job are worked out on demand and
 * not stored. List nodes do not move, so a pointer to a job stays good until that job is erased.
 */
#include "sh/job_table.h"

#include <algorithm>

#include "platform/signals.h"
#include "platform/text.h"
#include "sh/diagnostics.h"

namespace velmora::sh {
namespace {

constinit std::uint64_t latest_recency = 0;

Job* find_job(auto matches) {
  const auto found = std::ranges::find_if(jobs_by_number(), matches);
  return found != jobs_by_number().end() ? &*found : nullptr;
}

Job* most_recent(auto matches) {
  Job* best = nullptr;
  for (Job& job : jobs_by_number()) {
    if (matches(job) && (best == nullptr || job.recency > best->recency)) best = &job;
  }
  return best;
}

Job* current_job() {
  return most_recent([](const Job&) { return true; });
}

// With fewer than two jobs there is no other one, and the result is null.
Job* previous_job() {
  return most_recent([current = current_job()](const Job& job) { return &job != current; });
}

Job* job_by_text(std::string_view who, std::string_view text) {
  const auto matches = [text](const Job& job) {
    // job_post gives unnumbered jobs no command, yet the empty text of a bare %? would match them.
    if (job.number == 0) return false;
    if (text.starts_with('?')) return job.command.find(text.substr(1)) != std::string::npos;
    return job.command.starts_with(text);
  };
  // Both %ma and %?ake find "make all". If several commands match, this ends the search before
  // find_job could settle for the first.
  if (std::ranges::count_if(jobs_by_number(), matches) > 1) {
    fatal_message(who, {":526", "Ambiguous"});
  }
  return find_job(matches);
}

std::string status_text(const Job& job) {
  if (job.state == Job::Running) return std::string(Text{":525", "Running"}.get());
  if (job.state == Job::Exited) return formatted("%s(%d)", Text{":524", "Done"}.get(), job.status);
  // Stopped and killed jobs both get here, and for both the status is a signal.
  std::string text = job.status < kSignalCount
                         ? std::string(signal_description(job.status))
                         : formatted("%s%d", Text{":559", "Signal "}.get(), job.status);
  if (job.core) text += Text{":499", " - core dumped"}.get();
  return text;
}

}  // namespace

Jobs& jobs_by_number() {
  // Only the reference is static, so no destructor takes the list away while the shell is ending.
  static Jobs& jobs = make_permanent<Jobs>();
  return jobs;
}

Job& job_alloc(bool numbered) {
  Jobs& jobs = jobs_by_number();
  auto place = jobs.begin();
  int number = numbered ? 1 : 0;
  // Stops at the first gap, which is also the place that keeps the order: with 1, 2 and 4 taken,
  // number rises to 3 and the job goes before 4. Unnumbered jobs in front are stepped over, and a
  // new one joins them at the very start.
  for (; numbered && place != jobs.end() && place->number <= number; ++place) {
    if (place->number == number) ++number;
  }
  Job& job = *jobs.emplace(place);
  job.number = number;
  job_make_current(job);
  return job;
}

void job_make_current(Job& job) { job.recency = ++latest_recency; }

void job_free(const Job& job) {
  Jobs& jobs = jobs_by_number();
  // Compared by address, since unnumbered jobs share the number 0. The job must be in the list,
  // and the caller's reference is dead afterwards.
  jobs.erase(std::ranges::find_if(jobs, [&](const Job& each) { return &each == &job; }));
}

Job* job_by_pid(pid_t pid) {
  return find_job([pid](const Job& job) { return job.pid == pid; });
}

Job* current_numbered_job() {
  return most_recent([](const Job& job) { return job.number != 0; });
}

Job* job_by_spec(std::string_view who, std::string_view spec) {
  if (!spec.starts_with('%')) return job_by_pid(parse_number(spec));
  const std::string_view text = spec.substr(1);
  if (text.empty() || text == "+" || text == "%") return current_job();
  if (text == "-") return previous_job();
  if (!is_digit(text.front())) return job_by_text(who, text);
  return find_job([number = parse_number(text)](const Job& job) { return job.number == number; });
}

Job& numbered_job(std::string_view who, std::string_view spec) {
  Job* const job = job_by_spec(who, spec);
  // %+ and a process id can lead to an unnumbered job, which is refused here as well.
  if (job == nullptr || job->number == 0) fatal_message(who, {":533", "No such job"});
  return *job;
}

std::string job_print(Job& job, JobFields fields) {
  constexpr std::size_t kStatusColumns = 28;
  job.notify = false;
  std::string line;
  std::size_t pad = 0;
  const auto add = [&](std::string_view text, std::size_t columns = 0) {
    // The padding of a field is written only when another follows, so no line ends in spaces.
    // "Done(0)" has 7 characters, so 21 spaces come between it and the command; a status of 28 or
    // more gets one.
    line.append(pad, ' ').append(text);
    pad = columns > text.size() ? columns - text.size() : 1;
  };
  if (fields.number) add(formatted("[%d]", job.number));
  if (fields.mark) add(&job == current_job() ? "+" : &job == previous_job() ? "-" : "", 2);
  if (fields.pid) add(std::to_string(job.pid));
  if (fields.status) add(status_text(job), kStatusColumns);
  if (fields.command) add(job.command);
  if (fields.ampersand) add("&");
  if (fields.wd) add(formatted("%s%s)", Text{":560", "(wd: "}.get(), job.wd));
  return line + '\n';
}

}  // namespace velmora::sh
