// From characters to tokens. Names and constants are entered in the global table on the way.
//
// Each token is the longest that fits. The scanner looks at the next character only where that
// could make a token longer, since what it has read shows in the context of a syntax error.
#pragma once

#include <forward_list>
#include <optional>
#include <string>
#include <string_view>

#include "awk/syntax/builder.h"
#include "awk/syntax/grammar.h"

namespace velmora::awk {

class Scanner {
 public:
  Scanner(Source& source, const Builder& builder, Variables& variables, Record& record,
          Diagnostics& diagnostics)
      : source_(source),
        builder_(builder),
        variables_(variables),
        record_(record),
        diagnostics_(diagnostics) {}

  // The next token and its value; 0 at the end of the text.
  int yylex(YYSTYPE& token_value);

  // The '/' just given opens a regular expression. Its text lasts as long as the scanner.
  void lex_regmode() { condition_ = Condition::InRegex; }

 private:
  enum class Condition { Normal, InRegex, ClosePending };

  // Nothing stands for text that makes no token.
  using Token = std::optional<int>;

  Token scan();
  Token scan_normal();
  Token scan_operator();
  Token scan_dollar();
  Token scan_number();
  Token scan_word();
  Token scan_string();
  Token scan_regex();
  char string_escape();
  bool literal_fits(std::string_view literal);

  char take();
  char peek();
  bool take_if(auto wanted);
  void take_all(auto wanted);
  void give_back_to(std::size_t length);

  Source& source_;
  const Builder& builder_;
  Variables& variables_;
  Record& record_;
  Diagnostics& diagnostics_;

  Condition condition_ = Condition::Normal;
  std::string text_;  // of the token being read
  YYSTYPE value_{};
  std::forward_list<std::string> regex_texts_;
};

// The name of a token in the grammar, or "token N" for a single character.
std::string token_name(int token);

}  // namespace velmora::awk
