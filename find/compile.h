// From the words of the command line to an Expression.
#pragma once

#include <string_view>

#include "find/expression.h"
#include "platform/command.h"

namespace velmora::find {

constexpr std::string_view kUsage = ":246:Usage: find path-list predicate-list\n";

// Whether the word is one that an expression may hold.
bool is_predicate(std::string_view word);

// Reports a word that has no place where it stands, with the usage, and ends find.
[[noreturn]] void fail_illegal(std::string_view word);

// A mistake is reported and ends the command. The file of a -cpio is created, and its child
// started, as soon as the word is met.
Expression buildexpr(Arguments words);

}  // namespace velmora::find
