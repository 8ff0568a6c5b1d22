// Lower-case copies of texts, byte for byte, so that offsets hold in both.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace velmora::grep {

class CaseFolder {
 public:
  CaseFolder() {
    for (int byte = 0; char& lower : lower_) lower = static_cast<char>(std::tolower(byte++));
  }

  // The view lasts until the next call.
  std::string_view fold(std::string_view text) {
    copy_.resize(text.size());
    std::ranges::transform(text, copy_.begin(), [this](unsigned char c) { return lower_[c]; });
    return copy_;
  }

 private:
  std::array<char, 256> lower_{};
  std::string copy_;
};

}  // namespace velmora::grep
