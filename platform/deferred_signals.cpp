/*
 * Remembers which signals it managed to catch, so that the destructor restores the default action
 * for just those before it dies by a noted one.
 */
#include "platform/deferred_signals.h"

#include <csignal>

#include "platform/interrupt.h"

namespace velmora {

DeferredSignals::DeferredSignals() {
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGXFSZ}) {
    if (catch_signal_unless_ignored(signal)) caught_.push_back(signal);
  }
}

DeferredSignals::~DeferredSignals() {
  for (const int signal : caught_) std::signal(signal, SIG_DFL);
  if (const int signal = take_noted_signal()) die_by_signal(signal);
}

}  // namespace velmora
