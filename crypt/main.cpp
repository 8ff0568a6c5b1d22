// crypt: the filter behind the encryption library. The key goes through Argon2id, and the data is
// combined with the ChaCha20 stream of the result.

#include <sodium.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <csignal>
#include <vector>

#include "platform/command.h"
#include "platform/encryption.h"
#include "platform/encryption_protocol.h"

namespace velmora::crypt {
namespace {

constexpr int kTrouble = 2;

// Enciphered files depend on these four for ever. A file has no room for a salt or a nonce.
constexpr unsigned char kSalt[crypto_pwhash_SALTBYTES] = "Velmora crypt 1";
constexpr unsigned char kNonce[crypto_stream_chacha20_NONCEBYTES] = {};
constexpr unsigned kDerivationPasses = 2;
constexpr std::size_t kDerivationMemory = std::size_t{64} << 20;

constexpr std::size_t kCipherBlock = 64;

// Fills the buffer from standard input. False if the input ends before it, where `may_end`.
bool receive(std::span<char> buffer, bool may_end = false) {
  const ssize_t count = read_fully(STDIN_FILENO, buffer);
  if (count == std::ssize(buffer)) return true;
  if (count == 0 && may_end) return false;
  fail(kTrouble, kReadError, kStandardInputName, strerror(count < 0 ? errno : EPROTO));
}

void reply(std::string_view bytes) {
  if (!write_all(STDOUT_FILENO, bytes)) fail(kTrouble, kWriteError, strerror(errno));
}

class Cipher {
 public:
  Cipher() = default;
  Cipher(const Cipher&) = delete;
  Cipher& operator=(const Cipher&) = delete;
  ~Cipher() { sodium_memzero(secret_.data(), secret_.size()); }

  void receive_key() {
    CryptKey key;
    receive(key.bytes);
    if (sodium_init() < 0 ||
        crypto_pwhash(secret_.data(), secret_.size(), key.bytes.data(), key.bytes.size(), kSalt,
                      kDerivationPasses, kDerivationMemory, crypto_pwhash_ALG_ARGON2ID13) != 0) {
      fail(kTrouble, kOutOfMemory, strerror(ENOMEM));
    }
  }

  // Transforms bytes that begin at the start of this block of the stream.
  void apply(std::uint64_t block, std::span<char> bytes) const {
    auto* const data = reinterpret_cast<unsigned char*>(bytes.data());
    crypto_stream_chacha20_xor_ic(data, data, bytes.size(), kNonce, block, secret_.data());
  }

 private:
  std::array<unsigned char, crypto_stream_chacha20_KEYBYTES> secret_{};
};

void serve(const Cipher& cipher) {
  std::vector<char> buffer(kCipherBlock + kMaxRequestLength);
  for (RequestBytes header; receive(header, true);) {
    const auto request = std::bit_cast<Request>(header);
    if (request.length > kMaxRequestLength) {
      fail(kTrouble, kReadError, kStandardInputName, strerror(EPROTO));
    }
    // The stream can be entered only at the start of a block.
    const std::size_t lead = request.offset % kCipherBlock;
    const std::span<char> data(&buffer[lead], request.length);
    receive(data);
    cipher.apply(request.offset / kCipherBlock, {buffer.data(), lead + data.size()});
    reply({data.data(), data.size()});
  }
}

int run(Arguments arguments) {
  if (arguments.size() != 1 || std::string_view(arguments[0]) != "-p") {
    fail(kTrouble, kIncorrectUsage);
  }
  // These reach the caller's whole process group, and the caller may need the filter to save its
  // work. The filter ends when the caller does.
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) std::signal(signal, SIG_IGN);

  Cipher cipher;
  cipher.receive_key();
  reply({&kKeyAccepted, 1});
  serve(cipher);
  return 0;
}

}  // namespace
}  // namespace velmora::crypt

int main(int argc, char** argv) {
  return velmora::run_command({.name = "crypt"}, argc, argv, velmora::crypt::run);
}
