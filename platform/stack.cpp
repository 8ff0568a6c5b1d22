#include "platform/stack.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <exception>

#include "platform/interrupt.h"

namespace velmora {
namespace {

constexpr std::size_t kReserve = std::size_t{512} * 1024;  // below the limit

// The address sanitizer cannot follow an exception through a larger stack.
#ifdef VELMORA_SANITIZE
constexpr std::size_t kLargest = std::size_t{64} << 20;
#else
constexpr std::size_t kLargest = SIZE_MAX;
#endif

std::size_t soft_limit(int resource) {
  rlimit limit{.rlim_cur = RLIM_INFINITY};
  getrlimit(resource, &limit);
  return std::min<rlim_t>(limit.rlim_cur, SIZE_MAX);
}

StackLimit limit_after(std::size_t room) {
  return StackLimit(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) - room);
}

struct Job {
  const std::function<void(StackLimit)>& work;
  const sigset_t& signal_mask;
  std::size_t stack_size;
  std::exception_ptr failure;
};

void* run_job(void* argument) {
  Job& job = *static_cast<Job*>(argument);
  pthread_sigmask(SIG_SETMASK, &job.signal_mask, nullptr);
  try {
    job.work(limit_after(job.stack_size - kReserve));
  } catch (...) {
    job.failure = std::current_exception();
  }
  return nullptr;
}

// False if there is no room for the stack, or the user may have no more processes.
bool run_in_thread(Job& job) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, job.stack_size);
  pthread_t thread{};
  const bool started = pthread_create(&thread, &attributes, run_job, &job) == 0;
  pthread_attr_destroy(&attributes);
  if (started) pthread_join(thread, nullptr);
  return started;
}

// A thread is the one way to another stack that exceptions, debuggers and sanitizers all know. Only
// it runs meanwhile, so it gets the signals and needs no heap of its own.
bool run_on_new_stack(std::size_t size, const std::function<void(StackLimit)>& work) {
  mallopt(M_ARENA_MAX, 1);
  const SignalBlock block;
  for (Job job{work, block.previous_mask(), size}; job.stack_size > kReserve; job.stack_size /= 2) {
    if (!run_in_thread(job)) continue;
    if (job.failure) std::rethrow_exception(job.failure);
    return true;
  }
  return false;
}

}  // namespace

void run_on_large_stack(std::size_t size, const std::function<void(StackLimit)>& work) {
  // The heap needs its share of the memory.
  size = std::min({size, kLargest, soft_limit(RLIMIT_AS) / 4, soft_limit(RLIMIT_DATA) / 4});
  if (run_on_new_stack(size, work)) return;
  // Arguments and environment may have taken a quarter of the present stack.
  work(limit_after(std::min(size, soft_limit(RLIMIT_STACK)) / 2));
}

}  // namespace velmora
