// A compiled script: what the compiler hands to the cycle.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/regex.h"
#include "platform/writer.h"

namespace velmora::sed {

struct Address {
  enum class Kind { None, LastLine, Line, Expression };

  Kind kind = Kind::None;
  std::int64_t line = 0;
  Regex* expression = nullptr;

  explicit operator bool() const { return kind != Kind::None; }
};

// Each has the value of its letter, so that the compiler needs no table to find it.
enum class Type : char {
  Append = 'a',
  Branch = 'b',  // also `{`, which jumps past its block on the lines that it does not select
  Change = 'c',
  Delete = 'd',
  DeleteFirstLine = 'D',
  Get = 'g',
  GetAppend = 'G',
  Hold = 'h',
  HoldAppend = 'H',
  Insert = 'i',
  List = 'l',
  Next = 'n',
  NextAppend = 'N',
  Print = 'p',
  PrintFirstLine = 'P',
  Quit = 'q',
  Read = 'r',
  Substitute = 's',
  Test = 't',
  Write = 'w',
  Exchange = 'x',
  Transliterate = 'y',
  LineNumber = '=',
};

// Some text of a replacement, and the part of the match that follows it.
struct ReplacementPiece {
  static constexpr std::size_t kWholeMatch = 0;

  std::string text;
  std::optional<std::size_t> group;  // from 1, or kWholeMatch
};

struct Substitution {
  enum class Print { Nothing, All, FirstLine };
  static constexpr std::int64_t kEvery = 0;

  Regex* expression = nullptr;
  std::vector<ReplacementPiece> replacement;
  std::int64_t occurrence = 1;  // or kEvery
  Print print = Print::Nothing;
};

struct Transliteration {
  // In the table, for a byte that becomes a longer character. Input never holds this byte.
  static constexpr char kSeePairs = '\0';

  struct Pair {
    std::string source;
    std::string destination;
  };

  std::array<char, 256> table;
  std::vector<Pair> pairs;  // where either character has several bytes
};

struct Record {
  Address first;
  Address second;
  Type type = Type::Branch;
  bool negate = false;
  bool in_range = false;     // changes as the script runs
  std::size_t target = 0;    // of b and t: the index of a record, or the number of records
  Writer* stream = nullptr;  // of w, and of s with that flag
  // The string is the text of a, i or c, or the file name of r.
  std::variant<std::string, Substitution, Transliteration> operand;
};

struct Script {
  std::vector<Record> records;
  std::forward_list<Regex> expressions;  // records share them: an empty one repeats the last
  bool nflag = false;                    // no automatic printing
};

}  // namespace velmora::sed
