/*
 * Binds a state to the running game on Enter and lets the walking state drop a person who is going
 * away.
 */
#include "game/screen_state.h"

#include "engine/document.h"
#include "game/game.h"
#include "game/world.h"

void StateBinding::Bind() {
  game = gGame;
  // A missing link makes every later one null, so a rebind leaves no old pointer behind.
  Document* document = game != nullptr ? game->GetDocument() : nullptr;
  world = document != nullptr ? document->GetWorld() : nullptr;
  hero = world != nullptr ? world->GetHero() : nullptr;
}

void ScreenState::Enter(intptr_t) { bound.Bind(); }

void WalkingStateBase::Enter(intptr_t) { bound.Bind(); }

const Creature* WalkingStateBase::FollowedPerson() const { return followed; }

void WalkingStateBase::ForgetPerson(const Creature* person) {
  if (person != nullptr && followed == person) followed = nullptr;
}

void TalkingStateBase::Enter(intptr_t) { bound.Bind(); }

void TalkingStateBase::SetPortraitPart(uint32_t, uint32_t) {}
