// STREAMS modules on a terminal. The host has none; the one module, "kmp", lives here.
//
// It answers from the text file etc/kmp under the root. An entry is a line of three fields between
// tabs: 1 if it is active or else 0, its name, and its description. Other lines are passed over.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/record.h"

namespace velmora {

// Asks "kmp" for the entry with the record's index; fails when there is none.
constexpr int kKmpQuery = 0x2681;

struct KmpRecord {
  std::int32_t index = 0;
  std::int32_t active = 0;
  FixedText<16> name;  // always terminated, as is the description
  FixedText<64> description;
};
static_assert(sizeof(KmpRecord) == 88);

struct StreamRequest {
  int command;
  int timeout;           // in seconds
  std::span<char> data;  // sent, and replaced by the answer
};

// The stream of a descriptor. A function that fails leaves the reason in errno.
class Stream {
 public:
  explicit Stream(int fd) : fd_(fd) {}

  [[nodiscard]] bool push(std::string_view module);       // I_PUSH
  [[nodiscard]] bool send(const StreamRequest& request);  // I_STR
  [[nodiscard]] bool pop();                               // I_POP

 private:
  // Whether the descriptor is a terminal that is still there, and `valid` holds.
  bool accepts(bool valid) const;

  int fd_;
  bool pushed_ = false;
  std::vector<KmpRecord> entries_;
};

}  // namespace velmora
