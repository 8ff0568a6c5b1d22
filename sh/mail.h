// Tells the user, before a prompt, of mail that has arrived.
#pragma once

#include <string_view>

namespace velmora::sh {

// The files to watch, separated by colons. A message of its own may follow each, after a '%'.
void set_mail_list(std::string_view list);

// Does nothing until MAILCHECK seconds have passed since the last time. The first look at a file
// only notes how it is.
void check_mail();

}  // namespace velmora::sh
