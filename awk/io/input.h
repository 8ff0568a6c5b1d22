// The main input: the walk over ARGV, with its files and its assignments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "awk/data/record.h"
#include "awk/data/variables.h"
#include "awk/diagnostics.h"
#include "awk/io/record_reader.h"
#include "platform/descriptor.h"

namespace velmora::awk {

class Input {
 public:
  Input(Variables& variables, Diagnostics& diagnostics, RecordReader& standard_input)
      : variables_(variables), diagnostics_(diagnostics), standard_input_(standard_input) {}

  // The next record, counted in NR and FNR; nothing at the end of all input. The view lasts until
  // anything is read again.
  std::optional<std::string_view> rec_next();

  // The same into $0; false at the end of all input.
  bool rec_next(Record& record);

 private:
  bool operands_left() const;
  Value& getargv();
  bool take_assignment(Value& operand);
  void rec_init();
  void open_operand();
  void end_stream();

  Variables& variables_;
  Diagnostics& diagnostics_;
  RecordReader& standard_input_;

  bool first_read_ = true;
  std::int64_t arg_index_ = 1;  // of the operand being read, or else of the next
  RecordReader* input_stream_ = nullptr;
  std::string operand_;  // that names `input_stream_`; empty if there was none
  Descriptor file_;
  std::optional<RecordReader> file_reader_;
};

}  // namespace velmora::awk
