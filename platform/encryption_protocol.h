// What the encryption library and its filter say to each other.
//
// The library sends the bytes of a CryptKey, and the filter answers kKeyAccepted. Then each Request
// and the bytes that follow it are answered by as many bytes, until the library closes the pipe.
#pragma once

#include <array>
#include <cstdint>

#include "platform/big_endian.h"

namespace velmora::crypt {

constexpr char kKeyAccepted = '+';
constexpr std::size_t kMaxRequestLength = std::size_t{64} * 1024;

struct Request {
  BigEndian<std::uint64_t> offset;
  BigEndian<std::uint32_t> length;
};

using RequestBytes = std::array<char, sizeof(Request)>;

}  // namespace velmora::crypt
