/*
 * Runs the current level's triggers and checks which of their actions reach the queue, and in what
 * order. A level lists its triggers by index into the world's array, and RunMapTriggers goes
 * through that list, testing each trigger and queueing the actions of those that fire. The queue
 * holds pointers to actions that the triggers still own, so unloading triggers has to clean the
 * queue as well. Triggers must be added before ListTriggers is called without indexes, because it
 * lists those loaded at that moment.
 */
#include "game/trigger.h"

#include <gtest/gtest.h>

#include <vector>

#include "playfield/map_level.h"
#include "tests/game/world_fixture.h"

namespace {

constexpr uint32_t kLevel = 0x1A2B;

// A current level whose trigger list names every loaded trigger in order,
// and a flag the triggers' conditions test.
class TriggerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    level_ = AddLevel(kLevel);
    flag_ = AddFlag(5, 1);
  }
  // Indexes of the world's triggers, as the level loader lists them.
  void ListTriggers(std::vector<int32_t> indexes = {}) {
    // No indexes means all loaded triggers, so this helper cannot be used to ask for an empty
    // list.
    if (indexes.empty()) {
      for (int i = 0; i < world_->Triggers().Count(); ++i) indexes.push_back(i);
    }
    level_->triggerIndexes.Clear();
    for (int32_t i : indexes) level_->triggerIndexes.Add(i);
    world_->SetCurrentLevel(kLevel);
  }
  // The queued actions as {trigger UID (the action's a), code}.
  std::vector<std::pair<uint32_t, uint16_t>> Queued() {
    std::vector<std::pair<uint32_t, uint16_t>> out;
    // Draining does not delete the actions, and AddTrigger stores the trigger's UID in each
    // action's a, which tells the entries apart by trigger.
    for (Action* action : Drain()) out.push_back({action->a, action->code});
    return out;
  }

  MapLevel* level_ = nullptr;
  Flag* flag_ = nullptr;
};

using Queue = std::vector<std::pair<uint32_t, uint16_t>>;

TEST_F(TriggerTest, ARepeatableTriggerFiresAtEachMatchAndAnotherOnlyOnce) {
  AddTrigger(100, true, {MakeCondition(3, 5)}, {{0, 257}});
  AddTrigger(101, false, {MakeCondition(3, 5)}, {{0, 258}});
  ListTriggers();
  // The result says whether anything fired, not how many: two triggers fire here and it is still
  // 1.
  EXPECT_EQ(RunMapTriggers(world_, queue_), 1);
  EXPECT_EQ(Queued(), (Queue{{100, 257}, {101, 258}}));
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(RunMapTriggersStub(world_, queue_), 1);
    EXPECT_EQ(Queued(), (Queue{{100, 257}})) << "round " << round;
  }
  flag_->nValue = 0;
  EXPECT_EQ(RunMapTriggers(world_, queue_), 0) << "no condition holds";
  EXPECT_TRUE(queue_->Empty());
}

TEST_F(TriggerTest, AnEmptyExpressionFiresAtTheFirstEvent) {
  Trigger* trigger = AddTrigger(100, false, {}, {{0, 513}});
  ListTriggers();
  EXPECT_EQ(trigger->CanFire(world_), 1);
  EXPECT_EQ(RunMapTriggers(world_, queue_), 1);
  // Running the trigger sets the mark, while CanFire only looks. Once marked, a trigger that is
  // not repeatable can no longer fire, even though its empty expression still holds.
  EXPECT_EQ(trigger->fired, 1);
  EXPECT_EQ(trigger->CanFire(world_), 0);
}

TEST_F(TriggerTest, TriggersQueueInListOrderAndActionsInKeyOrder) {
  // Keys 5, 1, 5, 0 give the order 0, 1, 5 (first), 5 (second).
  AddTrigger(200, false, {}, {{5, 1537}, {1, 1538}, {5, 1539}, {0, 1540}});
  AddTrigger(100, false, {}, {{0, 257}});
  // Lists trigger 100 first although it was added last, so its action leads the queue.
  ListTriggers({1, 0});
  EXPECT_EQ(RunMapTriggers(world_, queue_), 1);
  EXPECT_EQ(Queued(), (Queue{{100, 257}, {200, 1540}, {200, 1538}, {200, 1537}, {200, 1539}}));
}

TEST_F(TriggerTest, OnlyTheCurrentLevelsValidIndexesAreRun) {
  AddTrigger(100, true, {}, {{0, 257}});
  // With one trigger loaded only index 0 is valid; -1, 7 and 1 must be skipped without ending the
  // run.
  ListTriggers({-1, 7, 0, 1});
  EXPECT_EQ(RunMapTriggers(world_, queue_), 1);
  EXPECT_EQ(Queued(), (Queue{{100, 257}}));
  // No level has this UID. The trigger is repeatable and would fire again if the old level stayed
  // current.
  world_->SetCurrentLevel(999);
  EXPECT_EQ(RunMapTriggers(world_, queue_), 0) << "no current level";
  EXPECT_TRUE(queue_->Empty());
}

// The mark lives in the trigger, so it must be collected before UnloadTriggers deletes the object;
// the world's list of UIDs outlives the unload. A repeatable trigger that has fired is collected
// too, and a second collection adds no duplicates.
TEST_F(TriggerTest, FiredTriggersAreCollectedOnceAndMarkedAgainAfterALoad) {
  AddTrigger(100, false, {});
  AddTrigger(101, false, {MakeCondition(7, 0, 0)});
  AddTrigger(102, true, {});
  ListTriggers();
  RunMapTriggers(world_, queue_);
  world_->CollectFiredTriggers();
  world_->CollectFiredTriggers();
  const ValueArray<uint32_t>& fired = world_->FiredTriggers();
  EXPECT_EQ(std::vector<uint32_t>(fired.begin(), fired.end()), (std::vector<uint32_t>{100, 102}));

  world_->UnloadTriggers();
  EXPECT_EQ(world_->Triggers().Count(), 0);
  Trigger* again = AddTrigger(100, false, {});
  Trigger* other = AddTrigger(101, false, {});
  // The list still has 102, which is not loaded now, so marking has to pass over UIDs without a
  // trigger. 101 never fired and stays unmarked.
  world_->MarkFiredTriggers();
  EXPECT_EQ(again->fired, 1);
  EXPECT_EQ(other->fired, 0);
}

TEST_F(TriggerTest, UnloadingTriggersDropsTheirQueuedActionsAndTheirIndexEntries) {
  AddTrigger(100, false, {}, {{0, 257}, {1, 258}});
  AddTrigger(101, false, {}, {{0, 259}});
  ListTriggers();
  Action* foreign = MakeAction(261, 7);
  RunMapTriggers(world_, queue_);
  queue_->QueueAction(foreign);
  ASSERT_EQ(queue_->Count(), 4);
  // Two actions of trigger 100 and one of 101 are deleted with their owners. Left in the queue,
  // their pointers would dangle. The foreign action belongs to the test and must survive.
  world_->UnloadTriggers();
  EXPECT_EQ(world_->Triggers().Count(), 0);
  EXPECT_EQ(world_->Index().Find(100), nullptr);
  EXPECT_EQ(world_->Index().Find(101), nullptr);
  ASSERT_EQ(queue_->Count(), 1) << "only the action nobody deleted is left";
  EXPECT_EQ(queue_->PopAction(), foreign);
  delete foreign;
}

TEST_F(TriggerTest, TriggersReferToLevelsByConditionsOrActions) {
  Trigger* byEvent = AddTrigger(100, false, {MakeCondition(6, kLevel, 0)});
  Trigger* bySwitch = AddTrigger(101, false, {MakeCondition(7, 0, 1), MakeCondition(0x85, kLevel)});
  Trigger* byTravel = AddTrigger(102, false, {});
  // Made by hand because AddTrigger puts the trigger's UID in a, where code 1026 has its level.
  // That is also why the 1026 action of trigger 103 refers to level 103 and not to kLevel.
  Action* travel = MakeAction(1026, kLevel);
  byTravel->actions.InsertSorted(travel, 0);
  Trigger* elsewhere = AddTrigger(103, false, {MakeCondition(6, kLevel + 1, 0)}, {{0, 1026}});
  EXPECT_EQ(byEvent->RefersTo(kLevel), 1);
  EXPECT_EQ(bySwitch->RefersTo(kLevel), 1);
  EXPECT_EQ(byTravel->RefersTo(kLevel), 1);
  EXPECT_EQ(elsewhere->RefersTo(kLevel), 0);
}

// One action may be queued several times, and ForgetAction returns how many nodes it removed: a,
// b, a, c, a without a gives 3 and leaves b, c. The cases remove nodes at the head, in the middle
// and at the end, and one empties the queue.
TEST_F(TriggerTest, ForgettingAnActionDropsEveryNodeOfItAndKeepsTheRestInOrder) {
  Action* a = MakeAction(257, 1);
  Action* b = MakeAction(257, 2);
  Action* c = MakeAction(257, 3);
  struct Case {
    std::vector<Action*> queued;
    Action* forget;
    int dropped;
    std::vector<Action*> left;
  };
  const Case cases[] = {
      {{a, b, a, c, a}, a, 3, {b, c}},
      {{a}, a, 1, {}},
      {{b, c}, a, 0, {b, c}},
      {{a, b, c}, c, 1, {a, b}},
  };
  for (const Case& k : cases) {
    for (Action* action : k.queued) queue_->QueueAction(action);
    EXPECT_EQ(queue_->ForgetAction(k.forget), k.dropped);
    // Appending after the removal shows that the queue's end was moved back when the last node
    // went, as in the case that forgets c.
    queue_->QueueAction(k.forget);  // the tail is still right
    std::vector<Action*> left = k.left;
    left.push_back(k.forget);
    EXPECT_EQ(queue_->PeekAction(), left.front());
    EXPECT_EQ(Drain(), left);
  }
  delete a;
  delete b;
  delete c;
}

}  // namespace
