// The copy from input to output. It ends with the input, or when a read or a write fails.
#pragma once

#include "filters/tr/alphabet.h"
#include "filters/tr/translation.h"
#include "platform/block_reader.h"
#include "platform/writer.h"

namespace velmora::tr {

void copy_bytes(const Translation& translation, BlockReader& in, Writer& out);

// For the characters of an EUC locale.
void mtr(const Translation& translation, const Alphabet& alphabet, BlockReader& in, Writer& out);

}  // namespace velmora::tr
