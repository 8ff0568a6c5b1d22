#include "sh/lexer.h"

#include <algorithm>
#include <span>
#include <string>

#include "sh/diagnostics.h"
#include "sh/output.h"
#include "sh/state.h"
#include "sh/text.h"
#include "sh/tilde.h"

namespace velmora::sh {
namespace {

struct Spelling {
  std::string_view text;
  Token token;
};

constexpr Spelling kOperators[] = {
    {";", Token::Semicolon},
    {"(", Token::OpenParenthesis},
    {")", Token::CloseParenthesis},
    {"^", Token::Caret},
    {"&", Token::Ampersand},
    {"|", Token::Bar},
    {"<", Token::Less},
    {">", Token::Greater},
    {"&&", Token::And},
    {";;", Token::DoubleSemicolon},
    {"||", Token::Or},
    {"<<", Token::DoubleLess},
    {">>", Token::DoubleGreater},
};

constexpr Spelling kReservedWords[] = {
    {"case", Token::Case},   {"do", Token::Do},       {"done", Token::Done},
    {"elif", Token::Elif},   {"else", Token::Else},   {"esac", Token::Esac},
    {"fi", Token::Fi},       {"for", Token::For},     {"if", Token::If},
    {"in", Token::In},       {"then", Token::Then},   {"until", Token::Until},
    {"while", Token::While}, {"{", Token::OpenBrace}, {"}", Token::CloseBrace},
};

// Token::Word for a text that is not in the table.
Token token_spelt(std::string_view text, std::span<const Spelling> table) {
  const auto found = std::ranges::find(table, text, &Spelling::text);
  return found != table.end() ? found->token : Token::Word;
}

constexpr bool may_be_doubled(char c) {
  return c == '&' || c == ';' || c == '<' || c == '>' || c == '|';
}

constexpr bool ends_word(char c) {
  return is_blank(c) || may_be_doubled(c) || c == '(' || c == ')' || c == '^' || c == '\n' ||
         c == kEndOfInput;
}

constexpr bool is_quoting(char c) { return c == '\'' || c == '"' || c == '`' || c == '\\'; }

}  // namespace

Token Lexer::read_word(Reserved reserved) {
  io_number_.reset();
  strips_tabs_ = false;
  return token_ = scan(reserved);
}

std::string Lexer::token_name() const {
  if (token_ == Token::Word) return made_visible(word_);
  if (token_ == Token::EndOfFile) return "end of file";
  if (token_ == Token::Newline) return std::string(Text{":558", "newline or ;"}.get());
  const auto table = token_ < Token::Case ? std::span<const Spelling>(kOperators) : kReservedWords;
  return std::string(std::ranges::find(table, token_, &Spelling::token)->text);
}

bool Lexer::take(char wanted) {
  const char c = input_.read_joined_char();
  if (c != wanted) input_.push_back(c);
  return c == wanted;
}

bool Lexer::take_after_blanks(char wanted) {
  input_.push_back(skip_blanks());
  return take(wanted);
}

char Lexer::skip_blanks() {
  char c = input_.read_joined_char();
  while (is_blank(c)) c = input_.read_joined_char();
  return c;
}

Token Lexer::scan(Reserved reserved) {
  char c = skip_blanks();
  if (c == '#') {
    while (c != '\n' && c != kEndOfInput) c = input_.read_char();
  }
  // A newline has been counted as soon as it was read, even if it ends the token.
  token_line_ = input_.line() - (c == '\n' ? 1 : 0);
  if (ends_word(c)) return scan_operator(c);

  collect_word(c);
  word_ = as_text(stack_commit());
  if (word_.size() == 1 && is_digit(word_.front())) {
    for (const char direction : {'<', '>'}) {
      if (!take(direction)) continue;
      io_number_ = word_.front() - '0';
      return scan_operator(direction);
    }
  }
  return reserved == Reserved::Yes ? token_spelt(word_, kReservedWords) : Token::Word;
}

Token Lexer::scan_operator(char first) {
  if (first == '\n' || first == kEndOfInput) {
    for (const PendingHereDocument& pending : pending_heredocs_) read_heredoc(input_, pending);
    pending_heredocs_.clear();
    return first == '\n' ? Token::Newline : Token::EndOfFile;
  }
  const char twice[] = {first, first};
  const bool doubled = may_be_doubled(first) && take(first);
  const Token token = token_spelt({twice, doubled ? 2U : 1U}, kOperators);
  strips_tabs_ = token == Token::DoubleLess && take('-');
  return token;
}

void Lexer::collect_word(char first) {
  char c = first;
  for (; !ends_word(c); c = input_.read_joined_char()) {
    switch (c) {
      case '\'': collect_single_quoted(); break;
      case '"':
      case '`': collect_quoted(c); break;
      case '\\': collect_escaped(); break;
      case '~': collect_tilde(); break;
      default: stack_push(c);
    }
  }
  input_.push_back(c);
}

void Lexer::collect_single_quoted() {
  const std::size_t start = stack_item().size();
  for (char c = 0; (c = input_.read_char()) != '\'' && c != kEndOfInput;) {
    stack_push(kQuoteMark);
    stack_append(input_.read_mbchar(c));
    if (c == '\n') input_.print_ps2();
  }
  if (stack_item().size() == start) stack_append("\"\"");
}

void Lexer::collect_quoted(char quote) {
  stack_push(quote);
  for (char c = 0; c != quote && (c = input_.read_joined_char()) != kEndOfInput;) {
    if (c == '\\') {
      collect_escaped();
    } else {
      stack_push(c);
      if (c == '\n') input_.print_ps2();
    }
  }
}

void Lexer::collect_escaped() {
  stack_push(kQuoteMark);
  if (const char c = input_.read_char(); c != kEndOfInput) stack_push(c);
}

void Lexer::collect_tilde() {
  if (!shell_flags.tilde || !tilde_allowed(stack_item())) return stack_push('~');
  std::string user;
  char c = 0;
  while ((c = input_.read_joined_char()) != '/' && !ends_word(c) && !is_quoting(c)) user += c;
  input_.push_back(c);

  const std::string home = is_quoting(c) ? "" : tilde_expand(user);
  if (home.empty()) return stack_append('~' + user);
  for (const char byte : home) {
    if (is_special_in_quotes(byte)) stack_push(kQuoteMark);  // a directory's name is no command
    stack_push(byte);
  }
}

}  // namespace velmora::sh
