#include "sh/parser.h"

#include <algorithm>
#include <initializer_list>

#include "sh/depth.h"
#include "sh/diagnostics.h"
#include "sh/exit.h"
#include "sh/lexer.h"
#include "sh/lookup.h"
#include "sh/output.h"
#include "sh/state.h"
#include "sh/text.h"

namespace velmora::sh {
namespace {

// Gathers the parts of a node, until their number is known.
template <typename Item>
struct Parts : std::pmr::vector<Item> {
  Parts() : std::pmr::vector<Item>(heap_memory()) {}
};

enum class Newlines : bool { End, Skip };
enum class Empty : bool { Refused, Allowed };

// Lists, and-ors and pipelines read their own first token; a command is handed its first. Each
// leaves the token after it as the current one.
class Parser {
 public:
  Parser(InputSource& input, ParseTree& tree) : lexer_(input), tree_(&tree) {}

  void parse_input(Newlines newlines) {
    tree_->root = parse_list(newlines, Empty::Allowed);
    expect_token({Token::Newline, Token::EndOfFile});
  }

 private:
  const Node* parse_list(Newlines newlines, Empty empty) {
    Parts<const Node*> commands;
    for (bool more = true; more;) {
      const std::size_t first_document = tree_->documents().size();
      const Node* command = parse_and_or(newlines);
      if (command == nullptr) {
        if (at(Token::Semicolon) || at(Token::Ampersand)) syntax_error();
        if (commands.empty() && empty == Empty::Refused) syntax_error();
        break;
      }
      if (at(Token::Ampersand)) {
        command = node(
            Fork{.body = command, .background = true, .documents = documents_from(first_document)});
      }
      commands.push_back(command);
      const bool next_line = at(Token::Newline) && newlines == Newlines::Skip;
      if (next_line) lexer_.input().print_ps2();
      more = next_line || at(Token::Semicolon) || at(Token::Ampersand);
    }
    if (commands.size() > 1) return node(List{keep(commands)});
    return commands.empty() ? nullptr : commands.front();
  }

  const Node* parse_list_until(std::initializer_list<Token> ends) {
    const Node* const list = parse_list(Newlines::Skip, Empty::Refused);
    expect_token(ends);
    return list;
  }

  const Node* parse_and_or(Newlines newlines) {
    const Node* left = parse_pipeline(newlines);
    while (at(Token::And) || at(Token::Or)) {
      const bool on_success = at(Token::And);
      left = node(AndOr{on_success, required(left), required(parse_pipeline(Newlines::Skip))});
    }
    return left;
  }

  const Node* parse_pipeline(Newlines newlines) {
    check_depth();
    if (newlines == Newlines::Skip) {
      skip_newlines();
    } else {
      lexer_.read_word(Reserved::Yes);
    }
    const std::size_t first_document = tree_->documents().size();
    Parts<IoRecord> redirections;
    parse_redirections(redirections);
    const Node* const command = parse_command(redirections);
    if (!at(Token::Bar) && !at(Token::Caret)) return command;

    const Fork left{.body = required(command), .documents = documents_from(first_document)};
    const Fork right{.body = required(parse_pipeline(Newlines::Skip))};
    return node(Fork{node(PipeNode{left, right})});
  }

  const Node* parse_command(Parts<IoRecord>& redirections) {
    check_depth();
    switch (lexer_.token()) {
      case Token::OpenBrace: return close(parse_list_until({Token::CloseBrace}), redirections);
      case Token::OpenParenthesis: return close(parse_subshell(), redirections);
      case Token::Case: return close(parse_case(), redirections);
      case Token::If: return close(parse_if(), redirections);
      case Token::While:
      case Token::Until: return close(parse_while(), redirections);
      case Token::For: return close(parse_for(), redirections);
      case Token::Word:
        return lexer_.take_after_blanks('(') ? parse_function() : parse_simple(redirections);
      default: return redirections.empty() ? nullptr : parse_simple(redirections);
    }
  }

  // Moves past the last token of a compound command. With redirections, it runs in a child.
  const Node* close(const Node* command, Parts<IoRecord>& redirections) {
    lexer_.read_word(Reserved::Yes);
    parse_redirections(redirections);
    return redirections.empty() ? command : node(Fork{command, keep(redirections)});
  }

  const Node* parse_subshell() {
    return node(Fork{node(Subshell{parse_list_until({Token::CloseParenthesis})})});
  }

  // An elif begins an inner if, whose fi ends the outer one too.
  const Node* parse_if() {
    check_depth();
    If choice{};
    choice.condition = parse_list_until({Token::Then});
    choice.then_part = parse_list_until({Token::Elif, Token::Else, Token::Fi});
    if (at(Token::Elif)) {
      choice.else_part = parse_if();
    } else if (at(Token::Else)) {
      choice.else_part = parse_list_until({Token::Fi});
    }
    return node(choice);
  }

  const Node* parse_while() {
    const bool on_success = at(Token::While);
    return node(While{on_success, parse_list_until({Token::Do}), parse_list_until({Token::Done})});
  }

  const Node* parse_for() {
    const std::string_view name = expect_word();
    Parts<std::string_view> words;
    if (skip_newlines() == Token::In) {
      words.push_back(expect_word());
      while (lexer_.read_word() == Token::Word) words.push_back(word());
      expect_token({Token::Newline, Token::Semicolon});
      if (at(Token::Newline)) lexer_.input().print_ps2();
      skip_newlines();
    } else if (at(Token::Semicolon)) {
      // `for i; do` runs over the positional parameters like `for i do`.
      skip_newlines();
    }
    expect_token({Token::Do, Token::OpenBrace});
    const Token end = at(Token::Do) ? Token::Done : Token::CloseBrace;
    return node(For{name, keep(words), parse_list_until({end})});
  }

  const Node* parse_case() {
    const std::string_view subject = expect_word();
    skip_newlines();
    expect_token({Token::In, Token::OpenBrace});
    const Token end = at(Token::In) ? Token::Esac : Token::CloseBrace;
    Parts<CaseItem> items;
    while (skip_newlines() != end) {
      items.push_back({parse_patterns(), parse_list(Newlines::Skip, Empty::Allowed)});
      if (!at(Token::DoubleSemicolon)) break;
    }
    expect_token({end});
    return node(Case{subject, keep(items)});
  }

  Words parse_patterns() {
    expect_token({Token::Word});
    Parts<std::string_view> patterns;
    patterns.push_back(word());
    while (lexer_.read_word() == Token::Bar) patterns.push_back(expect_word());
    expect_token({Token::CloseParenthesis});
    std::ranges::reverse(patterns);
    return keep(patterns);
  }

  const Node* parse_function() {
    if (!lexer_.take_after_blanks(')')) syntax_error();
    const std::string_view name = word();
    ParseTree& body = tree_->add_function();
    {
      const Scoped inside(tree_, &body);
      Parts<IoRecord> none;
      skip_newlines();
      body.root = parse_command(none);
    }
    return node(FunctionDefinition{name, &body});
  }

  const Node* parse_simple(Parts<IoRecord>& redirections) {
    Parts<std::string_view> assignments;
    Parts<std::string_view> arguments;
    while (at(Token::Word)) {
      const bool assigns = (arguments.empty() || shell_flags.keywords) &&
                           !assigned_name(lexer_.token_word()).empty();
      (assigns ? assignments : arguments).push_back(word());
      lexer_.read_word();
      parse_redirections(redirections);
    }
    std::ranges::reverse(assignments);
    const SimpleCommand command{keep(assignments), keep(arguments), keep(redirections)};
    if (!arguments.empty() && !arguments.front().starts_with('$') &&
        (!tree_->is_function() || shell_flags.hash_functions)) {
      lookup_command(arguments.front(), CountHit::No, command.assignments);
    }
    return node(command);
  }

  // A run of redirections keeps its order, and goes before the runs that were written earlier.
  void parse_redirections(Parts<IoRecord>& redirections) {
    const auto earlier = std::ssize(redirections);
    while (const std::optional<IoRecord::Kind> kind = redirection_kind()) {
      const bool writes = at(Token::Greater) || at(Token::DoubleGreater);
      const bool strip_tabs = lexer_.strips_tabs();
      IoRecord io{*kind, lexer_.io_number().value_or(writes ? 1 : 0), expect_word()};
      if (io.kind == IoRecord::Document) {
        io.document = &tree_->add_document();
        lexer_.expect_heredoc({io.document, io.target, strip_tabs});
      }
      redirections.push_back(io);
      lexer_.read_word();
    }
    std::rotate(redirections.begin(), redirections.begin() + earlier, redirections.end());
  }

  std::optional<IoRecord::Kind> redirection_kind() {
    switch (lexer_.token()) {
      case Token::Less:
        if (lexer_.take('&')) return IoRecord::DuplicateInput;
        return lexer_.take('>') ? IoRecord::ReadWrite : IoRecord::Input;
      case Token::Greater: return lexer_.take('&') ? IoRecord::DuplicateOutput : IoRecord::Output;
      case Token::DoubleGreater: return IoRecord::Append;
      case Token::DoubleLess: return IoRecord::Document;
      default: return std::nullopt;
    }
  }

  Token skip_newlines() {
    while (lexer_.read_word(Reserved::Yes) == Token::Newline) lexer_.input().print_ps2();
    return lexer_.token();
  }

  bool at(Token token) const { return lexer_.token() == token; }

  void expect_token(std::initializer_list<Token> tokens) const {
    if (std::ranges::find(tokens, lexer_.token()) == tokens.end()) syntax_error();
  }

  std::string_view expect_word() {
    lexer_.read_word();
    expect_token({Token::Word});
    return word();
  }

  const Node* required(const Node* command) const {
    if (command == nullptr) syntax_error();
    return command;
  }

  [[noreturn]] void syntax_error() const {
    set_message_label(kShell);
    std::string message = diagnostic_prefix(Severity::Error) + script_prefix() + "Syntax error";
    if (!shell_flags.tty) {
      message.append(Text{":542", " at line "}.get()).append(std::to_string(lexer_.token_line()));
    }
    print_string(
        formatted("%s: `%s'%s\n", message, lexer_.token_name(), Text{":541", " unexpected"}.get()));
    shell_exit(kSyntaxFailure);
  }

  std::string_view word() { return tree_->keep_word(lexer_.token_word()); }

  const Node* node(const auto& form) { return tree_->keep_node(Node{form}); }

  template <typename Item>
  std::span<const Item> keep(const Parts<Item>& parts) {
    return tree_->keep(std::span<const Item>(parts));
  }

  std::span<HereDocument* const> documents_from(std::size_t first) {
    return tree_->keep(tree_->documents().subspan(first));
  }

  Lexer lexer_;
  ParseTree* tree_;  // the innermost function's, while there is one
};

}  // namespace

void parse_line(InputSource& input, ParseTree& tree) {
  Parser(input, tree).parse_input(Newlines::End);
}

void parse_all(InputSource& input, ParseTree& tree) {
  Parser(input, tree).parse_input(Newlines::Skip);
}

}  // namespace velmora::sh
