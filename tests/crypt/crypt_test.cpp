/*
 * Tests the crypt filter as a child process and the function that recognizes its output. Input is
 * a key followed directly by requests, each a binary header with offset and length and then the
 * data; the answer is an acceptance mark and the transformed bytes. The tests cover access from
 * any offset, malformed input and telling text from cipher text.
 */
#include <gtest/gtest.h>

#include <bit>

#include "platform/encryption.h"
#include "platform/encryption_protocol.h"
#include "tests/support/cases.h"

namespace velmora::test {
namespace {

// The header is copied byte for byte from the structure, so the test follows its layout and byte
// order.
std::string request(std::uint64_t offset, const std::string& data) {
  const auto header = std::bit_cast<crypt::RequestBytes>(
      crypt::Request{offset, static_cast<std::uint32_t>(data.size())});
  return std::string(header.data(), header.size()) + data;
}

// What the filter answers after it has accepted the key.
std::string filtered(const std::string& key, const std::string& requests) {
  const Outcome outcome = run({.argv = {"crypt", "-p"}, .in = key + requests});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(outcome.out.starts_with(crypt::kKeyAccepted));
  return outcome.out.substr(1);
}

// The same operation enciphers and deciphers. Here the second run takes the tail from 333 first
// and then three bytes from 5, which shows that each request stands on its own offset.
TEST(Crypt, DeciphersFromAnyOffset) {
  const std::string text = repeated("0123456789", 100);
  const std::string cipher = filtered("password", request(0, text));
  EXPECT_EQ(
      filtered("password", request(333, cipher.substr(333)) + request(5, cipher.substr(5, 3))),
      text.substr(333) + "567");
  EXPECT_NE(filtered("passworD", request(0, text)), cipher);
  // If the offset were cut to 32 bits, 2^38 would become 0 and give the same bytes.
  EXPECT_NE(filtered("password", request(std::uint64_t{1} << 38, text)), cipher);
  // Files that exist depend on this never changing.
  EXPECT_EQ(cipher.substr(0, 8), "\xd3\xee\xb4\x92\x36\x95\x41\x64");
}

TEST(Crypt, RefusesWhatIsNoRequest) {
  const std::string broken = "QV:crypt: ERROR: Read error in stdin: Protocol error\n";
  expect_cases({
      {.argv = {"crypt", "key"}, .err = "QV:crypt: ERROR: Incorrect usage\n", .status = 2},
      {.name = "short key", .argv = {"crypt", "-p"}, .in = "key", .err = broken, .status = 2},
      {.name = "huge length",
       .argv = {"crypt", "-p"},
       .in = "password" + repeated("\xff", sizeof(crypt::Request)),
       .out = "+",
       .err = broken,
       .status = 2},
  });
}

TEST(Crypt, TellsTextFromCipherText) {
  for (const std::string text : {"", "x", "日本語", "\xc6\xfc\xcb\xdc\x8e\xb1", "caf\xe9 noir\n"}) {
    EXPECT_FALSE(isencrypt(text)) << text;
    // The cut at 512 can fall inside a character: 日本語 has nine bytes, and 512 leaves eight of the
    // last copy.
    EXPECT_FALSE(isencrypt(repeated(text, 512).substr(0, 512))) << text;
  }
  const std::string cipher = filtered("password", request(0, std::string(8192, 'x')));
  for (const std::size_t length : {24, 64, 512}) {
    for (std::size_t start = 0; start < cipher.size(); start += 512) {
      EXPECT_TRUE(isencrypt(cipher.substr(start, length))) << start << '+' << length;
    }
  }
}

}  // namespace
}  // namespace velmora::test
