/*
 * Steps the running actions frame by frame and keeps their pointers valid while sprites and layers
 * come and go. AddAction reads the cues, appends a record and hooks the reference layer; Update
 * then plays effects, animations and sounds of each action and removes it once IsOver agrees.
 * TickWaits separately counts down effects measured in rounds. Layer hooks lead back through
 * OnLayerRemoval, which clears pointers to whatever is leaving. Removal shifts the array, so
 * callers keep ids, and indexes serve only until the next change.
 */
#include "combat/action_player.h"

#include <cassert>
#include <cstring>

#include "combat/action_file.h"
#include "combat/action_rules.h"
#include "combat/earth_shake.h"
#include "combat/effect_object.h"
#include "engine/heap.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/view.h"
#include "sound/sound_kit.h"
#include "sound/vt_sound.h"

namespace {

constexpr uint32_t kDrawLayerDepth = 9999;

// Any target other than ON_SPRITE2 falls back to sprite1.
Sprite* TargetSprite(const CombatAction& a, int32_t target) {
  return target == ON_SPRITE2 ? a.sprite2 : a.sprite1;
}

void AnchorInto(const Sprite* s, int32_t* x, int32_t* y) {
  // A missing sprite leaves the coordinates at the zeros the record was cleared to.
  if (s == nullptr) return;
  const EffectPoint p = AnchorOf(s->x, s->y, s->w, s->h, s->flags);
  *x = p.x;
  *y = p.y;
}

}  // namespace

ActionPlayer::ActionPlayer(const char*, const char*, VTSOUND* sound) : sound_(sound) {}

ActionPlayer::~ActionPlayer() { Clear(); }

ActionPlayer* NewActionPlayer(VTSOUND* sound) {
  return new ActionPlayer("actions.txt", "effects.txt", sound);
}

namespace {
// gVtSound is read when the factory runs, not when it is registered.
GameActionPlayer* MakeGamePlayer() { return NewActionPlayer(gVtSound); }
}  // namespace

void RegisterActionPlayer() { SetActionPlayerFactory(MakeGamePlayer); }

void DeleteActionPlayer(ActionPlayer* player) {
  if (player == nullptr) return;
  player->Clear();
  delete player;
}

// ---- adding -------------------------------------------------------------------------

CombatAction* ActionPlayer::Append() {
  if (count_ == capacity_) {
    // The realloc may move the array, so no reference to a CombatAction may be held across an
    // AddAction.
    actions_ = static_cast<CombatAction*>(MemRealloc(actions_, sizeof(CombatAction) * size_t(capacity_ + 1)));
    ++capacity_;
  }
  CombatAction* a = &actions_[count_++];
  memset(a, 0, sizeof *a);
  return a;
}

void ActionPlayer::MakeDrawLayer(Layer* ref) {
  // Without a layer in a view no draw layer is made, and the next AddAction tries again.
  if (drawLayer_ != nullptr || ref == nullptr || ref->view == nullptr) return;
  drawLayer_ = new Layer();
  // The hook clears drawLayer_ if the view drops the layer first, so it is not deleted twice.
  drawLayer_->SetRemovalHook(OnLayerRemoval, this);
  ref->view->AddDrawableAt(drawLayer_, ref->x, ref->y, ref->w, ref->h, kDrawLayerDepth);
}

int32_t ActionPlayer::AddAction(const char* name, Layer* referenceLayer, Sprite* sprite1, Sprite* sprite2,
                                int32_t wanted, int32_t pose) {
  CombatAction read;
  memset(&read, 0, sizeof read);
  ReadActionFile(name, wanted, pose, &read);
  // The plain copy below hands the cue arrays over to the new slot; the local record must not free
  // them.
  CombatAction* a = Append();
  *a = read;
  MakeDrawLayer(referenceLayer);
  a->sprite1 = sprite1;
  a->sprite2 = sprite2;
  a->referenceLayer = referenceLayer;
  a->id = ++lastId_;
  AnchorInto(sprite1, &a->x1, &a->y1);
  AnchorInto(sprite2, &a->x2, &a->y2);
  Hook(referenceLayer);
  return a->id;
}

// ---- playing ------------------------------------------------------------------------

void ActionPlayer::Update() {
  for (int i = 0; i < count_;) {
    if (Play(i)) {
      RemoveAction(i);  // the next action moves into i and plays in this Update
    } else {
      // Counted after playing, so the first Update plays frame 0 and cues that start at 0 are not
      // missed.
      ++actions_[i].frame;
      ++i;
    }
  }
}

// IsOver comes last, so cues that finish in this frame already count.
bool ActionPlayer::Play(int index) {
  PlayEffects(index);
  PlayAnimations(actions_[index]);
  PlaySounds(actions_[index]);
  return IsOver(actions_[index]);
}

void ActionPlayer::PlayEffects(int index) {
  for (int c = 0; c < actions_[index].effectCount; ++c) {
    const CombatAction& a = actions_[index];
    const EffectCue& cue = a.effects[c];
    if (cue.state == kCueWaiting && a.frame == cue.start) LoadEffect(index, c);
    // Waiting (0) and done (200) cues are skipped; states 1 to 100 are stepped.
    if (cue.state < kCueRunning || cue.state > kCueFinishing) continue;
    // Start 10 with duration 5 finishes at frame 15; the sum is 64-bit so that large values cannot
    // overflow. A running cue with a negative duration has a sum below its start, a frame already
    // past, so only TickWaits ends it. The step below still runs after FinishEffect, in the same
    // frame.
    if (int64_t(cue.start) + cue.duration == a.frame) FinishEffect(index, c);
    UpdateEffect(index, c);
  }
}

void ActionPlayer::PlayAnimations(CombatAction& a) {
  for (int c = 0; c < a.animationCount; ++c) {
    AnimationCue& cue = a.animations[c];
    Sprite* s = TargetSprite(a, cue.target);
    if (cue.state == kCueWaiting && a.frame == cue.start) {
      if (s != nullptr) {
        s->SetAnimation(cue.name);
        cue.holds = IsPlainLoop(s, cue.name);
      }
      // Set even without a sprite, so that the test below can mark the cue done; a cue left
      // waiting past its start frame would keep IsOver false forever.
      cue.state = kCueRunning;
    }
    if (cue.state != kCueRunning) continue;
    if (s == nullptr) {
      cue.state = kCueDone;
      continue;
    }
    s->Animate();
    s->Invalidate();
    // A plain loop is what keeps its action (a fighter's idle) alive: it
    // runs until the sprite's animation ends; any other animation is played
    // once it has settled.
    if (cue.holds ? SpriteIsIdle(s) : SpriteIsStill(s)) cue.state = kCueDone;
  }
}

void ActionPlayer::PlaySounds(CombatAction& a) {
  for (int c = 0; c < a.soundCount; ++c) {
    SoundCue& cue = a.sounds[c];
    if (cue.state == kCueDone || a.frame != cue.start) continue;
    if (sound_ != nullptr) sound_->PlaySample(cue.wav, cue.volume, SoundKit::kFreeChannel, 0);
    // Marked done even without a sound manager, otherwise the silent cue would keep the action
    // alive.
    cue.state = kCueDone;
  }
}

bool ActionPlayer::IsOver(const CombatAction& a) const {
  // The frame must be past the latest start: with latestStart 12 the action can end at frame 13 at
  // the earliest, and one without cues ends in its second Update, at frame 1.
  if (a.frame <= a.latestStart || !SpriteIsStill(a.sprite1) || !SpriteIsStill(a.sprite2)) return false;
  for (int c = 0; c < a.effectCount; ++c) {
    if (a.effects[c].state != kCueDone) return false;
  }
  for (int c = 0; c < a.animationCount; ++c) {
    if (a.animations[c].state != kCueDone) return false;
  }
  for (int c = 0; c < a.soundCount; ++c) {
    if (a.sounds[c].state != kCueDone) return false;
  }
  return true;
}

// ---- questions ----------------------------------------------------------------------

int ActionPlayer::FindAction(int32_t id) const {
  for (int i = 0; i < count_; ++i) {
    if (actions_[i].id == id) return i;
  }
  return -1;
}

int ActionPlayer::IsResultFrame(int32_t id) const {
  const int i = FindAction(id);
  // The frame has already moved on after an Update, so a showResult of 20 matches after the 20th
  // Update and until the next one. An action removed before that never matches.
  return i >= 0 && actions_[i].frame == actions_[i].showResult ? 1 : 0;
}

int ActionPlayer::IsFinished(int32_t id) const {
  const int i = FindAction(id);
  // A removed action counts as finished, so waiting on its id ends.
  if (i < 0) return 1;
  const CombatAction& a = actions_[i];
  // A frame-counted cue holds the move until it is done. Rounds pass only
  // once the fight moves on, so a move waiting for them would never end.
  for (int c = 0; c < a.effectCount; ++c) {
    if (a.effects[c].duration >= 0 && a.effects[c].state != kCueDone) return 0;
  }
  // Sounds are not asked about here, though IsOver waits for them, so a move can be finished while
  // its action still plays.
  return a.frame > a.latestStart && SpriteIsStill(a.sprite1) && SpriteIsStill(a.sprite2) ? 1 : 0;
}

// ---- rounds, removal ----------------------------------------------------------------

void ActionPlayer::TickWaits() {
  for (int i = 0; i < count_; ++i) {
    for (int c = 0; c < actions_[i].effectCount; ++c) {
      EffectCue& cue = actions_[i].effects[c];
      if (cue.duration >= 0) continue;
      // A duration of -3 reaches 0 on the third call. From then on IsFinished treats the cue as
      // frame-counted and waits until it is done.
      if (++cue.duration == 0) FinishEffect(i, c);
    }
  }
}

void ActionPlayer::RemoveAction(int index) {
  if (index < 0 || index >= count_) return;
  // Effects are freed by index, so this must happen while the action is still in its place and its
  // cue array exists.
  for (int c = 0; c < actions_[index].effectCount; ++c) FreeEffect(index, c);
  // Kept now because the move below overwrites the record.
  Layer* layer = actions_[index].referenceLayer;
  FreeActionCues(&actions_[index]);
  memmove(actions_ + index, actions_ + index + 1, sizeof(CombatAction) * size_t(count_ - index - 1));
  --count_;
  // Called after the count drops, so that UsesLayer no longer sees the removed action.
  UnhookIfUnused(layer);
}

void ActionPlayer::RemoveAll() {
  while (count_ > 0) RemoveAction(count_ - 1);
}

void ActionPlayer::DeleteDrawLayer() {
  Layer* layer = drawLayer_;
  if (layer == nullptr) return;
  // The pointer and the hook are cleared before the deletion, so it cannot call back into
  // ForgetLayer.
  drawLayer_ = nullptr;
  layer->SetRemovalHook(nullptr, nullptr);
  // A layer that no view holds, or that its view did not delete, is deleted here.
  if (layer->view == nullptr || layer->view->DeleteDrawable(layer) == 0) delete layer;
}

void ActionPlayer::ReleaseLayer() {
  // Actions go first, since their effects may still draw on the layer. The array keeps its
  // capacity for the next screen.
  RemoveAll();
  DeleteDrawLayer();
}

// Runs twice under DeleteActionPlayer, the second time from the destructor, and then finds nothing
// left. lastId_ is not reset, which keeps ids unique.
void ActionPlayer::Clear() {
  RemoveAll();
  DeleteDrawLayer();
  MemFree(actions_);
  actions_ = nullptr;
  capacity_ = 0;
}

// ---- forgetting ---------------------------------------------------------------------

void ActionPlayer::Hook(Layer* layer) {
  if (layer == nullptr) return;
  // A layer has a single hook, so setting it over another owner's would cut that owner off.
  assert(layer->RemovalHook() == nullptr || layer->RemovalContext() == this);
  layer->SetRemovalHook(OnLayerRemoval, this);
}

bool ActionPlayer::UsesLayer(const Layer* layer) const {
  for (int i = 0; i < count_; ++i) {
    if (actions_[i].referenceLayer == layer) return true;
  }
  return false;
}

void ActionPlayer::UnhookIfUnused(Layer* layer) {
  // Other actions may share the layer, and a hook with another context is not this player's to
  // remove.
  if (layer == nullptr || UsesLayer(layer) || layer->RemovalContext() != this) return;
  layer->SetRemovalHook(nullptr, nullptr);
}

void ActionPlayer::OnLayerRemoval(void* context, Layer* layer, Sprite* sprite) {
  ActionPlayer* player = static_cast<ActionPlayer*>(context);
  // A sprite means that it alone leaves the layer; null means the layer itself is going.
  if (sprite != nullptr) {
    player->ForgetSprite(sprite);
  } else {
    player->ForgetLayer(layer);
  }
}

void ActionPlayer::ForgetSprite(const Sprite* sprite) {
  // Null would match each effect without a light and mark it forgotten.
  if (sprite == nullptr) return;
  for (int i = 0; i < count_; ++i) ForgetIn(actions_[i], sprite);
}

void ActionPlayer::ForgetIn(CombatAction& a, const Sprite* sprite) {
  // Both are tested, as one sprite can be both targets.
  if (a.sprite1 == sprite) ForgetTargetOf(a, ON_SPRITE1);
  if (a.sprite2 == sprite) ForgetTargetOf(a, ON_SPRITE2);
  for (int c = 0; c < a.effectCount; ++c) {
    EffectCue& cue = a.effects[c];
    if (cue.head == sprite) cue.head = nullptr;
    if (cue.light == sprite) {
      cue.light = nullptr;
      if (cue.object != nullptr) cue.object->ForgetTarget();
      cue.forgotten = 1;
    }
    if (cue.shake != nullptr) cue.shake->Forget(sprite);
  }
}

void ActionPlayer::ForgetLayer(const Layer* layer) {
  // Deleting a layer under live actions breaks the rule in the header.
  assert(!UsesLayer(layer) && (layer != drawLayer_ || count_ == 0));
  AbandonEffects(layer);
  // Cleared so that the next AddAction makes a new draw layer.
  if (layer == drawLayer_) drawLayer_ = nullptr;
  for (int i = 0; i < count_; ++i) {
    if (actions_[i].referenceLayer == layer) actions_[i].referenceLayer = nullptr;
  }
}
