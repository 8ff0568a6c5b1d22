#include "platform/stack.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <exception>
#include <new>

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

struct Job {
  const std::function<void(StackLimit)>& work;
  const sigset_t& signal_mask;
  std::size_t stack_size;
  std::exception_ptr failure;
};

void* run_job(void* argument) {
  Job& job = *static_cast<Job*>(argument);
  pthread_sigmask(SIG_SETMASK, &job.signal_mask, nullptr);
  const auto top = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  try {
    job.work(StackLimit(top - job.stack_size + kReserve));
  } catch (...) {
    job.failure = std::current_exception();
  }
  return nullptr;
}

// False if there is no room for the stack.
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

}  // namespace

// A thread is the one way to another stack that exceptions, debuggers and sanitizers all know. Only
// it runs meanwhile, so it gets the signals and needs no heap of its own.
void run_on_large_stack(std::size_t size, const std::function<void(StackLimit)>& work) {
  mallopt(M_ARENA_MAX, 1);
  if (rlimit space{}; getrlimit(RLIMIT_AS, &space) == 0) {
    size = std::min<rlim_t>(size, space.rlim_cur / 4);  // the heap needs its share
  }
  const SignalBlock block;
  Job job{work, block.previous_mask(), std::min(size, kLargest)};
  while (!run_in_thread(job)) {
    job.stack_size /= 2;
    if (job.stack_size <= kReserve) throw std::bad_alloc();
  }
  if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace velmora
