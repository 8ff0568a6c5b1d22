// Subscripts, `in`, `delete` and split().

#include "awk/data/splitter.h"
#include "awk/data/table.h"
#include "awk/run/evaluate.h"

namespace velmora::awk {
namespace {

Held joined(Interpreter& awk, const Node* subscripts) {
  const Held key = hold(awk, awk.variables.pool.gtemp("key"));
  for (const Node* node = subscripts; node != nullptr; node = node->link) {
    key->storage += text(awk, *hold(awk, node));
    if (node->link != nullptr) key->storage += text(awk, awk.variables.subsep);
  }
  set_stored_string(*key);
  return key;
}

// A cell whose string is the subscripts, with SUBSEP between them.
inline Held key_of(Interpreter& awk, const Node* subscripts) {
  return subscripts->link == nullptr ? hold(awk, subscripts) : joined(awk, subscripts);
}

// What split() is to cut at. Of a literal only the trace needs a text.
Held separator_of(Interpreter& awk, const Node& call) {
  if (call.machine) return working_copy(awk, "(regexpr)");
  return snapshot(awk, call.args[0] != nullptr ? evaluate(awk, call.args[0]) : awk.variables.fs);
}

}  // namespace

HashTable& existing_table(const Value& array) {
  if (!array.has(T_ARRAY)) fatal(":41:%s is not an array", array.name);
  return *array.table;
}

// The array of these operators is a variable or a parameter, which outlasts any evaluation.

Value& x_array(Interpreter& awk, const Node& node) {
  Value& array = evaluate(awk, node.args[0]);
  const Held key = key_of(awk, node.args[1]);
  const std::string_view name = text(awk, *key);
  if (!array.has(T_ARRAY)) {
    trace("making %s into an array\n", array.name);
    makesymtab(awk.variables.pool, array);
  }
  // A computed subscript that turns out to be $1 most likely begins a loop over the fields.
  if (node.args[1]->op == Op::Indirect && &*key == &awk.record.fld_cell(1)) {
    prefetch(awk.record.fields(), *array.table);
  }
  return setsymtab(awk.variables.pool, name, "", 0, kScalar, *array.table);
}

Value& x_intest(Interpreter& awk, const Node& node) {
  const HashTable& table = existing_table(evaluate(awk, node.args[0]));
  return truth(awk, find_sym(text(awk, *key_of(awk, node.args[1])), table) != nullptr);
}

void x_delete(Interpreter& awk, const Node& node) {
  const Value& array = evaluate(awk, node.args[0]);
  if (!array.has(T_ARRAY)) return;
  delete_elem(awk.variables.pool, text(awk, *key_of(awk, node.args[1])), *array.table);
}

Value& split(Interpreter& awk, const Node& node) {
  // Either string may be an element of the array that is about to be emptied.
  const Held source = snapshot(awk, evaluate(awk, node.args[1]));
  const Held separator = separator_of(awk, node);
  Value& array = evaluate(awk, node.args[2]);
  trace("split: s=|%s|, a=%s, sep=|%s|\n", source->str, array.name, separator->str);
  makesymtab(awk.variables.pool, array);

  std::size_t count = 0;
  const auto add_element = [&](std::string_view piece) {
    enter_string(awk.variables.pool, std::to_string(++count), piece, *array.table);
  };
  if (node.machine) {
    split_at_matches(source->str, *node.machine, add_element);
  } else if (is_pattern(separator->str) && !source->str.empty()) {
    split_at_matches(source->str, awk.patterns.dfa_cached(separator->str, Anchor::Start),
                     add_element);
  } else {
    split_at_character(source->str, separator->str, add_element);
  }
  return new_number(awk, static_cast<double>(count));
}

}  // namespace velmora::awk
