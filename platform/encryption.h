// The encryption library. The cipher runs in a process of its own, /usr/bin/crypt, behind two
// pipes; the key reaches it through one of them and is kept nowhere else.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "platform/descriptor.h"

namespace velmora {

// Filled up with NULs, and wiped at the end of its scope.
struct CryptKey {
  static constexpr std::size_t kLength = 8;

  CryptKey() = default;
  CryptKey(const CryptKey&) = delete;
  CryptKey& operator=(const CryptKey&) = delete;
  ~CryptKey() { explicit_bzero(bytes.data(), bytes.size()); }

  std::array<char, kLength> bytes{};
};

enum class KeyResult { Failed, Empty, Set };

class CryptFilter {
 public:
  CryptFilter() = default;
  CryptFilter(const CryptFilter&) = delete;
  CryptFilter& operator=(const CryptFilter&) = delete;
  ~CryptFilter() { crypt_close(); }

  // Ends the filter that runs, and starts one with this key, which ends at its first NUL. No filter
  // is left running for an empty key.
  KeyResult run_setkey(const CryptKey& key);

  // The same with a random key, for data that need not outlive the filter.
  [[nodiscard]] bool makekey();

  // Enciphers or deciphers, in place, the bytes that lie at `offset` in their file. A failure ends
  // the filter, and without a filter every call fails.
  [[nodiscard]] bool run_crypt(std::uint64_t offset, std::span<char> bytes);

 private:
  // Ends the filter, if one runs, and waits for it.
  void crypt_close();

  bool start(const CryptKey& key);
  bool send(std::string_view bytes);
  bool receive(std::span<char> bytes);

  Descriptor requests_;
  Descriptor replies_;
  std::optional<pid_t> child_;
};

// Whether the first bytes of a file look enciphered rather than like text in ASCII, UTF-8 or EUC,
// whatever the locale. A very short cipher text may pass for text.
bool isencrypt(std::string_view bytes);

}  // namespace velmora
