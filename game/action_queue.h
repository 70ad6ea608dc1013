// ActionQueue: the game's FIFO of script actions waiting to be executed.
// Triggers, topics and monster drops queue their actions; the walking and
// talking states pop them one at a time. The queue never owns an action:
// each belongs to its trigger, topic or monster record, so before such an
// owner is deleted its actions are forgotten here (dropped unexecuted).
// The Game keeps one; the World reaches it to forget actions at unloads.
#pragma once

#include "engine/heap_object.h"

class Action;

struct ActionQueueNode : HeapObject {
  Action* action;
  ActionQueueNode* next;
};

class ActionQueue : public HeapObject {
 public:
  ActionQueue() = default;
  ActionQueue(const ActionQueue&) = delete;
  ActionQueue& operator=(const ActionQueue&) = delete;
  ~ActionQueue() { Clear(); }

  // Appends a node at the tail; returns it.
  ActionQueueNode* QueueAction(Action* action);
  // Removes the head and returns its action; null when empty.
  Action* PopAction();
  // The head's action, or null.
  Action* PeekAction() const { return head_ != nullptr ? head_->action : nullptr; }
  // Drops every node of that action; how many there were.
  int ForgetAction(const Action* action);
  // Drops every node.
  void Clear();

  bool Empty() const { return head_ == nullptr; }
  int Count() const;

 private:
  ActionQueueNode* head_ = nullptr;
  ActionQueueNode* tail_ = nullptr;
};
