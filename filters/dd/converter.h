// Turns input blocks into output blocks. A conversion is a layout and a byte map.
#pragma once

#include <span>
#include <string_view>

#include "filters/dd/byte_map.h"
#include "filters/dd/output.h"
#include "filters/dd/page_buffer.h"
#include "filters/dd/settings.h"
#include "filters/dd/statistics.h"

namespace velmora::dd {

enum class Layout {
  Direct,   // each input block is an output block
  Reblock,  // the bytes are gathered into output blocks
  Unblock,  // and records of cbs bytes become lines
  Block,    // or lines become such records
};

class Converter {
 public:
  Converter(const Settings& settings, Output& output, Statistics& statistics);

  // Writes the output blocks that this input block completes.
  void convert(std::span<char> bytes);

  // At the end of an input file: ends the record that is open, if any.
  void finish_record();

  // Writes what is left, as a partial block.
  void flush_output();

 private:
  void reblock(std::string_view input);
  void unblock(std::string_view input);
  void block(std::string_view input);

  void append(std::string_view bytes);
  void end_record();
  void commit();

  const Settings& settings_;
  Output& output_;
  Statistics& statistics_;
  const Layout layout_;
  const ByteMap map_;

  // Holds less than obs bytes that are ready to be written, and behind them the open record.
  PageBuffer buffer_;
  std::size_t obc_ = 0;
  std::size_t cbc_ = 0;
  bool skip_to_newline_ = false;
};

}  // namespace velmora::dd
