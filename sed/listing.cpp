#include "sed/listing.h"

#include "platform/charset.h"
#include "platform/format.h"
#include "platform/text.h"

namespace velmora::sed {
namespace {

constexpr int kLineWidth = 71;  // the backslash of a fold comes on top

// The visible form of a byte below the blank. Tab and backspace are overstruck arrows.
std::string ltab(std::uint32_t control) {
  switch (control) {
    case '\b': return "-\b<";
    case '\t': return "-\b>";
    case '\n': return "\n";
    default: return formatted("\\%02o", control);
  }
}

class Folder {
 public:
  explicit Folder(Writer& out) : out_(out) {}

  void put(std::string_view character, int width) {
    columns_ += width;
    if (columns_ > kLineWidth) fold();
    out_.write(character);
    if (columns_ == kLineWidth) fold();
  }

  // Each byte counts as a column, and a fold may fall between any two.
  void put_escape(std::string_view escape) {
    for (const char& byte : escape) put({&byte, 1}, 1);
  }

 private:
  void fold() {
    out_.write("\\\n");
    columns_ = 0;
  }

  Writer& out_;
  int columns_ = 0;
};

}  // namespace

void list(std::string_view text, Writer& out) {
  Folder folder(out);
  while (!text.empty()) {
    const Character character = decode(text);
    const std::string_view bytes = text.substr(0, character.length);
    text.remove_prefix(bytes.size());
    if (character.code < ' ') {
      folder.put_escape(ltab(character.code));
    } else if (const int width = scrwidth(character); width > 0) {
      folder.put(bytes, width);
    } else {
      for (const char byte : bytes) {
        folder.put_escape(octal_form(byte));
      }
    }
  }
  out.put('\n');
}

}  // namespace velmora::sed
