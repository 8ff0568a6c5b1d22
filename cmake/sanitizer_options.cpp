// Linked into every program of a sanitized build, since tests run them in a clean environment.

// A finding gives a status that no command has. Signals keep the actions that they have in a
// release, and a huge allocation fails as it does there. The leak checker cannot run in a process
// that is traced or set-uid, as some are in the tests.
extern "C" const char* __asan_default_options() {
  return "exitcode=99:detect_leaks=0:allocator_may_return_null=1:"
         "handle_segv=0:handle_sigbus=0:handle_sigfpe=0";
}

extern "C" const char* __ubsan_default_options() { return "exitcode=99:print_stacktrace=1"; }
