// sort's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/command.h"

namespace velmora::sort {

constexpr int kTrouble = 1;

enum class Kind { Text, Numeric, Month };
enum class Ignore { Nothing, NonDictionary, NonPrinting };

// One end of a key.
struct Position {
  std::optional<std::int64_t> fno;  // fields to pass; none for the end of the line
  std::int64_t cno = 0;             // characters to pass after them
  bool blank = false;               // pass blanks between the two
};

struct Rules {
  Kind kind = Kind::Text;
  Ignore ignore = Ignore::Nothing;
  bool fold = false;
  bool reverse = false;

  bool operator==(const Rules&) const = default;
};

// By default the whole line, as text, ascending.
struct Key {
  Rules rules;
  Position start{.fno = 0};
  Position end;
};

struct Options {
  std::vector<Key> keys;     // none if lines are only compared as wholes
  bool reverse = false;      // of that comparison, which also settles ties between keys
  std::string_view tabchar;  // the bytes of the field separator; none for runs of blanks

  bool cflg = false;        // only check
  bool mflg = false;        // only merge
  bool uflg = false;        // one line of those with equal keys
  std::int64_t maxrec = 0;  // -z

  const char* outfil = nullptr;
  std::string_view directory = "/var/tmp";
  std::vector<const char*> files;  // at least one, and standard input at most once
};

// A mistake ends the command.
Options parse_command_line(Arguments arguments);

}  // namespace velmora::sort
