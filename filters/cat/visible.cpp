/*
 * Shows bytes by table lookup. The constructor works out the text for all 256 byte values once,
 * from the flags and the locale in force at that moment, and write only copies those texts out. A
 * later change of locale therefore does not reach an existing table.
 */
#include "filters/cat/visible.h"

#include <cctype>

#include "platform/charset.h"
#include "platform/text.h"

namespace velmora::cat {
namespace {

constexpr int kMetaBit = 0x80;

std::string itself(int byte) { return {static_cast<char>(byte)}; }

std::string ascii_form(int byte, bool show_tabs, bool show_line_ends) {
  if (byte == '\n') return show_line_ends ? "$\n" : "\n";
  if (byte == '\t' || byte == '\f')
    return show_tabs ? caret_form(static_cast<char>(byte)) : itself(byte);
  return std::isprint(byte) != 0 ? itself(byte) : caret_form(static_cast<char>(byte));
}

// In a single-byte locale where 0xC1 is neither printable nor a control, its low bits are those of
// 'A' and it becomes "M-A".
std::string high_form(int byte, const std::string& form_of_low_bits) {
  const bool shift = byte == kSingleShift2 || byte == kSingleShift3;
  const bool control = std::iscntrl(byte) != 0;
  if (multibyte_locale() || std::isprint(byte) != 0) {
    if (shift || !control) return itself(byte);
  }
  return shift || control ? "M-x" : "M-" + form_of_low_bits;
}

}  // namespace

VisibleForms::VisibleForms(bool show_tabs, bool show_line_ends) {
  for (int byte = 0; byte < kMetaBit; ++byte) {
    forms_[byte] = ascii_form(byte, show_tabs, show_line_ends);
    // Reads the entry set just above, so the low half has to come first.
    forms_[byte | kMetaBit] = high_form(byte | kMetaBit, forms_[byte]);
  }
}

void VisibleForms::write(std::string_view bytes, Writer& out) const {
  for (const unsigned char byte : bytes) {
    for (const char shown : forms_[byte]) out.put(shown);
  }
}

}  // namespace velmora::cat
