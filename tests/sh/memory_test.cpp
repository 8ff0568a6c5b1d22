/*
 * Checks the shell's two kinds of memory together: items that are built piece by piece on a stack,
 * and heap blocks that live until they are freed. Both grow in the same region, so the tests make
 * the heap grow while items are unfinished, and then replace blocks at random to see that none
 * overwrites another and that freed space is used again.
 */
#include "sh/memory.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace velmora::sh {
namespace {

constexpr std::size_t kLarge = 1 << 20;  // more than the heap has free

class Memory : public testing::Test {
 protected:
  static void SetUpTestSuite() { init_memory(); }
  void TearDown() override { stack_release(nullptr); }
};

TEST_F(Memory, TheStackSurvivesAGrowingHeap) {
  char* const mark = stack_mark();
  const char* const finished = stack_strdup("finished");
  stack_append("half ");
  const ItemSetAside word;
  stack_append("inner ");
  // The heap grows here with "half " set aside and "inner " still open, and both must keep their
  // text.
  heap_free(heap_alloc(kLarge));
  stack_append("item");
  EXPECT_EQ(as_text(stack_commit()), "inner item");
  word.resume();
  stack_append("built");
  EXPECT_STREQ(stack_commit().data(), "half built");
  EXPECT_STREQ(finished, "finished");

  // A mark taken before the heap grew must still work, but the stack now goes on above the new
  // block.
  stack_release(mark);
  EXPECT_GT(stack_mark(), mark + kLarge);
}

TEST_F(Memory, BlocksStayApartAndAreUsedAgain) {
  struct Slot {
    const char* block = nullptr;
    std::string text;
  };
  std::vector<Slot> slots(500);
  std::minstd_rand random;
  const char* const start = stack_mark();
  for (int round = 0; round < 50000; ++round) {
    Slot& slot = slots[random() % slots.size()];
    ASSERT_EQ(slot.block != nullptr ? slot.block : "", slot.text);
    slot.text.assign(random() % 2000, static_cast<char>('a' + round % 26));
    // The copy on the stack lasts for one round, while the block must keep its text until a later
    // round compares it.
    const StackScope scope;
    replace_string(slot.block, stack_strdup(slot.text));
  }
  // 50000 texts of about 1000 bytes come to some 50 million bytes, against a bound of 4194304.
  EXPECT_LT(stack_mark(), start + 4 * kLarge) << "a tenth of all that was allocated";
  // A pointer that the heap never gave out must be accepted without a crash.
  heap_free("not from the heap");
}

}  // namespace
}  // namespace velmora::sh
