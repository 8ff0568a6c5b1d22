// Screens, and the commands that move about.

#include "tests/pg/session.h"
#include "tests/support/locales.h"

namespace velmora::test {
namespace {

const std::string kForward = "...skipping forward\n";
const std::string kBackward = "...skipping backward\n";

const std::vector<File> kFiles = {
    {"f", lines(1, 100)}, {"g", lines(1, 2)}, {"one", "L1"}, {"empty"}};

TEST(Pg, PagesToTheEnd) {
  const Scratch scratch({{"f", lines(1, 50)}});
  Session pg({.argv = {"f"}});
  EXPECT_EQ(pg.through(), lines(1, 23) + "(1)");
  pg.expect_exchanges({{"\n", lines(24, 45) + "(2)"}, {" \n", lines(46, 50) + "(EOF)(3)"}});
  pg.send("\n");
  pg.expect_end(0);
}

TEST(Pg, MovesByPagesAndLines) {
  const Scratch scratch(kFiles);
  Session pg({.argv = {"-5", "f"}});
  pg.through();
  pg.expect_exchanges({
      {"3\n", kForward + lines(9, 13) + "(3)"},
      {"+2\n", kForward + lines(17, 21) + "(5)"},
      {"-1\n", kBackward + lines(13, 17) + "(4)"},
      {"l\n", lines(18, 18) + "(5)"},
      {"+2 l \n", lines(19, 20) + "(5)"},
      {"-3l\n", kBackward + lines(13, 17) + "(4)"},
      {"18l\n", lines(18, 22) + "(6)"},
      {"9d\n", lines(23, 24) + "(6)"},
      {"-\004\n", kBackward + lines(18, 22) + "(6)"},
      {".\n", lines(18, 22) + "(6)"},
      {"2f\n", kForward + lines(30, 34) + "(9)"},
      {"-f\n", kBackward + lines(26, 30) + "(8)"},
      {"3z\n", lines(31, 32) + "(16)"},
      {"w\n", lines(33, 34) + "(17)"},
      {"$\n", kForward + lines(98, 100) + "(EOF)(50)"},
      {"\f\n", lines(98, 100) + "(EOF)(50)"},
      {"-99999999999999999999\n", kBackward + lines(1, 3) + "(1)"},
      {"99999999999999999999f\n", kForward + lines(98, 100) + "(EOF)(50)"},
      {"1z\n", "\a(50)"},
      {"-z\n", "\a(50)"},
      {"hx\n", "\a(50)"},
      {"s\n", "\a(50)"},
  });
  pg.send("Q\n");
  pg.expect_end(0);
}

TEST(Pg, StartsAsTheOptionsSay) {
  const Scratch scratch(kFiles);
  // The session puts its own -p first, so a later one replaces it. Of two starting points the last
  // counts. A window of 1 is raised to 2, although the command 1z is refused. Only the first %d
  // becomes the page number.
  const std::pair<Invocation, std::string> starts[] = {
      {{.argv = {"-1", "f"}}, lines(1, 2) + "(1)"},
      {{.argv = {"-2", "one"}}, "L1\n(EOF)(1)"},
      {{.argv = {"f"}, .env = {"LINES=4"}}, lines(1, 3) + "(1)"},
      {{.argv = {"-3", "+/9/", "+5", "f"}}, kForward + lines(5, 7) + "(3)"},
      {{.argv = {"-3", "+5", "+/L.0", "f"}}, kForward + lines(10, 12) + "(6)"},
      {{.argv = {"+/x/", "f"}}, "Pattern not found(1)"},
      {{.argv = {"-c2", "+5", "f"}}, "\033[H\033[J\r" + lines(5, 6) + "(5)"},
      {{.argv = {"-s2", "f"}}, lines(1, 2) + "\033[7m(1)"},
      {{.argv = {"-2", "-p", "%%d %s %d %d%)", "f"}}, lines(1, 2) + "%d %s 1 %d%)"},
      {{.argv = {"-e", "g", "f"}}, lines(1, 2) + "(Next file: f)"},
      {{.argv = {"empty", "f"}}, "(Next file: f)"},
  };
  for (const auto& [invocation, shown] : starts) EXPECT_EQ(Session(invocation).through(), shown);
}

TEST(Pg, FoldsAsTheTerminalNeeds) {
  const Scratch scratch({{"f", "abcdefghijkl\n0123456789\n\nz\n"}});
  const auto shown = [](const std::string& type, const std::string& option) {
    return Session({.argv = {option, "f"}, .env = {"TERM=" + type, "COLUMNS=10"}}).through("z");
  };
  // An ansi terminal has already moved to the next row after column 10, so the full row gets no
  // newline of its own, and the one before z is the empty line's. xterm waits at the margin and
  // needs both. vt52 doesn't wrap, so pg breaks the row itself.
  EXPECT_EQ(shown("ansi", "-e"), "abcdefghijkl\n0123456789\nz");
  EXPECT_EQ(shown("xterm", "-e"), "abcdefghijkl\n0123456789\n\nz");
  EXPECT_EQ(shown("vt52", "-e"), "abcdefghij\nkl\n0123456789\n\nz");
  EXPECT_EQ(shown("ansi", "-f"), "abcdefghijkl\n0123456789\n\nz");
}

TEST(Pg, EndsARowThatATabHasFilled) {
  const Scratch scratch({{"f", "0123456789\t\nz\n"}});
  // The tab reaches the margin but doesn't make the terminal wrap, so the row still needs its
  // newline.
  EXPECT_EQ(Session({.argv = {"f"}, .env = {"COLUMNS=16"}}).through("z"), "0123456789\t\nz");
}

TEST(Pg, MovesBetweenFiles) {
  const Scratch scratch(kFiles);
  Session pg({.argv = {"-3", "g", "no", "one", "f"}});
  pg.through();
  pg.expect_exchanges({
      {"p\n", "No previous file(1)"},
      {"\n", "QV:pg: ERROR: Cannot open no: No such file or directory\n(Next file: one)"},
      {"\n", "L1\n(EOF)(1)"},
      {".\n", "L1\n(EOF)(1)"},
      {"9n\n", "(Next file: f)"},
      {"n\n", "No next file(1)"},
      {"2\n", kForward + lines(3, 5) + "(2)"},
      {"-3n\n", "(Next file: g)"},
  });
  pg.send("q\n");
  pg.expect_end(2);
}

TEST(Pg, Searches) {
  const Scratch scratch(kFiles);
  Session pg({.argv = {"-5", "f"}});
  pg.through();
  pg.expect_exchanges({
      {"//\n", "No remembered search string(1)"},
      {"/L3$\n", "Pattern not found(1)"},
      {"/0$/\n", kForward + lines(10, 14) + "(4)"},
      {"/\\(/\n", "'\\( \\)"},
  });
  // The parenthesis inside the message ended the exchange above early, so the rest is read up to
  // the bell.
  EXPECT_EQ(pg.through("\a"), "' imbalance(4)\a");
  pg.expect_exchanges({
      {"2/\n", kForward + lines(30, 34) + "(9)"},
      {"-/1/\n", "\a(9)"},
      {"/L\\\\(5\\)\\1/m\n", kForward + lines(53, 57) + "(14)"},
      {"?0?\n", kBackward + lines(48, 52) + "(13)"},
      {"3^7^b\n", kBackward + lines(23, 27) + "(7)"},
      {"/m\n", kForward + lines(35, 39) + "(10)"},
      {"/L99/t\n", kForward + lines(96, 100) + "(EOF)(25)"},
  });
}

TEST(Pg, GoesBackThroughALargeFile) {
  const Scratch scratch({{"f", lines(1, 100000)}});
  Session pg({.argv = {"-2", "+100000", "f"}});
  pg.through();
  // The lines that end in 5 run from 99995 down to 5, 10,000 in all, so the 9999th is 15.
  EXPECT_EQ(pg.type("9999?5$?\n"), kBackward + lines(15, 16) + "(15)");
}

TEST(Pg, EditsTheCommandLine) {
  const std::string rub = "\b \b";
  const Scratch scratch(kFiles);
  Session pg({.argv = {"-2", "f"}, .env = utf8_locale()});
  pg.through();
  // A control character shows as two columns and takes two rubs. A backslash gives way to the
  // character it quotes. The line takes 76 columns: after the slash and 74 x a backslash still
  // fits, and so does the a that replaces it, but ^U would need 77.
  const Exchange echoes[] = {
      {"\177x+-5xl\177\177\177-", "\a+\a5\al" + repeated(rub, 3) + "-"},
      {"/\001\177語\177", "/^A" + rub + rub + "語" + rub + rub},
      {"/\\\025\\\177\\a", "/\\" + rub + "^U\\" + rub + "^?\\" + rub + "a"},
      {"/\350a\377", "/\aa\a"},
      {"/" + repeated("x", 77), "/" + repeated("x", 75) + "\a\a"},
      {"/" + repeated("x", 74) + "\\a", "/" + repeated("x", 74) + "\\" + rub + "a"},
      {"/" + repeated("x", 74) + "\\\025", "/" + repeated("x", 74) + "\\\a"},
  };
  for (const auto& [keys, echo] : echoes) {
    pg.send(keys + "\025");
    EXPECT_EQ(pg.through(), echo + kErase + "(1)");
  }
}

TEST(Pg, TakesSingleKeys) {
  const Scratch scratch(kFiles);
  Session pg({.argv = {"-n3", "f"}});
  pg.through();
  // With -n a command runs at its last letter, but a search still waits for the newline, so the d
  // typed in it is only text.
  pg.expect_exchanges({
      {" ", lines(4, 5) + "(2)"},
      {"20l", kForward + lines(20, 22) + "(11)"},
      {"/d\177L30\n", kForward + lines(30, 32) + "(16)"},
  });
  pg.send("h");
  const std::string rule = repeated("-", 55) + "\n";
  EXPECT_EQ(pg.through("help"), "h" + kErase + rule + "  h                     help");
  pg.expect("(page 1).");
  EXPECT_EQ(pg.through(), "\n\nSee the manual page for more detail.\n" + rule + "(16)");
  pg.send("q");
  pg.expect_end(0);
}

TEST(Pg, ErasesThePromptOnAnyTerminal) {
  const Scratch scratch(kFiles);
  const std::pair<std::string, std::string> erasures[] = {
      {"TERM=dumb", "\r    \r"}, {"TERM", "\n\r"}, {"TERM=no-such", "\n\r"}};
  for (const auto& [setting, erasure] : erasures) {
    Session pg({.argv = {"-c", "f"}, .env = {setting}});
    EXPECT_EQ(pg.through(), lines(1, 23) + "\r(1)") << setting;
    // type() can't serve here, because it waits for the erasure of an ansi terminal. The four
    // blanks for dumb cover the prompt (1) and the typed l.
    pg.send("l\n");
    EXPECT_EQ(pg.through(), "l" + erasure + "L24\n\r(2)") << setting;
  }
}

}  // namespace
}  // namespace velmora::test
