// Cuts the input into tokens.
//
// A word keeps its double quotes, backquotes and backslashes for the expansion; what stood between
// single quotes comes out with a quote mark before each character (sh/text.h).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "sh/here_document.h"
#include "sh/input.h"

namespace velmora::sh {

enum class Token {
  Word,
  EndOfFile,
  Newline,
  // Operators.
  OpenParenthesis,
  CloseParenthesis,
  Caret,
  Ampersand,
  Semicolon,
  Bar,
  Less,
  Greater,
  And,
  DoubleSemicolon,
  Or,
  DoubleLess,
  DoubleGreater,
  // Reserved words.
  Case,
  Do,
  Done,
  Elif,
  Else,
  Esac,
  Fi,
  For,
  If,
  In,
  Then,
  Until,
  While,
  OpenBrace,
  CloseBrace,
};

// Whether a reserved word may stand at this point.
enum class Reserved : bool { No, Yes };

class Lexer {
 public:
  explicit Lexer(InputSource& input) : input_(input) {}

  // Moves on to the next token.
  Token read_word(Reserved reserved = Reserved::No);

  Token token() const { return token_; }

  // The text of a word, on the word stack.
  std::string_view token_word() const { return word_; }

  // Of a redirection operator: the digit in front of it, and whether it is <<-.
  std::optional<int> io_number() const { return io_number_; }
  bool strips_tabs() const { return strips_tabs_; }

  // The token as a message names it, and the line on which it began.
  std::string token_name() const;
  std::size_t token_line() const { return token_line_; }

  // Takes the next character if it is this one: directly, or after blanks.
  bool take(char wanted);
  bool take_after_blanks(char wanted);

  // The document's body is read once the current line has ended.
  void expect_heredoc(const PendingHereDocument& pending) { pending_heredocs_.push_back(pending); }

  InputSource& input() const { return input_; }

 private:
  char skip_blanks();
  Token scan(Reserved reserved);
  Token scan_operator(char first);
  void collect_word(char first);
  void collect_single_quoted();
  void collect_quoted(char quote);
  void collect_escaped();
  void collect_tilde();

  InputSource& input_;
  Token token_ = Token::Newline;
  std::string_view word_;
  std::size_t token_line_ = 1;
  std::optional<int> io_number_;
  bool strips_tabs_ = false;
  std::pmr::vector<PendingHereDocument> pending_heredocs_{heap_memory()};
};

}  // namespace velmora::sh
