// The records of the children that the shell waits for: finding them, and showing them.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>

#include "sh/memory.h"

namespace velmora::sh {

struct Job {
  enum State { Running, Stopped, Exited, Killed };

  int number = 0;             // 0 without job control
  std::uint64_t recency = 0;  // the current job has the highest
  pid_t pid = 0;              // of a pipeline, the last process
  pid_t pgid = 0;
  pid_t tty_pgid = 0;  // gets the terminal when the job goes on in the foreground
  State state = Running;
  int status = 0;  // the exit code, or the signal that stopped or killed it
  bool core = false;
  bool notify = false;  // a change waits to be reported
  bool foreground = false;
  std::optional<termios> saved_modes;
  std::pmr::string wd{heap_memory()};
  std::pmr::string command{heap_memory()};

  bool done() const { return state == Exited || state == Killed; }
};

// In ascending order of their numbers.
using Jobs = std::pmr::list<Job>;
Jobs& jobs_by_number();

// A new record, which is the current job. If numbered, it gets the lowest free number.
Job& job_alloc(bool numbered);

void job_make_current(Job& job);
void job_free(const Job& job);

// These give null if there is none.
Job* job_by_pid(pid_t pid);
Job* current_numbered_job();

// The job that an operand of the builtin `who` names: a process id, %n, %+, %-, %text or %?text.
// One that is ambiguous is a fatal error.
Job* job_by_spec(std::string_view who, std::string_view spec);

// The same, where anything but a numbered job is a fatal error too.
Job& numbered_job(std::string_view who, std::string_view spec);

struct JobFields {
  bool number = false;
  bool mark = false;
  bool pid = false;
  bool status = false;
  bool command = false;
  bool ampersand = false;
  bool wd = false;
};

// A line about the job, which then counts as reported.
std::string job_print(Job& job, JobFields fields);

}  // namespace velmora::sh
