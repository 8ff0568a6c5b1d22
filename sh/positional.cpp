#include "sh/positional.h"

#include <string>
#include <vector>

#include "sh/memory.h"

namespace velmora::sh {

class ArgBlock {
 public:
  explicit ArgBlock(Arguments words) {
    for (const char* word : words) texts_.append(word).push_back('\0');
    args_.reserve(words.size());
    for (std::size_t at = 0; at < texts_.size(); at = texts_.find('\0', at) + 1) {
      args_.push_back(&texts_[at]);
    }
  }

  Arguments words() const { return args_; }

 private:
  std::pmr::string texts_{heap_memory()};
  std::pmr::vector<char*> args_{heap_memory()};
};

Positional& positional() {
  static Positional& current_args = make_permanent<Positional>();
  return current_args;
}

void set_positional(Arguments words) {
  const auto block =
      std::allocate_shared<ArgBlock>(std::pmr::polymorphic_allocator<>(heap_memory()), words);
  positional() = {block->words(), block};
}

}  // namespace velmora::sh
