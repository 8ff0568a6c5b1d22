/*
 * Turns the words of an expression into a flat list of nodes, each with the index to skip to when
 * its conjunction is left. Compiler::compile looks a word up in a table, whose kind decides what
 * further words it takes. An operator is remembered until the next word, a primary becomes a node,
 * and parentheses open and close lists on a stack. Nodes stay in waiting_ until the end of their
 * conjunction settles their skip. Commands, batches and archivers are stored apart, with their
 * index in the node's place, and the flags for the walk gather along the way.
 */
#include "find/compile.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "find/status.h"
#include "platform/gmatch.h"
#include "platform/message.h"
#include "platform/number.h"
#include "platform/users.h"

namespace velmora::find {
namespace {

// What follows a word.
enum class Kind {
  Plain,    // nothing
  Signed,   // an argument that may begin with a sign
  Word,     // an argument as it is
  Command,  // words up to ";", or up to "{}" and "+"
  Output,   // the name of a file to write
  Operator,
};

// The type is only what a node starts with: a -size that ends in c, an -exec that ends in + and
// -ncpio get another one while their arguments are read.
struct Predicate {
  std::string_view name;
  Type type;
  Kind kind;
};

// Parentheses are Plain, not Operator: compile tells them by type, and a group can take a ! before
// it just as a primary can. -nfs and -xdev give the same types as -local and -mount.
constexpr Predicate commands[] = {
    {"!", Type::Not, Kind::Operator},       {"(", Type::Open, Kind::Plain},
    {")", Type::Close, Kind::Plain},        {"-a", Type::And, Kind::Operator},
    {"-atime", Type::Atime, Kind::Signed},  {"-cpio", Type::Cpio, Kind::Output},
    {"-ctime", Type::Ctime, Kind::Signed},  {"-depth", Type::Depth, Kind::Plain},
    {"-exec", Type::Exec, Kind::Command},   {"-follow", Type::Follow, Kind::Plain},
    {"-fstype", Type::FsType, Kind::Word},  {"-group", Type::Group, Kind::Signed},
    {"-inum", Type::Inum, Kind::Signed},    {"-links", Type::Links, Kind::Signed},
    {"-local", Type::Local, Kind::Plain},   {"-mount", Type::Mount, Kind::Plain},
    {"-mtime", Type::Mtime, Kind::Signed},  {"-name", Type::Name, Kind::Word},
    {"-ncpio", Type::Ncpio, Kind::Output},  {"-newer", Type::Newer, Kind::Word},
    {"-nfs", Type::Local, Kind::Plain},     {"-nogroup", Type::NoGroup, Kind::Plain},
    {"-nouser", Type::NoUser, Kind::Plain}, {"-o", Type::Or, Kind::Operator},
    {"-ok", Type::Ok, Kind::Command},       {"-perm", Type::Perm, Kind::Signed},
    {"-print", Type::Print, Kind::Plain},   {"-prune", Type::Prune, Kind::Plain},
    {"-size", Type::Size, Kind::Signed},    {"-type", Type::FileType, Kind::Signed},
    {"-user", Type::User, Kind::Signed},    {"-xdev", Type::Mount, Kind::Plain},
};

constexpr std::pair<char, mode_t> kFileTypes[] = {{'b', S_IFBLK}, {'c', S_IFCHR}, {'d', S_IFDIR},
                                                  {'f', S_IFREG}, {'l', S_IFLNK}, {'p', S_IFIFO},
                                                  {'s', S_IFSOCK}};

// A type that is not listed here sets needs_status, so a new predicate is taken to need the status
// until it is added.
constexpr Type kNeedNoStatus[] = {Type::Depth, Type::Follow, Type::Prune, Type::Name, Type::Print};

const Predicate* findpred(std::string_view word) {
  const Predicate* const row = std::ranges::find(commands, word, &Predicate::name);
  return row != std::end(commands) ? row : nullptr;
}

[[noreturn]] void fail_incomplete() { fail(kFailure, ":239:Incomplete statement\n"); }

std::int64_t id_of(std::optional<id_t> known, std::string_view name, std::string_view typed) {
  // A known name goes before a number, so 100 is read as an ID only when nothing is called 100.
  if (known) return *known;
  const bool number =
      gmatch(name, "[0-9][0-9][0-9]*") || gmatch(name, "[0-9][0-9]") || gmatch(name, "[0-9]");
  if (!number) fail(kFailure, ":242:Cannot find %s name\n", typed);
  return leading_integer(name);
}

std::int64_t permissions(std::string_view digits, std::string_view typed) {
  if (digits.find_first_not_of("01234567") != std::string_view::npos) {
    fail(kFailure, ":243:%s not octal\n", typed);
  }
  if (digits.empty()) return 0;
  // The digits are known to be octal here, so a parse without a result means too large a number,
  // and the largest value is used instead of an error.
  return parse_integer<std::int64_t>(digits, kOctal)
      .value_or(std::numeric_limits<std::int64_t>::max());
}

mode_t file_type(char letter) {
  const auto* const row = std::ranges::find(kFileTypes, letter, &std::pair<char, mode_t>::first);
  return row != std::end(kFileTypes) ? row->second : 0;
}

void take_signed(findnode& node, const char* typed) {
  if (*typed == '+') node.sign = Sign::Plus;
  if (*typed == '-') node.sign = Sign::Minus;
  // The sign is cut off only when there was one: +10 gives Plus and 10, while typed keeps the sign
  // for the messages.
  const char* const argument = node.sign == Sign::None ? typed : typed + 1;
  if (node.type == Type::Size && std::string_view(argument).ends_with('c')) {
    node.type = Type::SizeInBytes;
  }
  switch (node.type) {
    case Type::User: node.value = id_of(user_named(argument), argument, typed); break;
    case Type::Group: node.value = id_of(group_named(argument), argument, typed); break;
    case Type::Perm: node.value = permissions(argument, typed); break;
    case Type::FileType: node.value = file_type(*argument); break;
    default: node.value = leading_integer(argument);
  }
}

void take_text(findnode& node, const char* argument) {
  node.text = argument;
  if (node.type != Type::Newer) return;
  struct stat status {};
  if (stat(argument, &status) != 0) fail(kFailure, kCannotAccess, argument, strerror(errno));
  // The time is taken while compiling, so a later change to the file does not reach the node.
  // Since stat follows links, it is the time of the file that a link leads to.
  node.value = status.st_mtime;
}

class Compiler {
 public:
  // A word makes at most one node, so the reserved room is enough.
  explicit Compiler(Arguments words) : rest_(words) { expression_.nodes.reserve(words.size()); }

  Expression compile() &&;

 private:
  // A list that has not been closed yet; the first is the whole expression.
  struct List {
    // Entries of waiting_ before this one belong to the lists around it, and end_conjunction must
    // leave them alone.
    std::size_t first_waiting = 0;  // its part of waiting_
    bool negated = false;
    bool empty = true;
  };

  char* next_word();
  void add_operator(const Predicate& predicate);
  void close_group();
  void add_primary(const Predicate& predicate, bool negated);
  void take_command(findnode& node);
  void take_output(findnode& node);
  void link(const findnode& node);
  void end_conjunction();

  Arguments rest_;
  Expression expression_;
  std::vector<List> lists_ = {List{}};
  std::vector<std::size_t> waiting_;     // nodes whose `skip` is not known yet
  const Predicate* operator_ = nullptr;  // the word before the one at hand, if it was an operator
  bool has_action_ = false;              // outside all groups
};

Expression Compiler::compile() && {
  bool stray_close = false;  // a ")" that closes nothing ends the expression, and the checks too
  while (!rest_.empty() && !stray_close) {
    const std::string_view word = next_word();
    const Predicate* const predicate = findpred(word);
    if (predicate == nullptr) fail_illegal(word);
    if (predicate->kind == Kind::Operator) {
      add_operator(*predicate);
      continue;
    }
    const bool negated = operator_ != nullptr && operator_->type == Type::Not;
    operator_ = nullptr;
    if (predicate->type == Type::Open) {
      lists_.push_back({.first_waiting = waiting_.size(), .negated = negated});
    } else if (predicate->type == Type::Close) {
      if (lists_.back().empty) fail_illegal(word);
      stray_close = lists_.size() == 1;
      if (!stray_close) close_group();
    } else {
      add_primary(*predicate, negated);
    }
  }
  if (operator_ != nullptr) fail_illegal(operator_->name);
  if (lists_.size() > 1) fail_incomplete();
  if (!has_action_ && !stray_close) fail(kFailure, ":244:No action specified\n");
  end_conjunction();
  return std::move(expression_);
}

char* Compiler::next_word() {
  if (rest_.empty()) fail_incomplete();
  return take_word(rest_);
}

void Compiler::add_operator(const Predicate& predicate) {
  const bool binary = predicate.type != Type::Not;
  // A ! may follow -a or -o but not another !, while -a and -o may not follow an operator at all.
  if (operator_ != nullptr && (binary || operator_->type == Type::Not)) {
    fail(kFailure, ":241:Operand follows operand\n");
  }
  if (binary && lists_.back().empty) fail_illegal(predicate.name);
  lists_.back().empty = false;
  operator_ = &predicate;
  // -a makes no node, since neighbours in a conjunction are joined already. For -name x -o -print
  // the nodes are 0, 1 and 2: node 0 gets skip 1, the -o itself, and at the end 1 and 2 get skip
  // 3.
  if (predicate.type == Type::Or) {
    end_conjunction();
    link({.type = Type::Or});
  }
}

// The node of the ")" stands for the whole group in the list around it.
void Compiler::close_group() {
  // Comes before the pop, because the inner list knows which nodes are its own, and before the
  // link, so that they skip to the Close node. In ( -name x -o -name y ) nodes 1 and 2 get skip 3,
  // the index of the Close.
  end_conjunction();
  const bool negated = lists_.back().negated;
  lists_.pop_back();
  link({.type = Type::Close, .negated = negated});
}

void Compiler::add_primary(const Predicate& predicate, bool negated) {
  findnode node{.type = predicate.type, .negated = negated};
  switch (predicate.kind) {
    case Kind::Signed: take_signed(node, next_word()); break;
    case Kind::Word: take_text(node, next_word()); break;
    case Kind::Command: take_command(node); break;
    case Kind::Output: take_output(node); break;
    default: break;
  }
  // The flags are set only now, as the calls above may change the type: -ncpio has become Cpio and
  // so sets depth too.
  WalkFlags& flags = expression_.flags;
  flags.depth |= node.type == Type::Depth || node.type == Type::Cpio;
  flags.follow |= node.type == Type::Follow;
  flags.mount |= node.type == Type::Mount;
  flags.local |= node.type == Type::Local;
  flags.needs_status |= std::ranges::count(kNeedNoStatus, node.type) == 0;

  const bool action =
      node.type == Type::Print || predicate.kind == Kind::Command || predicate.kind == Kind::Output;
  has_action_ |= action && lists_.size() == 1;
  link(node);
}

void Compiler::take_command(findnode& node) {
  // Keeps the start of the command while next_word moves rest_ on; if the words run out before a
  // terminator, next_word ends find.
  const Arguments words = rest_;
  std::size_t count = 0;
  for (std::string_view word; (word = next_word()) != ";"; ++count) {
    // For -exec rm {} + this holds at count 2, and the batch gets just rm. A + elsewhere is an
    // ordinary word, and -ok ends only at a semicolon.
    if (node.type == Type::Exec && word == "+" && count > 0 && words[count - 1] == kPlaceholder) {
      node.type = Type::Batch;
      node.place = expression_.batches.size();
      expression_.batches.emplace_back(words.first(count - 1));
      return;
    }
  }
  if (count == 0) fail_incomplete();
  node.place = expression_.commands.size();
  expression_.commands.push_back(words.first(count));
}

void Compiler::take_output(findnode& node) {
  // Built before the type is overwritten, as portable depends on it.
  const CpioOptions options{.portable = node.type == Type::Ncpio,
                            .follow = expression_.flags.follow};
  node.type = Type::Cpio;
  node.place = expression_.archivers.size();
  expression_.archivers.emplace_back(next_word(), options);
}

void Compiler::link(const findnode& node) {
  lists_.back().empty = false;
  waiting_.push_back(expression_.nodes.size());
  expression_.nodes.push_back(node);
}

// Makes the nodes of the innermost list's last conjunction skip to the node that comes next.
void Compiler::end_conjunction() {
  for (; waiting_.size() > lists_.back().first_waiting; waiting_.pop_back()) {
    // The size is the index that the next node will get, or one past the last node at the end of
    // the expression.
    expression_.nodes[waiting_.back()].skip = expression_.nodes.size();
  }
}

}  // namespace

bool is_predicate(std::string_view word) { return findpred(word) != nullptr; }

void fail_illegal(std::string_view word) {
  pfmt(Severity::Error, ":245:Illegal option -- %s\n", word);
  fail_with_usage(kFailure, kUsage);
}

Expression buildexpr(Arguments words) { return Compiler(words).compile(); }

}  // namespace velmora::find
