/*
 * Keeps waiting actions in a singly linked list whose head_ and tail_ are null together, since
 * QueueAction tells an empty list by tail_ and PopAction by head_.
 */
#include "game/action_queue.h"

ActionQueueNode* ActionQueue::QueueAction(Action* action) {
  ActionQueueNode* node = new ActionQueueNode;
  node->action = action;
  node->next = nullptr;
  if (tail_ != nullptr) tail_->next = node; else head_ = node;
  tail_ = node;
  return node;
}

Action* ActionQueue::PopAction() {
  ActionQueueNode* node = head_;
  if (node == nullptr) return nullptr;
  head_ = node->next;
  if (head_ == nullptr) tail_ = nullptr;
  Action* action = node->action;
  delete node;
  return action;
}

int ActionQueue::ForgetAction(const Action* action) {
  int dropped = 0;
  ActionQueueNode* prev = nullptr;
  for (ActionQueueNode* node = head_; node != nullptr;) {
    // Fetched first, because the delete below takes the link with it.
    ActionQueueNode* next = node->next;
    if (node->action == action) {
      if (prev != nullptr) prev->next = next; else head_ = next;
      // Dropping the last node moves the tail back to prev, which is null when nothing is left, so
      // the next append sets a new head.
      if (tail_ == node) tail_ = prev;
      delete node;
      ++dropped;
    } else {
      prev = node;
    }
    node = next;
  }
  return dropped;
}

void ActionQueue::Clear() {
  while (head_ != nullptr) PopAction();
}

int ActionQueue::Count() const {
  int n = 0;
  for (const ActionQueueNode* node = head_; node != nullptr; node = node->next) ++n;
  return n;
}
