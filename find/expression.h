// A compiled expression.
//
// The nodes stand in the order of the words, and each knows where its conjunction ends. So neither
// compiling nor evaluating needs recursion, however deep the groups go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "find/cpio.h"
#include "find/exec.h"

namespace velmora::find {

enum class Type {
  // Operators. Only Or and Close become nodes.
  Not,
  And,
  Or,
  Open,
  Close,
  // True for every file that is evaluated: these are there for their effect on the walk.
  Depth,
  Follow,
  Local,
  Mount,
  Prune,
  // Tests.
  Atime,
  Ctime,
  Mtime,
  Newer,
  Name,
  User,
  Group,
  NoUser,
  NoGroup,
  Inum,
  Links,
  Size,
  SizeInBytes,
  FileType,
  Perm,
  FsType,
  // Actions.
  Print,
  Exec,
  Ok,
  Batch,
  Cpio,
  Ncpio,  // becomes a Cpio node
};

enum class Sign { None, Plus, Minus };

struct findnode {
  Type type;
  bool negated = false;
  Sign sign = Sign::None;
  std::int64_t value = 0;
  std::string_view text;  // of -name and -fstype
  std::size_t place = 0;  // of an action, in its list in the Expression
  std::size_t skip = 0;   // the next Or or Close of the same group, or the end of the nodes
};

struct WalkFlags {
  bool depth = false;         // a directory comes after its entries
  bool follow = false;        // symbolic links are followed
  bool mount = false;         // files on other devices are left out
  bool local = false;         // and those on NFS
  bool needs_status = false;  // some predicate depends on more than the names of files
};

struct Expression {
  std::vector<findnode> nodes;
  WalkFlags flags;
  std::vector<Arguments> commands;  // of -exec and -ok
  std::vector<Batch> batches;
  std::vector<Cpio> archivers;
};

}  // namespace velmora::find
