#include "game/screen_state.h"

#include "engine/document.h"
#include "game/game.h"
#include "game/world.h"

void StateBinding::Bind() {
  game = gGame;
  Document* document = game != nullptr ? game->GetDocument() : nullptr;
  world = document != nullptr ? document->GetWorld() : nullptr;
  hero = world != nullptr ? world->GetHero() : nullptr;
}

void ScreenState::Enter(intptr_t) { bound.Bind(); }

void WalkingStateBase::Enter(intptr_t) { bound.Bind(); }

const Creature* WalkingStateBase::FollowedPerson() const { return nullptr; }
