// CombatTools: the fight's tool carousel and tool panel. During the hero's
// turn the player picks the tool of the next move among the carried
// weapons, wands and magic items: three item icons (previous, current,
// next) on the panel layer slide and fade into place, the form's panel
// texts name the current one, and the helper's frame tells whether it has
// the advantage over the monster's item.
//
// The combat state owns one, binds it to the fight's parts at set-up and
// drives it: its commands on keys and pen, RepeatScroll and then
// AnimateToolStrip on every tick. The selection itself lives in the hero
// (nAction, the category; nIdx, one index a category) and its held item is
// the hero's LastItem. The icons belong to the panel layer; nothing else
// is the carousel's: it only points at what the fight made. Slot s (0
// left, 1 centre, 2 right) rests at (x0 + 20 s, y0), in view pixels.
#pragma once

#include <cstdint>

class Creature;
class Hero;
class Item;
class Layer;
class Sprite;
class TileCache;
class UiForm;
class VTSOUND;
struct CarriedItem;

// What the panel asks of the fight that owns it: the combat log's events
// 900 and 901 when a tool is shown, and the hero's pose for the held item.
// Either may be null.
struct CombatToolHooks {
  void* context = nullptr;
  void (*showEvent)(void* context, int32_t event) = nullptr;
  void (*animateHero)(void* context) = nullptr;
};

// The parts of the fight the carousel works on; none of them owned.
struct CombatToolParts {
  Hero* hero = nullptr;
  Creature* monster = nullptr;  // its held item and attack kind meet the hero's
  TileCache* tiles = nullptr;   // the icons are item tiles
  Layer* panel = nullptr;       // holds the icons (and the helper)
  UiForm* form = nullptr;       // "Tools", "Name1", "Description1", "IDX"
  Sprite* helper = nullptr;     // frame = Advantage; may be null
  VTSOUND* sound = nullptr;     // the switch click; may be null
  int32_t x0 = 0, y0 = 0;
  CombatToolHooks hooks;
};

class CombatTools {
 public:
  static constexpr int kSlots = 3;
  static constexpr int32_t kSlotPixels = 20;
  static constexpr int32_t kIconDepth = 10;
  static constexpr int32_t kFirstRepeat = 50;  // ticks before a held scroll repeats
  static constexpr int32_t kRepeat = 10;       // ticks between repeats

  // Binds the fight's parts; the slots start empty and nothing scrolls.
  void Bind(const CombatToolParts& parts);

  // ---- the selection ----
  // The entry at *index among the hero's carried items of category c (see
  // FindToolEntry for the wrap and clamp), moving *index.
  CarriedItem* FindToolItem(int32_t c, int32_t* index, int32_t clampDelta) const;
  // That entry's item, or null.
  const Item* ToolTemplate(int32_t c, int32_t* index, int32_t clampDelta) const;
  // The hero's category: 0..2, or -1 when none is chosen (or the saved one
  // is out of range).
  int32_t Category() const;
  // The form's "Tools" as a category (outside 0..2 it reads as 0).
  int32_t ToolsCategory() const;

  // ---- the strip ----
  // Makes the three icons of the hero's category anew, holds the centre
  // one and, when there is one, shows it (showEvents: the log's events)
  // and sets "Tools" to the category.
  void BuildToolStrip(int showEvents);
  // The set-up step: forgets the icons (the new panel layer holds none),
  // builds the strip and sets "Tools" to the hero's category.
  void InitTools();
  // Deletes the three icons from the panel layer.
  void ClearToolStrip();
  // One tick of the icons' slide toward their slots, with their fade and
  // zoom.
  void AnimateToolStrip();
  // dir 1: the previous item comes in from the left; 0: the next from the
  // right. With one item nothing moves; with two the icons shift without a
  // new one; from either end the index wraps.
  void ScrollTools(int dir);

  // ---- commands ----
  void ToolLeft();   // "*LEFT", key 0: scrolls, and again while held
  void ToolRight();  // "*RIGHT", key 1
  // "*TOOL": takes the category of "Tools".
  void OnToolCommand();
  void PrevToolCategory();  // key 2: the previous category with an item
  void NextToolCategory();  // key 3: the next one
  // Key release, pen events, every key of the hero's turn: no more repeats.
  void ClearScrollFlags();
  // The combat tick's part: a held scroll repeats every kRepeat ticks
  // after the first kFirstRepeat.
  void RepeatScroll();

  // ---- the panel ----
  // The log's events (with showEvents), the held item's texts, the form
  // drawn, the hero's pose and the helper's frame.
  void ShowTool(int showEvents);
  // 2 the hero's held item has the advantage over the monster's, 1 even,
  // 0 the monster has it.
  int32_t Advantage() const;
  // After the hero's item was used up: the next tool of the category, else
  // of the next category that has one; "Tools" follows. With no tool left
  // the hero holds nothing and the category is none.
  void ReplaceWornTool();

  Sprite* Icon(int slot) const { return icons_[slot]; }
  int32_t ScrollingLeft() const { return scrollLeft_; }
  int32_t ScrollingRight() const { return scrollRight_; }
  int32_t RepeatDelay() const { return repeatDelay_; }

 private:
  void SetCategory(int32_t c);
  void Hold(CarriedItem* entry);
  void HoldSelected();
  void Click();
  Sprite* MakeIcon(const Item* item, int32_t x) const;
  void DeleteIcon(int slot);
  // One way of scrolling: the index step, the search's clampDelta, the
  // slot a new icon comes into and the slot place it starts from.
  struct ScrollWay {
    int32_t step;
    int32_t clampDelta;
    int coming;
    int32_t newSlot;
  };
  void Scroll(int32_t c, const ScrollWay& way);
  // Steps nAction from "Tools" (step +1 or -1) until the hero holds a tool,
  // each category tried once; none found: no category, "Tools" kept.
  void SearchCategory(int32_t step);
  // From category c on, the first whose strip gives the hero a tool; none
  // found: no category and an empty strip.
  void SearchFrom(int32_t c);
  void ShowTexts();

  CombatToolParts parts_;
  Sprite* icons_[kSlots] = {};
  int32_t scrollLeft_ = 0;
  int32_t scrollRight_ = 0;
  int32_t repeatDelay_ = 0;
};
