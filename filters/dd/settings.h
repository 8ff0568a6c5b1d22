// dd's keyword operands.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/command.h"

namespace velmora::dd {

enum class Conversion { None, Block, Unblock, Ebcdic, Ibm, Ascii };

struct Settings {
  const char* input = nullptr;  // null for the standard one
  const char* output = nullptr;

  std::size_t ibs = 512;
  std::size_t obs = 512;
  std::optional<std::size_t> bs;  // if given, ibs and obs equal it
  std::size_t cbs = 0;

  std::size_t skip = 0;
  std::size_t iseek = 0;
  std::size_t oseek = 0;
  std::size_t count = 0;  // 0 for no limit
  std::size_t files = 1;

  Conversion conversion = Conversion::None;
  bool lcase = false;
  bool ucase = false;
  bool swab = false;
  bool noerror = false;
  bool sync = false;
};

// A mistake ends the command. No number exceeds 28 bits, so the product of two is a valid offset.
Settings parse_operands(Arguments arguments);

}  // namespace velmora::dd
