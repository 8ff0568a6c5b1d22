/*
 * Runs chmod on files made with known modes and checks the modes, messages and exit status that
 * result. Changes to a single file are rows of a table that expect_changes turns into one case
 * each; trees and failed operands are given to expect_cases directly. Much of the table turns on
 * the bit 02000, which means set-group-ID when the group may execute a file and locking when it
 * may not. Cases about refused access run as an ordinary user, since root is not bound by modes.
 */
#include "tests/support/cases.h"

namespace velmora::test {
namespace {

// One row of a table, with the modes in octal. An empty message means that chmod must say nothing,
// and the status is 0 unless given.
struct Change {
  mode_t before;
  std::string operand;
  mode_t after;
  std::string message;  // after the label
  int status = 0;
};

// Makes the file anew with the mode before for each row, so rows do not affect each other. A name
// that ends in a slash stands for a directory.
void expect_changes(const std::string& name, const std::vector<Change>& changes) {
  for (const auto& [before, operand, after, message, status] : changes) {
    // Many rows share an operand, so a failure also reports the starting mode.
    SCOPED_TRACE(testing::Message() << "from " << std::oct << before);
    expect_cases({{.argv = {"chmod", operand, name},
                   .files = {{name, "", before}},
                   .err = message.empty() ? "" : "QV:chmod: " + message + "\n",
                   .status = status,
                   .after = {{name, "", after}}}});
  }
}

TEST(Chmod, SetsModes) {
  // Clauses work from left to right on the result so far: "o+x,u-o" on 0604 first makes others 5,
  // then takes 5 from the owner's 6 and leaves 2, so 0205. Without a letter for whom, the change
  // goes to all. "-l" leaves 02755 alone and "-s" leaves the 02000 of 06744, since the group's
  // execute bit decides which of the two meanings applies.
  expect_changes("f", {
                          {0600, "644", 0644},   {0600, "0007755", 07755}, {0666, "u+x,go-w", 0744},
                          {0666, "=r", 0444},    {0444, "+w", 0666},       {0666, "-w", 0444},
                          {0777, "o=", 0770},    {0640, "ug-r+x", 0310},   {0741, "g=u", 0771},
                          {0751, "a=g", 0555},   {0604, "o+x,u-o", 0205},  {0644, "u+t,o-t", 01644},
                          {0644, "+xs", 06755},  {06755, "u=rw", 02655},   {0644, "u+l", 02644},
                          {0755, "u=rl", 02445}, {02644, "-l", 0644},      {02755, "-l", 02755},
                          {06744, "-s", 02744},  {06755, "-s", 0755},      {02644, "-ls", 0644},
                      });
  // For a directory the digits do not touch set-group-ID: 2755 does not set it and 755 does not
  // clear it. It takes g+s or g-s.
  expect_changes("d/", {
                           {0700, "2755", 0755},
                           {02750, "755", 02755},
                           {02750, "a=rx", 02555},
                           {0750, "g+s", 02750},
                           {02750, "g-s", 0750},
                       });
}

TEST(Chmod, KeepsLockingAndSetIdApart) {
  const std::string disabled =
      "WARNING: Corresponding set-ID also disabled\n\ton f since set-ID requires execute "
      "permission";
  const std::string together = "ERROR: Group execution and locking not permitted together";
  // A clause refused with a warning drops the whole change: "o+w,g+l" on 0654 leaves 0654, without
  // the write bit for others. Taking execute away does go through, and the set-ID bit that needed
  // it goes too: "u-x" turns 06755 into 02655. The warnings end with status 0. An invalid mode
  // ends with 5 when written in letters and 6 when in digits.
  expect_changes(
      "f",
      {
          {0654, "o+w,g+l", 0654,
           "WARNING: Locking not permitted\n\ton f, a group executable file"},
          {02644, "g+x", 02644, "WARNING: Group execution not permitted\n\ton f, a lockable file"},
          {02644, "g+s", 02644, "WARNING: Set-group-ID not permitted\n\ton f, a lockable file"},
          {0644, "u+s", 0644,
           "WARNING: Execute permission required for set-ID\n\ton execution for f"},
          {06755, "u-x", 02655, disabled},
          {06755, "g-x", 04745, disabled},
          {06755, "-x", 0644, disabled},
          {04755, "-x", 04644},
          {06754, "-x", 06644},
          {06754, "ug-x", 0644, disabled},
          {0644, "u=s", 0644, "ERROR: Execute permission required for set-ID on execution", 2},
          {0644, "+lx", 0644, together, 3},
          {0644, "g=xl", 0644, together, 3},
          {0644, "u+xq", 0644, "ERROR: Invalid mode", 5},
          {0644, "g=ur", 0644, "ERROR: Invalid mode", 5},
          {0644, "78", 0644, "ERROR: Invalid mode", 6},
      });
}

TEST(Chmod, WalksTreesButNoLinks) {
  // Links met inside a tree are left alone, so out keeps its modes in the first case. A link given
  // as an operand passes the change to its target, but the walk does not enter it: out becomes
  // 0700 while out/f stays 0644. In the last case d/e starts as 0100, so an ordinary user can list
  // it only after u+rwx has been applied to it.
  expect_cases(
      {
          {.argv = {"chmod", "-", "-RR", "go=", "d"},
           .after = {{"d/", "", 0700},
                     {"d/e/f", "", 0600},
                     {"d/g", "", 0600},
                     {"out/", "", 0755},
                     {"out/f", "", 0644}}},
          {.argv = {"chmod", "-", "700", "d"}, .after = {{"d/", "", 0700}, {"d/g", "", 0644}}},
          {.name = "an operand's target is changed, and not entered",
           .argv = {"chmod", "-R", "700", "d/tree", "d/e"},
           .after = {{"out/", "", 0700}, {"out/f", "", 0644}, {"d/e/f", "", 0700}}},
          {.name = "a directory is opened up before it is read",
           .argv = {"chmod", "-R", "u+rwx", "d"},
           .user = ordinary_user(),
           .files = {{"d/e/", "", 0100}},
           .after = {{"d/e/f", "", 0744}}},
      },
      {{"d/e/f"},
       {"d/g"},
       {"out/f"},
       {.name = "d/tree", .link = "../out"},
       {.name = "d/file", .link = "../out/f"},
       {.name = "d/broken", .link = "nowhere"}});
}

TEST(Chmod, CountsFailedOperands) {
  const std::string missing = "QV:chmod: WARNING: Cannot access no: No such file or directory\n";
  std::vector<std::string> many = {"chmod", "600"};
  // Adds 256 copies of the missing operand. An exit status holds eight bits, so 256 would wrap
  // round to 0 and look like success; the count has to stop at 255.
  many.resize(many.size() + 256, "no");
  // The status is the number of failures. In "-R f" the f is taken as the mode, which leaves no
  // file. Removing u-x from d shuts the ordinary user out of the tree that was to be walked next.
  // Inside a tree the message gives just the last part of the path, e and not d/e.
  expect_cases({
      {.argv = {"chmod", "-R", "f"},
       .err = "QV:chmod: ERROR: Incorrect usage\n"
              "QV:chmod: TO FIX: Usage: chmod [-R] [ugoa][+-=][rwxlstugo] file ...\n",
       .status = 1},
      {.name = "a broken link",
       .argv = {"chmod", "600", "no", "f", "no"},
       .files = {{"f"}, {.name = "no", .link = "nowhere"}},
       .err = missing + missing,
       .status = 2,
       .after = {{"f", "", 0600}}},
      {.name = "256 failures", .argv = many, .err = repeated(missing, 256), .status = 255},
      {.argv = {"chmod", "-R", "u-x", "d"},
       .user = ordinary_user(),
       .files = {{"d/f"}},
       .err = "QV:chmod: WARNING: d: Permission denied\n",
       .status = 1},
      {.name = "inside a tree",
       .argv = {"chmod", "-R", "g+w", "d"},
       .user = ordinary_user(),
       .files = {{"d/e/", "", 0300}},
       .err = "QV:chmod: WARNING: e: Permission denied\n",
       .status = 1},
      {.argv = {"chmod", "-R", "u+r", "/proc/self/fd"},
       .err = "QV:chmod: WARNING: chmod() failed on /proc/self/fd: Operation not permitted\n",
       .status = 1},
  });
}

}  // namespace
}  // namespace velmora::test
