// What the commands that name a file have in common, and the f command.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "ed/editor.h"

namespace velmora::ed {

// Reads the argument of the command at hand into `files.file` and `files.Xqt`; without one it is
// the remembered name. False in that case.
bool filename(Editor& editor);

// Opens a file, which may mean waiting for the other end of a FIFO.
Descriptor eopen(Editor& editor, const std::string& name, int flags);

// Ends a transfer whose descriptor has been closed: waits for its command and prints the count.
void exfile(Editor& editor, std::int64_t count);

// When a file was last changed, in nanoseconds; 0 if that cannot be learnt.
std::int64_t time_of(const struct stat& status);
std::int64_t getime(const std::string& name);

void name_file(Editor& editor);  // f

}  // namespace velmora::ed
