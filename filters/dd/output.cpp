/*
 * Writes each block with one call and counts it only once it is wholly written; a short write or a
 * failed close prints the statistics and ends the command.
 */
#include "filters/dd/output.h"

#include "platform/interrupt.h"
#include "platform/message.h"

namespace velmora::dd {

void Output::write_block(std::string_view block) {
  if (block.empty()) return;
  if (write_interruptibly(file_.get(), block) < block.size()) write_failed();
  statistics_.out.add(block.size(), obs_);
}

void Output::close() {
  if (!file_.close()) write_failed();
}

void Output::write_failed() const {
  // An interrupt also cuts a write short, but it is no write error, so only the statistics are
  // printed.
  if (!signal_noted()) pfmt(Severity::Error, kWriteError, strerror(errno));
  terminate(statistics_);
}

}  // namespace velmora::dd
