// Writes dd's output blocks, and counts them. A failed write or an interrupt ends the command.
#pragma once

#include <string_view>

#include "filters/dd/statistics.h"
#include "platform/descriptor.h"

namespace velmora::dd {

class Output {
 public:
  Output(Descriptor file, std::size_t obs, Statistics& statistics)
      : file_(std::move(file)), obs_(obs), statistics_(statistics) {}

  int fd() const { return file_.get(); }

  // One block of at most obs bytes; an empty one is none.
  void write_block(std::string_view block);

  void close();

 private:
  [[noreturn]] void write_failed() const;

  Descriptor file_;
  std::size_t obs_;
  Statistics& statistics_;
};

}  // namespace velmora::dd
