// The parse tree: what the parser hands to the executor, and what a function is stored as.
#pragma once

#include <list>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "sh/here_document.h"
#include "sh/memory.h"

namespace velmora::sh {

struct Node;  // null stands for an empty list
class ParseTree;

// As the lexer left them.
using Words = std::span<const std::string_view>;

struct IoRecord {
  enum Kind { Input, ReadWrite, Output, Append, DuplicateInput, DuplicateOutput, Document };

  Kind kind;
  int fd;
  std::string_view target;
  HereDocument* document = nullptr;
};

// In the order in which they are performed.
using Redirections = std::span<const IoRecord>;

struct SimpleCommand {
  Words assignments;  // last written first
  Words arguments;
  Redirections redirections;
};

// Whatever runs in a process of its own.
struct Fork {
  const Node* body;
  Redirections redirections;
  bool background = false;
  std::span<HereDocument* const> documents;  // of the body, if the shell may not wait for it
};

struct Subshell {  // always the body of a Fork
  const Node* body;
};

struct PipeNode {  // likewise; a longer pipeline nests to the right
  Fork left;
  Fork right;
};

struct List {
  std::span<const Node* const> commands;
};

struct AndOr {
  bool on_success;  // && rather than ||
  const Node* left;
  const Node* right;
};

struct If {
  const Node* condition;
  const Node* then_part;
  const Node* else_part;
};

struct While {
  bool on_success;  // while rather than until
  const Node* condition;
  const Node* body;
};

struct For {
  std::string_view name;
  Words words;  // none without `in`
  const Node* body;
};

struct CaseItem {
  Words patterns;  // last written first
  const Node* body;
};

struct Case {
  std::string_view subject;
  std::span<const CaseItem> items;
};

struct FunctionDefinition {
  std::string_view name;
  const ParseTree* body;
};

struct Node {
  std::variant<SimpleCommand, Fork, Subshell, PipeNode, List, AndOr, If, While, For, Case,
               FunctionDefinition>
      form;
};

static_assert(std::is_trivially_destructible_v<Node>, "nodes are released in bulk");

// Owns the nodes and here-documents of a command, which lie on the word stack, or those of a
// function's body, which lie on the heap. A body is shared by the tree that holds its definition,
// the name that it is stored under and each call that is running it, and goes with the last of
// them.
class ParseTree : public std::enable_shared_from_this<ParseTree> {
 public:
  const Node* root = nullptr;

  bool is_function() const { return arena_.has_value(); }

  // A tree for the body of a function that is defined in this one.
  ParseTree& add_function();

  HereDocument& add_document();

  // Those added so far, oldest first.
  std::span<HereDocument* const> documents() const { return document_order_; }

  // Copies that last as long as the tree.
  template <typename Item>
  std::span<const Item> keep(std::span<const Item> items) {
    if (items.empty()) return {};
    Item* const copy = std::pmr::polymorphic_allocator<Item>(memory()).allocate(items.size());
    return {copy, std::uninitialized_copy(items.begin(), items.end(), copy)};
  }
  const Node* keep_node(const Node& node) { return keep(std::span(&node, 1)).data(); }
  std::string_view keep_word(std::string_view word) {
    return is_function() ? as_text(keep(std::span(word))) : word;
  }

 private:
  std::pmr::memory_resource* memory() { return arena_ ? &*arena_ : stack_memory(); }

  std::optional<std::pmr::monotonic_buffer_resource> arena_;
  std::pmr::vector<std::shared_ptr<ParseTree>> functions_{heap_memory()};
  std::pmr::list<HereDocument> documents_{heap_memory()};
  std::pmr::vector<HereDocument*> document_order_{heap_memory()};
};

// A function as `set` and `type` show it.
std::string print_function(std::string_view name, const ParseTree& body);

// A command on one line, as `jobs` shows it.
std::string print_tree_line(const Node& tree);

}  // namespace velmora::sh
