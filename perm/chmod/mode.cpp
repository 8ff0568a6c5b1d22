#include "perm/chmod/mode.h"

#include <sys/stat.h>

#include <optional>
#include <span>

#include "platform/command.h"
#include "platform/file_mode.h"
#include "platform/message.h"
#include "platform/text.h"

namespace velmora::chmod {
namespace {

constexpr int kSetIdWithoutExecute = 2;
constexpr int kLockWithExecute = 3;
constexpr int kLockWithSetId = 4;
constexpr int kBadSymbolicMode = 5;
constexpr int kBadOctalMode = 6;

constexpr std::string_view kExecuteAndLock =
    ":17:Group execution and locking not permitted together\n";

constexpr mode_t kUser = S_ISUID | S_ISVTX | S_IRWXU;
constexpr mode_t kGroup = S_ISGID | S_IRWXG;
constexpr mode_t kLock = S_ISGID;
constexpr mode_t kSetIdExecute = S_IXUSR | S_IXGRP;  // what the set-ID bits depend on

struct Letter {
  char letter;
  mode_t bits;
};

constexpr Letter kClasses[] = {{'u', kUser}, {'g', kGroup}, {'o', S_IRWXO}, {'a', ALLPERMS}};
constexpr Letter kCopies[] = {{'u', S_IRWXU}, {'g', S_IRWXG}, {'o', S_IRWXO}};
constexpr Letter kPermissions[] = {{'r', S_IRUSR | S_IRGRP | S_IROTH},
                                   {'w', S_IWUSR | S_IWGRP | S_IWOTH},
                                   {'x', kExecuteBits},
                                   {'s', kSetIdBits},
                                   {'t', S_ISVTX},
                                   {'l', kLock}};

// The permission text behind an operator.
struct Operation {
  mode_t who = 0;
  mode_t bits = 0;  // within `who`
  bool x = false;   // the letters that were given
  bool s = false;
  bool l = false;
};

bool has_all(mode_t mode, mode_t bits) { return (mode & bits) == bits; }

bool lockable(mode_t mode) { return (mode & (kLock | S_IXGRP)) == kLock; }

// A directory's set-group-ID bit decides the group of its new files, and an assignment spares it.
mode_t sparing_directory(mode_t mode, mode_t current) {
  return S_ISDIR(current) ? (mode & ~S_ISGID) | (current & S_ISGID) : mode;
}

const Letter* take(std::string_view& text, std::span<const Letter> letters) {
  for (const Letter& row : letters) {
    if (take_prefix(text, row.letter)) return &row;
  }
  return nullptr;
}

mode_t parse_octal(std::string_view text, mode_t current) {
  const std::optional<mode_t> mode = parse_octal_mode(text);
  if (!mode) fail(kBadOctalMode, kInvalidMode);
  return sparing_directory(*mode, current);
}

mode_t parse_who(std::string_view& text) {
  mode_t who = 0;
  while (const Letter* row = take(text, kClasses)) who |= row->bits;
  return who != 0 ? who : ALLPERMS;
}

std::optional<char> parse_op(std::string_view& text) {
  for (const char op : {'+', '-', '='}) {
    if (take_prefix(text, op)) return op;
  }
  return std::nullopt;
}

Operation parse_permissions(std::string_view& text, mode_t who, mode_t mode) {
  Operation operation{.who = who};
  if (const Letter* source = take(text, kCopies)) {
    operation.bits = (mode & source->bits) / (source->bits & kExecuteBits) * kExecuteBits;
  } else {
    while (const Letter* row = take(text, kPermissions)) {
      operation.bits |= row->bits;
      operation.x |= row->letter == 'x';
      operation.s |= row->letter == 's';
      operation.l |= row->letter == 'l';
    }
  }
  if (operation.l) operation.who |= kLock;
  operation.bits &= operation.who;
  return operation;
}

// The warning that forbids adding the bits to this mode, if any.
std::optional<std::string_view> objection(const Operation& operation, mode_t mode) {
  const auto [who, bits, x, s, l] = operation;
  if (x && has_all(bits, S_IXGRP)) {
    if (l) fail(kLockWithExecute, kExecuteAndLock);
    if (lockable(mode)) return ":18:Group execution not permitted\n\ton %s, a lockable file\n";
  }
  if (s && has_all(bits, S_ISGID)) {
    if (l && has_all(bits, S_IXGRP)) {
      fail(kLockWithSetId, ":19:Set-group-ID and locking not permitted together\n");
    }
    if (lockable(mode)) return ":20:Set-group-ID not permitted\n\ton %s, a lockable file\n";
  }
  if (s && !has_all(mode | bits, who & kSetIdExecute)) {
    return ":21:Execute permission required for set-ID\n\ton execution for %s\n";
  }
  if (l && has_all(mode, S_IXGRP)) {
    return ":22:Locking not permitted\n\ton %s, a group executable file\n";
  }
  return std::nullopt;
}

mode_t removed(const Operation& operation, mode_t mode, std::string_view name) {
  auto [who, bits, x, s, l] = operation;
  // Either letter alone takes the bit away only in its own meaning.
  if (l != s && l != lockable(mode)) bits &= ~kLock;

  const bool whole_class = has_all(who, kGroup) || has_all(who, kUser);
  if (x && !s && whole_class && has_all(mode, who & (kSetIdBits | kExecuteBits))) {
    pfmt(Severity::Warning,
         ":23:Corresponding set-ID also disabled\n"
         "\ton %s since set-ID requires execute permission\n",
         name);
    const mode_t differing = who ^ mode;
    if ((differing & (S_ISUID | S_IXUSR)) == 0) bits |= S_ISUID;
    if ((differing & (S_ISGID | S_IXGRP)) == 0) bits |= S_ISGID;
  }
  return mode & ~bits;
}

mode_t assigned(const Operation& operation, mode_t mode) {
  const auto [who, bits, x, s, l] = operation;
  if (l) {
    if (has_all(bits, S_IXGRP)) fail(kLockWithExecute, kExecuteAndLock);
    mode &= ~S_IXGRP;
  }
  if (s && !has_all(bits, who & kSetIdExecute)) {
    fail(kSetIdWithoutExecute, ":24:Execute permission required for set-ID on execution\n");
  }
  return (mode & ~who) | bits;
}

}  // namespace

mode_t parse_mode(std::string_view operand, mode_t current, std::string_view name) {
  if (!operand.empty() && is_digit(operand.front())) return parse_octal(operand, current);

  mode_t mode = current & ALLPERMS;
  do {
    mode_t who = parse_who(operand);
    while (const std::optional<char> op = parse_op(operand)) {
      const Operation operation = parse_permissions(operand, who, mode);
      who = operation.who;
      if (op == '-') {
        mode = removed(operation, mode, name);
      } else if (op == '=') {
        mode = sparing_directory(assigned(operation, mode), current);
      } else if (const std::optional<std::string_view> warning = objection(operation, mode)) {
        pfmt(Severity::Warning, *warning, name);
        return current & ALLPERMS;
      } else {
        mode |= operation.bits;
      }
    }
  } while (take_prefix(operand, ','));
  if (!operand.empty()) fail(kBadSymbolicMode, kInvalidMode);
  return mode;
}

}  // namespace velmora::chmod
