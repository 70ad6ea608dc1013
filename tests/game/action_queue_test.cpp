// The action queue: first in, first out, the tail kept right as nodes come
// and go, and every node given back to the heap (WorldTest checks it).
#include "game/action_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/world_fixture.h"

namespace {

using ActionQueueTest = WorldTest;

TEST_F(ActionQueueTest, ActionsLeaveInTheOrderTheyCameAndPeekingTakesNothing) {
  Action a, b, c;
  EXPECT_EQ(queue_->PeekAction(), nullptr);
  EXPECT_EQ(queue_->PopAction(), nullptr) << "an empty queue pops nothing";
  ActionQueueNode* first = queue_->QueueAction(&a);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->action, &a);
  EXPECT_EQ(first->next, nullptr);
  queue_->QueueAction(&b);
  EXPECT_EQ(first->next->action, &b) << "appended behind the head";
  EXPECT_EQ(queue_->PeekAction(), &a);
  EXPECT_EQ(queue_->Count(), 2);
  EXPECT_EQ(queue_->PopAction(), &a);
  EXPECT_EQ(queue_->PopAction(), &b);
  EXPECT_TRUE(queue_->Empty());
  // The last node took the tail with it: a new node is the head again.
  queue_->QueueAction(&c);
  queue_->QueueAction(&a);
  EXPECT_EQ(Drain(), (std::vector<Action*>{&c, &a}));
}

TEST_F(ActionQueueTest, TheSameActionMayWaitTwiceAndClearDropsEveryNode) {
  Action a, b;
  for (Action* action : {&a, &b, &a}) queue_->QueueAction(action);
  EXPECT_EQ(queue_->Count(), 3);
  queue_->Clear();
  EXPECT_TRUE(queue_->Empty());
  EXPECT_EQ(queue_->PeekAction(), nullptr);
  queue_->QueueAction(&b);
  EXPECT_EQ(Drain(), (std::vector<Action*>{&b}));
}

}  // namespace
