// The life of a job: starting it, waiting for it, stopping and continuing, and reporting changes.
#pragma once

#include <sys/types.h>

#include <string_view>

#include "sh/job_table.h"

namespace velmora::sh {

struct JobRole {
  bool numbered = false;  // it has a number, and a process group of its own
  bool background = false;
};

// Whether the job builtins can be used, and whether a new job gets a number.
bool job_control_in_force();
bool numbers_job(bool background);

// In the shell after a fork: records the child and, in the foreground, waits for it and takes its
// status.
void job_post(pid_t child, JobRole role, std::string_view command);

// In the child: forgets the parent's jobs, and takes up its role.
void job_child_init(JobRole role);

// Collects the changes that have come about; the second also reports them.
void jobs_poll();
void jobs_report();

// Wait for all jobs, or for one and take its status. False if a signal cut the wait short.
void jobs_wait_all();
bool job_wait(Job& job);

// Takes the status of a background child whose record has gone, if there was one.
void take_finished_status(pid_t child);

void job_restart(Job& job, bool foreground);

enum class ExitCheck { Silent, WarnOfStopped, WarnOfAll };

// Whether the shell may leave, in which case it gives the terminal back. After a warning it may
// not, once.
bool jobs_exit_check(ExitCheck mode);

}  // namespace velmora::sh
