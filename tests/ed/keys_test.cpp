/*
 * Checks the editor's encryption, set by the options -x and -C and the commands X and C. A test
 * usually enciphers a file in one run and reads it back with deciphered(), which starts a fresh
 * editor with a key of its own, so nothing can be carried over in memory. Other tests look at the
 * temporary file, at what a terminal shows, and at a system where the crypt program cannot be run.
 */
#include <csignal>

#include "platform/root.h"
#include "tests/ed/scripts.h"
#include "tests/support/sandbox.h"

namespace velmora::test {
namespace {

const std::string kAsked = "Enter key:\n";

// What a file holds when it is read with this option and key.
std::string deciphered(const std::string& option, const std::string& key, const std::string& name) {
  // The prompt for the key comes first in the output and is cut off; -s keeps byte counts out of
  // the rest.
  return run({.argv = {"ed", "-s", option, name}, .in = key + "\n,p\n"}).out.substr(kAsked.size());
}

TEST(EdKeys, EnciphersWhatItWrites) {
  const std::string text = repeated(kFive, 10000);
  const Scratch scratch({{"f", text}});
  const Outcome outcome =
      run({.argv = {"ed", "-sx", "f"}, .in = "password\nw secret\n2,3W secret\nX\n\nw plain\n"});
  EXPECT_EQ(outcome.out, kAsked + kAsked);
  EXPECT_TRUE(read_file("plain") == text);
  // Enciphering adds no bytes: the 10 are those of "two\nthree\n", appended by W.
  EXPECT_EQ(read_file("secret").size(), text.size() + 10);
  EXPECT_EQ(read_file("secret").find("three"), std::string::npos);
  // A longer key with the same first eight characters fits, while the seven of "passwor" do not.
  // The appended lines must decipher in one pass with the rest.
  EXPECT_TRUE(deciphered("-x", "password and more", "secret") == text + "two\nthree\n");
  EXPECT_EQ(deciphered("-x", "passwor", "secret").find("three"), std::string::npos);
}

TEST(EdKeys, JudgesEachFileUnlessToldNotTo) {
  const std::string euc =
      "\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xa5\xc6\xa5\xad\xa5\xb9\xa5\xc8\xa1\xa2"
      "\x8e\xb6\x8e\xc0\x8e\xb6\x8e\xc5\n";
  const Scratch scratch({{"f", kFive}, {"japanese", "日本語\n"}, {"euc", euc}});
  // With a key set, f is deciphered when read back, but the two plain files, though full of bytes
  // beyond ASCII, must come through untouched. Under -C the same plain file is deciphered
  // regardless and turns to nonsense.
  EXPECT_EQ(run({.argv = {"ed", "-s", "f"}, .in = "X\nkey\nw\ne\nr japanese\nr euc\nr\n,p\n"}).out,
            kAsked + kFive + "日本語\n" + euc + kFive);
  EXPECT_EQ(deciphered("-C", "key", "f"), kFive);
  EXPECT_EQ(deciphered("-C", "key", "japanese").find("日本語"), std::string::npos);
}

TEST(EdKeys, ShowsNeitherKeyNorTextAndSurvivesAHangup) {
  const std::string text = repeated(kFive, 1000);
  const Scratch scratch({{"f", "first\n" + text}, {"tmp/"}});
  Process ed({.argv = {"ed", "-sxp>", "f"}, .env = {"TMPDIR=tmp"}, .terminal = true});
  ed.expect("Enter key:");
  ed.send("key\n");
  // The terminal shows the end of the line but not the key.
  EXPECT_EQ(ed.expect(">"), "\r\n>");
  const std::string name = "tmp/" + names_in("tmp").at(0);
  const std::string temporary = read_file(name);
  EXPECT_GT(temporary.size(), text.size());
  EXPECT_EQ(temporary.find("three"), std::string::npos);
  // The same text in the next buffer, under a key of its own.
  ed.send("E\n");
  EXPECT_EQ(ed.expect(">"), "E\r\n>");
  const std::string again = read_file(name);
  EXPECT_EQ(again.size(), temporary.size());
  // The first blocks of the two temporary files differ although the text is the same.
  EXPECT_NE(again.substr(0, 512), temporary.substr(0, 512));
  ed.send("1d\n");
  EXPECT_EQ(ed.expect(">"), "1d\r\n>");

  // The negative number signals the whole process group.
  kill(-ed.pid(), SIGHUP);  // the filters too
  EXPECT_EQ(ed.wait().status, 0);
  EXPECT_TRUE(deciphered("-C", "key", "ed.hup") == text);
}

TEST(EdKeys, WorksUnderARestrictedShell) {
  const Scratch scratch({{"f", kFive}});
  EXPECT_EQ(run({.argv = {"ed", "-sx", "f"}, .env = {"SHELL=/usr/bin/rsh"}, .in = "key\nw\n"}).out,
            kAsked);
  EXPECT_EQ(deciphered("-C", "key", "f"), kFive);
}

TEST(EdKeys, GoesOnWithoutTheFacility) {
  REQUIRE_SANDBOX();
  // With /dev/null bound over it, the program is there but cannot be executed. Files are then read
  // and written as plain text.
  const Mount missing = Mount::bind("/dev/null", root_path("/usr/bin/crypt"));
  const std::string message = "QV:ed: ERROR: Encryption facility not available\n";
  expect_cases({{.argv = {"ed", "-sx", "f"},
                 .files = {{"f", kFive}},
                 .in = "key\nH\nC\nkey\nw g\n",
                 .out = kAsked + message + kAsked + "?\n" + message + "\n",
                 .status = 2,
                 .after = {{"g", kFive}}}});
}

}  // namespace
}  // namespace velmora::test
