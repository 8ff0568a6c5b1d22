/*
 * Prints parse trees as shell text, and adds function bodies and here-documents to a tree.
 * Printing works by overload: print() hands each part to put(), a node's put() visits its form,
 * and the form's put() prints its own parts the same way, so the output gathers in one string. The
 * two layouts differ only in the separators chosen at construction.
 */
#include "sh/tree.h"

#include "sh/depth.h"
#include "sh/exit.h"

namespace velmora::sh {
namespace {

// Turns a tree back into shell text.
class TreePrinter {
 public:
  enum Layout { Lines, OneLine };

  explicit TreePrinter(Layout layout)
      : newline_(layout == Lines ? "\n" : " "), end_command_(layout == Lines ? "\n" : "; ") {}

  // Moves the gathered text out, so a printer serves for a single call.
  std::string text(const auto&... parts) && {
    print(parts...);
    return std::move(text_);
  }

 private:
  void print(const auto&... parts) { (put(parts), ...); }

  void print_joined(const auto& items, std::string_view separator) {
    for (bool first = true; const auto& item : items) {
      if (!std::exchange(first, false)) put(separator);
      put(item);
    }
  }

  void put(std::string_view text) { text_ += text; }

  void put(const Node* node) {
    if (node == nullptr) return;
    check_depth();
    check_interrupt();
    // A form added to the variant needs a put() overload of its own, or this does not compile.
    std::visit([this](const auto& form) { this->put(form); }, node->form);
  }

  void put(Redirections redirections) {
    for (const IoRecord& io : redirections) {
      const std::string_view name = io.document != nullptr ? io.document->path() : io.target;
      // The descriptor is written even where the operator implies it, so >out on descriptor 1
      // becomes 1>out.
      if (!name.empty()) print(" ", std::to_string(io.fd), operator_of(io), name);
    }
  }

  static std::string_view operator_of(const IoRecord& io) {
    switch (io.kind) {
      case IoRecord::Output: return ">";
      case IoRecord::Append: return ">>";
      case IoRecord::DuplicateInput: return "<&";
      case IoRecord::DuplicateOutput: return ">&";
      case IoRecord::Document: return io.document->expands() ? "<<" : "<";
      default: return "<";
    }
  }

  void put(const SimpleCommand& command) {
    for (const std::string_view assignment : command.assignments) print(assignment, " ");
    print_joined(command.arguments, " ");
    put(command.redirections);
  }

  void put(const Fork& fork) { print(fork.body, fork.redirections, fork.background ? " &" : ""); }
  void put(const Subshell& subshell) { print("(", subshell.body, ")"); }
  // A longer pipeline sits in the right side and needs no brackets: a | (b | c) prints as a | b |
  // c.
  void put(const PipeNode& pipe) { print(pipe.left, " | ", pipe.right); }
  void put(const List& list) { print_joined(list.commands, end_command_); }
  void put(const AndOr& pair) { print(pair.left, pair.on_success ? " && " : " || ", pair.right); }

  void put(const If& choice) {
    print("if ", choice.condition, end_command_, "then", end_command_, choice.then_part);
    if (choice.else_part != nullptr) print(end_command_, "else", end_command_, choice.else_part);
    print(end_command_, "fi");
  }

  void put(const While& loop) {
    print(loop.on_success ? "while " : "until ", loop.condition);
    print_loop_body(loop.body);
  }

  void put(const For& loop) {
    print("for ", loop.name, loop.words.empty() ? "" : " in ");
    print_joined(loop.words, " ");
    print_loop_body(loop.body);
  }

  // Condition a and body b give while a; do b; done on one line, and four lines in the other
  // layout.
  void print_loop_body(const Node* body) {
    print(end_command_, "do", newline_, body, end_command_, "done");
  }

  void put(const Case& choice) {
    print("case ", choice.subject, " in ");
    for (const CaseItem& item : choice.items) {
      put(newline_);
      print_joined(item.patterns, " | ");
      print(")", item.body, ";;");
    }
    put("\nesac");
  }

  void put(const FunctionDefinition& function) {
    print(function.name, "(){", newline_, function.body->root, newline_, "}");
  }

  std::string_view newline_;
  std::string_view end_command_;
  std::string text_;
};

}  // namespace

// The tree is held by a shared_ptr from the start, because define_function() calls
// shared_from_this() on it. The arena is what makes it a function's tree: is_function() turns
// true, and what is kept goes into the arena instead of the word stack. It must therefore be set
// before anything is kept.
ParseTree& ParseTree::add_function() {
  constexpr std::size_t kFirstBlock = 256;
  const std::pmr::polymorphic_allocator<> heap(heap_memory());
  ParseTree& body = *functions_.emplace_back(std::allocate_shared<ParseTree>(heap));
  body.arena_.emplace(kFirstBlock, heap_memory());
  return body;
}

// The documents lie in a list because growth leaves its elements in place, and document_order_
// holds pointers to them.
HereDocument& ParseTree::add_document() {
  return *document_order_.emplace_back(&documents_.emplace_back(is_function()));
}

std::string print_function(std::string_view name, const ParseTree& body) {
  return TreePrinter(TreePrinter::Lines).text(FunctionDefinition{name, &body}, "\n");
}

std::string print_tree_line(const Node& tree) {
  return TreePrinter(TreePrinter::OneLine).text(&tree);
}

}  // namespace velmora::sh
