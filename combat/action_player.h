// ActionPlayer: plays actions, short timed shows of effect, animation and
// sound cues on one or two sprites, read from action files. The game makes
// one at its start (NewActionPlayer) and ends it at its exit, before its
// view goes (DeleteActionPlayer: Clear, then delete); the combat, level-up
// and statistics screens add actions and step them once per logic tick.
//
// Ownership and lifetime: the player owns its actions (an array of
// CombatAction by value that grows by one element per added action and
// never shrinks) and the draw layer on which particle effects draw; that
// layer is made by the first AddAction after a release, at the reference
// layer's place in the reference layer's view at depth 9999, and owned by
// that view. Sprites and reference layers are not owned: the player hooks
// itself onto each reference layer and its draw layer and forgets every
// sprite that leaves them (ForgetSprite). A screen calls ReleaseLayer
// before deleting a layer its actions use (debug builds assert it).
//
// Ids count from 1 across every screen and are never reused.
#pragma once

#include <cstdint>

#include "combat/combat_action.h"
#include "game/game_action_player.h"

class Layer;
class Sprite;
class VTSOUND;

class ActionPlayer : public GameActionPlayer {
 public:
  // The two list names are not used (the game gives "actions.txt" and
  // "effects.txt"); sound may be null (sound cues then play nothing).
  ActionPlayer(const char* actionsList, const char* effectsList, VTSOUND* sound);
  ActionPlayer(const ActionPlayer&) = delete;
  ActionPlayer& operator=(const ActionPlayer&) = delete;
  ~ActionPlayer() override;  // Clear

  // Reads "actions\<name>.txt" and adds its action on sprite1 and sprite2
  // (either may be null) over the reference layer; wanted is the PlayMask
  // (0 keeps every line), pose a HeroPose (-1 none). Returns the new id.
  int32_t AddAction(const char* name, Layer* referenceLayer, Sprite* sprite1, Sprite* sprite2,
                    int32_t wanted, int32_t pose) override;
  // One frame of every action, in index order. An action with nothing left
  // to do is removed, and the one moving into its place is played in the
  // same Update.
  void Update() override;
  // 1 when the action exists and stands at its result frame.
  int IsResultFrame(int32_t id) const override;
  // 1 when the action is gone, or waits only on round-counted effects (its
  // frame-counted ones done) with its animations played and its sprites
  // still; else 0.
  int IsFinished(int32_t id) const;
  // The index of the action with that id, -1 for none.
  int FindAction(int32_t id) const override;
  // A negative or unknown index does nothing.
  void RemoveAction(int index);
  // One combat round has passed: round-counted effects count down.
  void TickWaits();
  // Removes every action, then deletes the draw layer from its view; the
  // next AddAction makes a new one.
  void ReleaseLayer() override;
  // Removes every action, deletes the draw layer, frees the action array.
  void Clear() override;

  // The sprite is going: actions lose it as sprite1 or sprite2, effects on
  // it forget it and finish (freed at their next step without touching it),
  // shakes drop it. Only forgets: nothing is deleted or moved.
  void ForgetSprite(const Sprite* sprite);

  int Count() const { return count_; }
  const CombatAction& ActionAt(int index) const { return actions_[index]; }
  Layer* DrawLayer() const { return drawLayer_; }
  int32_t LastId() const { return lastId_; }

  // Effect cues (effect_cues.cpp).
  void LoadEffect(int action, int cue);
  void UpdateEffect(int action, int cue);
  void FinishEffect(int action, int cue);
  void FreeEffect(int action, int cue);

 private:
  static void OnLayerRemoval(void* context, Layer* layer, Sprite* sprite);

  CombatAction* Append();
  void MakeDrawLayer(Layer* referenceLayer);
  void DeleteDrawLayer();
  void RemoveAll();
  void Hook(Layer* layer);
  void UnhookIfUnused(Layer* layer);
  bool UsesLayer(const Layer* layer) const;
  void ForgetLayer(const Layer* layer);

  // The three cue passes of one action's frame; true when it is over.
  bool Play(int index);
  void PlayEffects(int index);
  void PlayAnimations(CombatAction& a);
  void PlaySounds(CombatAction& a);
  bool IsOver(const CombatAction& a) const;
  void ForgetIn(CombatAction& a, const Sprite* sprite);
  void ForgetTargetOf(CombatAction& a, int32_t target);
  void AbandonEffects(const Layer* layer);

  int32_t count_ = 0;
  CombatAction* actions_ = nullptr;
  int32_t capacity_ = 0;
  VTSOUND* sound_;
  int32_t lastId_ = 0;
  Layer* drawLayer_ = nullptr;
};

// The game's player: "actions.txt", "effects.txt" and the sound manager.
ActionPlayer* NewActionPlayer(VTSOUND* sound);
// The game's player as the combat knows it: only the combat sets the
// game's factory (RegisterActionPlayer), so every player the game holds is
// one of these. Null for none.
inline ActionPlayer* AsActionPlayer(GameActionPlayer* player) { return static_cast<ActionPlayer*>(player); }
// Sets the game's factory: the game then makes one over the sound manager
// at its start.
void RegisterActionPlayer();
// Clear and delete; null does nothing.
void DeleteActionPlayer(ActionPlayer* player);
