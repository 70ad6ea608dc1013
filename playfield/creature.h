// Creature: the base of every figure on a map level: the hero, people and
// monsters. It knows its level and position (top-left of its 32 x 32 box in
// level pixels; the centre is at +16, +16), its facing (0..39, nine degrees
// a step: 0 left, 10 up, 20 right, 30 down), the look parts of its walking
// sprite, the combat statistics, the items it carries and a list of
// waypoints, and it walks: pixel by pixel through IsBlockedAt, turning
// through the forty facings and sliding past corners.
//
// The World owns people, monsters and the hero; each creature owns its
// carried entries, its waypoints and its sprite bank (the composed walking
// strip). Its sprite belongs to the layer it is attached to, and exists
// only while the creature's level is the current one. There is no virtual
// destructor: owners delete through the final classes.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"
#include "engine/value_array.h"
#include "game/item.h"
#include "playfield/walk_rules.h"

class Layer;
class MapLevel;
class Sprite;
class World;

// One carried item with the uses it has left (1000 and more: unlimited).
struct CarriedItem : HeapObject {
  CarriedItem(Item* item, int32_t uses) : item(item), uses(uses) {}

  Item* item;
  int32_t uses;
};

// Movement codes of people and monsters; values above 10 do nothing.
enum WalkMode : int32_t {
  kWalkLook = 0,      // stand and look around (10 too)
  kWalkWander = 1,    // wander near home
  kWalkPaceX = 2,     // pace left and right
  kWalkPaceY = 3,     // pace up and down
  kWalkFollow = 4,    // follow the hero
  kWalkFlee = 5,      // flee from the hero
  kWalkFaceUp = 6,    // stand facing up, down, left, right (6..9)
  kWalkFaceRight = 9,
  kWalkLookToo = 10,
};

// Results of Creature::MoveToward.
enum MoveResult : int {
  kMoveArrived = 0,  // at the target (or turning only, facing it)
  kMoveTurning = 1,  // still turning toward it
  kMoveBlocked = 2,  // nothing moved (or move 0 and facing it)
  kMoveMoved = 3,    // walked, or waits for its step accumulator
};

// The fixed-point distance between two points, in whole pixels (truncated).
int32_t PixelDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

class Creature : public HeapObject {
 public:
  static constexpr int32_t kMaxItems = 1000;
  // The object layer's depth of a figure at y: y + kDepthBase.
  static constexpr int32_t kDepthBase = 1002;

  Creature(const Creature&) = delete;
  Creature& operator=(const Creature&) = delete;

  // ---- the eighteen operations, in slot order ----
  // The walking behaviour, once per logic tick (nothing for the hero).
  virtual void Update();
  // nLev, the statistics, stat152 and attackKind of the template, then ResetHealth.
  virtual void CopyStats(const Creature* source);
  virtual void SetStats(int32_t lev, int32_t dex, int32_t str, int32_t def, int32_t s152, int32_t knw,
                        int32_t res, int32_t attack);
  virtual int32_t GetDex() const;
  virtual int32_t GetStr() const;
  virtual int32_t GetDef() const;
  virtual int32_t GetKnw() const;
  virtual int32_t GetRes() const;
  virtual int32_t GetAttackKind() const;
  virtual void AddHealth(int32_t n);
  virtual void AddDex(int32_t n);
  virtual void AddStr(int32_t n);
  virtual void AddDef(int32_t n);
  virtual void AddKnw(int32_t n);
  virtual void AddRes(int32_t n);
  // physical 0 is magical damage; strong is non-zero for a strong or
  // killing blow (no creature tells it apart yet).
  virtual void TakeDamage(int32_t n, int32_t physical, int32_t strong);
  // 1 when the entry was used up and removed from the items.
  virtual int ConsumeItem(CarriedItem* entry);
  // Whether the entry can be used now, against other (the opponent, or
  // null outside a fight).
  virtual int CanUseItem(const CarriedItem* entry, const Creature* other) const;

  // ---- place, sprite ----
  // Level = World::GetLevel(levelUid) (null when unknown), position, facing.
  void PlaceOnLevel(uint32_t levelUid, int32_t x, int32_t y, int32_t facing);
  // Detaches a present sprite; composes the sprite bank when there is none;
  // then stands at (x, y) on level and adds a sprite of the bank's picture
  // to layer at depth y + 1002, hit-testable, showing the current frame.
  void AttachSpriteAt(Layer* layer, int32_t x, int32_t y, MapLevel* level);
  void AttachSprite(Layer* layer, MapLevel* level) { AttachSpriteAt(layer, PosX, PosY, level); }
  // Deletes the sprite bank and the sprite (from its layer).
  void DetachSprite();
  // The sprite at the position (depth y + 1002) showing the frame of the
  // facing in that walking phase; nothing without a sprite.
  void ShowFrame(int32_t phase);

  // ---- statistics and items ----
  // The fixed-point distance between the two top-left points, truncated.
  int32_t DistanceTo(const Creature* other) const;
  // nHth = (nLev + 2 x nStr + 3) x 5.
  void ResetHealth();
  // 1 when an entry's item has that UID.
  int HasItem(uint32_t itemUid) const;
  // The entry's index in the carried items, -1 when it is not one of them.
  int FindItemIndex(const CarriedItem* entry) const;
  // Appends the item with its full uses; nothing with kMaxItems entries or
  // for a UID that names no item.
  void AddItem(uint32_t itemUid);
  // A random entry among those of that kind and (unless -1) subtype; null
  // when none matches. Draws from the shared generator only for a choice.
  CarriedItem* PickItemOfType(int32_t kind, int32_t subtype) const;
  int HasWeapon() const;
  // The one way a carried entry leaves: every pointer at it (the item in
  // hand, the hero's worn pieces) is cleared, then it is deleted. 1 when
  // it was carried, else 0 and nothing changes.
  int RemoveCarriedItem(CarriedItem* entry);

  // ---- walking ----
  // One logic tick of movement toward the top-left point (tx, ty); move 0
  // only turns to face it. At most speed + 1 one-pixel passes.
  int MoveToward(int32_t tx, int32_t ty, int32_t move);
  // One step of turning toward wanted: 1 when already facing it (the sprite
  // is then shown in the current phase), else 0.
  int TurnToward(int32_t wanted);
  // One pixel by (sx, sy), one of them 0: 0 when stepped or stuck between
  // equal ways round, 1 when it slid a pixel sideways toward the nearer gap.
  int StepSliding(int32_t sx, int32_t sy);

  int32_t PosX = 0;
  int32_t PosY = 0;
  int32_t DrawDir = kFacingDown;
  int32_t AnimCnt = 0;   // tenths of a pixel walked since standing still
  int32_t NextStep = 0;  // step accumulator of MoveToward
  int32_t walkMode = kWalkLook;
  int32_t aggressive = 0;
  int32_t Premade, Body, Head, Hair;  // look parts of the walking sprite
  int32_t homeX = 0, homeY = 0;       // centre of wandering
  int32_t wanderX = 0, wanderY = 0;   // wander target; turning: the facing wanted
  int32_t wanderPhase = 0;            // 0 walking, 1 turning; pacing: +30 px when set
  int32_t frameCounter = 0;
  int32_t lookOffset = 0;             // -15..15
  CarriedItem* LastItem = nullptr;    // the entry in hand (the hero's)
  int32_t active = 0;                 // the blocks around are built (set before Update)
  Sprite* spriteBank = nullptr;       // owned: the composed walking strip
  Sprite* sprite = nullptr;           // in layer, owned by it
  Layer* layer = nullptr;
  int32_t following = 0;              // follow hysteresis of walk mode 4
  int32_t nearHeroFrames = 0;         // updates in a row with the hero closer than 45
  int32_t isPerson;                   // 0 the hero, 1 people and monsters
  int32_t speed = 0;                  // 0 walk, 1 run
  int32_t fullStrip = 1;              // 24 frames (1) or 8 (0)
  MapLevel* level = nullptr;
  World* world;
  int32_t nDex = 0, nStr = 0, nKnw = 0, nDef = 0, nRes = 0;
  int32_t nHth = 0;                   // current health
  int32_t nLev = 0;                   // the creature's level
  int32_t stat152 = 0;
  int32_t attackKind = 0;
  int32_t dexBonus = 0, defBonus = 0, resBonus = 0;
  PtrArray<CarriedItem> items;        // owning
  ValueArray<uint32_t> waypoints;     // cells, x | y << 16, walked in order
  int32_t blockedTries = 0;           // blocked calls on the first waypoint
  // Progress on the first waypoint: the nearest it came (Manhattan pixels)
  // and the updates since it last came nearer.
  int32_t waypointBest = INT32_MAX;
  int32_t waypointStale = 0;

 protected:
  Creature(World* world, int32_t premade, int32_t body, int32_t head, int32_t hair,
           int32_t isPerson);
  // Detaches the sprite; the bank, waypoints and items go with it.
  ~Creature();

  // A further pointer at a carried entry, of the derived class, that
  // RemoveCarriedItem clears; set once by the derived constructor.
  void WatchEntryPointer(CarriedItem** pointer);

 private:
  static constexpr int kWatchedMax = 2;
  using ModeStep = void (Creature::*)(int32_t distance);
  static const ModeStep kModeSteps[kWalkLookToo + 1];

  // MoveToward without the final placing of the sprite.
  int MovePasses(int32_t tx, int32_t ty, int32_t move);
  int32_t SlideDistance(int32_t sx, int32_t sy, int32_t side, int32_t limit) const;
  bool BlockedBy(int32_t ox, int32_t oy) const;

  void FollowWaypoint();
  void DropWaypoint();
  bool Close() const;
  int Chase();
  int FaceHero();
  int StepAway();
  void Look(int32_t distance);
  void Wander(int32_t distance);
  void PaceX(int32_t distance);
  void PaceY(int32_t distance);
  void Pace(int32_t distance, int32_t dx, int32_t dy);
  void Follow(int32_t distance);
  void Flee(int32_t distance);
  void Stand(int32_t distance);
  void WanderWalk();
  void WanderTurn();
  bool ChooseWanderTarget();
  bool Crowded() const;
  const Creature* TheHero() const;

  CarriedItem** watched_[kWatchedMax] = {};
};
