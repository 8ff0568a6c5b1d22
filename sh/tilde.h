// Home directories for ~ and ~user, under option T.
#pragma once

#include <string>
#include <string_view>

namespace velmora::sh {

// Whether a tilde is expanded after this beginning of a word: none, "name=" or "-x".
bool tilde_allowed(std::string_view before);

// What follows the tilde, with the user's name, or the lack of one, turned into the home directory.
// Empty when there is none.
std::string tilde_expand(std::string_view text);

}  // namespace velmora::sh
