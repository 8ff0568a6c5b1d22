#include "ed/display.h"

#include "platform/charset.h"
#include "platform/interrupt.h"
#include "platform/text.h"

namespace velmora::ed {
namespace {

// One line in list mode.
class Listing {
 public:
  explicit Listing(Writer& out) : out_(out) {}

  void putchr(Character character, std::string_view bytes) {
    const int width = scrwidth(character);
    if (bytes == "\t") {
      put("-\b>", 0, 1);
    } else if (bytes == "\b") {
      put("-\b<", 0, 1);
    } else if (width == 0) {
      // Every byte, as the file holds it: the low bits of a wide character would show another.
      for (const char byte : bytes) putoctal(byte);
    } else {
      put(bytes, width, width);
    }
  }

  void end() { put("\n", 0, 0); }

 private:
  static constexpr int kLastColumn = 71;
  static constexpr int kOctalColumns = 4;

  void putoctal(char byte) { put(octal_form(byte), 1, kOctalColumns); }

  // Folds the line unless it has `room` columns left. An escape takes more than it asks for.
  void put(std::string_view bytes, int room, int columns) {
    if (col_ + room > kLastColumn) {
      out_.write("\\\n");
      col_ = 0;
    }
    out_.write(bytes);
    col_ += columns;
  }

  Writer& out_;
  int col_ = 0;
};

}  // namespace

void Display::puts(std::string_view line) {
  if (listf) {
    put_listed(line);
  } else if (fss.in_effect) {
    put_expanded(line);
  } else {
    out_.write_line(line);
  }
}

void Display::put_listed(std::string_view line) {
  Listing listing(out_);
  while (!line.empty()) {
    const Character character = decode(line);
    listing.putchr(character, line.substr(0, character.length));
    line.remove_prefix(character.length);
  }
  listing.end();
}

void Display::put_expanded(std::string_view line) {
  expnd(line, fss, expansion_);
  if (expansion_.too_long) {
    out_.write_line(std::string_view(expansion_.text).substr(0, fss.size));
    message(Severity::Error, ":231:too long");
    out_.put('\n');
    return;
  }
  out_.write_line(expansion_.text);
  if (expansion_.out_of_stops) message(Severity::Error, ":232:Tab count\n");
}

void Display::check_expanded_length(std::string_view line, std::int64_t number) {
  expnd(line, fss, expansion_);
  if (expansion_.too_long) message(Severity::Error, ":230:line too long: lno = %d\n", number);
}

void Display::flush() {
  // This output is that of earlier commands. A broken pipe must not abandon the one at hand, whose
  // text would then be taken for commands; `finish` reports it.
  const IgnoredSignal broken_pipe(SIGPIPE);
  out_.flush();
}

bool Display::finish() {
  flush();
  return out_.finish();
}

}  // namespace velmora::ed
