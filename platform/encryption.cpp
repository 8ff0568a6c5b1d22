#include "platform/encryption.h"

#include <sys/random.h>

#include <algorithm>
#include <bit>

#include "platform/charset.h"
#include "platform/encryption_protocol.h"
#include "platform/interrupt.h"
#include "platform/process.h"
#include "platform/root.h"

namespace velmora {
namespace {

// No shell comes between: the user's SHELL may make that a restricted one, which would refuse.
std::optional<pid_t> start_filter(Descriptor requests, Descriptor replies) {
  const char* const argv[] = {"crypt", "-p", nullptr};
  const Descriptor silence = open_file("/dev/null", O_WRONLY);
  return start_program(root_path("/usr/bin/crypt").c_str(), argv,
                       {.input = requests.get(), .output = replies.get(), .error = silence.get()});
}

// The characters of an encoding whose first byte is in one range and all others in another.
struct Sequence {
  unsigned char first_low, first_high;
  unsigned char next_low, next_high;
  std::size_t length;

  bool begins(std::string_view text) const {
    const auto first = static_cast<unsigned char>(text.front());
    return first >= first_low && first <= first_high && text.size() >= length &&
           std::ranges::all_of(text.substr(1, length - 1), [this](unsigned char next) {
             return next >= next_low && next <= next_high;
           });
  }
};

constexpr Sequence kPrintable{' ', '~', 0, 0, 1};
constexpr Sequence kLayout{'\b', '\r', 0, 0, 1};
constexpr Sequence kUtf8Text[] = {kPrintable,
                                  kLayout,
                                  {0xc2, 0xdf, 0x80, 0xbf, 2},
                                  {0xe0, 0xef, 0x80, 0xbf, 3},
                                  {0xf0, 0xf4, 0x80, 0xbf, 4}};
constexpr Sequence kEucText[] = {kPrintable,
                                 kLayout,
                                 {0xa1, 0xfe, 0xa1, 0xfe, 2},
                                 {kSingleShift2, kSingleShift2, 0xa1, 0xfe, 4},
                                 {kSingleShift2, kSingleShift2, 0xa1, 0xfe, 2},
                                 {kSingleShift3, kSingleShift3, 0xa1, 0xfe, 3}};

// How many bytes belong to no character of a text in this encoding.
std::size_t count_strays(std::string_view bytes, std::span<const Sequence> encoding) {
  std::size_t strays = 0;
  while (!bytes.empty()) {
    const auto found =
        std::ranges::find_if(encoding, [&](const Sequence& kind) { return kind.begins(bytes); });
    if (found == encoding.end()) ++strays;
    bytes.remove_prefix(found == encoding.end() ? 1 : found->length);
  }
  return strays;
}

}  // namespace

KeyResult CryptFilter::run_setkey(const CryptKey& key) {
  CryptKey padded;
  std::copy(key.bytes.begin(), std::ranges::find(key.bytes, '\0'), padded.bytes.begin());
  if (padded.bytes.front() != '\0') return start(padded) ? KeyResult::Set : KeyResult::Failed;
  crypt_close();
  return KeyResult::Empty;
}

bool CryptFilter::makekey() {
  crypt_close();
  CryptKey key;
  return getentropy(key.bytes.data(), key.bytes.size()) == 0 && start(key);
}

bool CryptFilter::run_crypt(std::uint64_t offset, std::span<char> bytes) {
  while (child_ && !bytes.empty()) {
    const std::span<char> piece = bytes.first(std::min(bytes.size(), crypt::kMaxRequestLength));
    const auto request = std::bit_cast<crypt::RequestBytes>(
        crypt::Request{offset, static_cast<std::uint32_t>(piece.size())});
    if (!send({request.data(), request.size()}) || !send({piece.data(), piece.size()}) ||
        !receive(piece)) {
      crypt_close();
    }
    offset += piece.size();
    bytes = bytes.subspan(piece.size());
  }
  return child_.has_value();
}

void CryptFilter::crypt_close() {
  requests_.reset();
  replies_.reset();
  if (child_) wait_for(*child_);
  child_.reset();
}

bool CryptFilter::start(const CryptKey& key) {
  crypt_close();
  std::optional<Pipe> requests = make_pipe();
  std::optional<Pipe> replies = make_pipe();
  if (!requests || !replies) return false;
  child_ = start_filter(std::move(requests->read_end), std::move(replies->write_end));
  if (!child_) return false;
  requests_ = std::move(requests->write_end);
  replies_ = std::move(replies->read_end);

  char answer = 0;
  const bool accepted = send({key.bytes.data(), key.bytes.size()}) && receive({&answer, 1}) &&
                        answer == crypt::kKeyAccepted;
  if (!accepted) crypt_close();
  return accepted;
}

bool CryptFilter::send(std::string_view bytes) {
  const IgnoredSignal broken_pipe(SIGPIPE);
  return write_all(requests_.get(), bytes);
}

bool CryptFilter::receive(std::span<char> bytes) {
  return read_fully(replies_.get(), bytes) == std::ssize(bytes);
}

// A good third of random bytes are strays. Text may hold a few as well: a control character, a
// letter of another code set, a character that the sample cuts short. A small sample gets no such
// allowance unless it ends as a line does, which cipher text hardly ever will.
bool isencrypt(std::string_view bytes) {
  constexpr std::size_t kSmallSample = 64;
  const std::size_t allowed = bytes.ends_with('\n')          ? bytes.size() / 4
                              : bytes.size() >= kSmallSample ? bytes.size() / 8
                                                             : 0;
  return count_strays(bytes, kUtf8Text) > allowed && count_strays(bytes, kEucText) > allowed;
}

}  // namespace velmora
