// Encryption keys, and what the rest of the editor does with them.
#pragma once

#include <span>

#include "ed/editor.h"

namespace velmora::ed {

// Asks for a key; `crflag` is what it shall mean for files read. An empty key ends encryption, and
// so does a facility that is missing, which gives false.
bool set_key(Editor& editor, Decipher crflag);

// The X and C commands.
void change_key(Editor& editor);

// Empties the buffer. Once a key has been asked for, each buffer gets a key of its own.
void init(Editor& editor);

// Enciphers or deciphers the bytes that lie at `offset` in their file.
void apply_key(Keys& keys, std::int64_t offset, std::span<char> bytes);

}  // namespace velmora::ed
