// ItemState ("Item"): the short notice at the bottom of the screen when
// the script gives the hero an item or money or takes one away: the item's
// icon and one line ("You took Old key", "You gave 30 gold") on a panel
// that fades in two steps a tick. A key (6, 8, 11) or a pen-down closes it:
// it fades out from the alpha reached, and the game goes back to the state
// the notice names ("Walking" when no state has that name).
//
// Enter takes a heap ItemNotice and owns it until the switch back (or
// Leave, when the game ends while it shows); each notice is freed once. A
// notice of an item the world does not know shows nothing and goes back at
// the first tick. The layer (depth 1500 in the game's view) and its
// sprites live from Enter to Leave. Item names are story data of any
// length: the text is made on the heap.
#pragma once

#include <cstdint>

#include "game/screen_state.h"

class Layer;
class Sprite;
struct ItemNotice;

// "You took <name>" / "You gave <name>" for an item, "You took <n> gold" /
// "You gave <n> gold" for money (itemUid 0; n the amount's absolute value,
// taken in 64 bits); "took" when amount > 0. A new heap text (MemFree it);
// null for an item without a name.
char* NoticeText(uint32_t itemUid, const char* itemName, int32_t amount);

class ItemState : public ScreenState {
 public:
  static constexpr uint32_t kLayerZ = 1500;
  static constexpr int32_t kGoldIcon = 86;

  ItemState() = default;
  ~ItemState() override;

  void Enter(intptr_t notice) override;
  void Leave(const char* nextName) override;
  void Tick() override;
  void OnPen(int32_t kind, int32_t x, int32_t y) override;
  void OnKey(int32_t pressed, int32_t keyIndex, int32_t rawCode) override;

  // ---- what tests look at ----
  bool CloseRequested() const { return closeRequested_ != 0; }
  const ItemNotice* Notice() const { return notice_; }
  Layer* NoticeLayer() const { return layer_; }
  Sprite* Panel() const { return background_; }
  Sprite* TextSprite() const { return text_; }
  Sprite* Icon() const { return icon_; }
  const char* ShownText() const { return shown_; }

 private:
  void CreateLayer();
  void ShowNotice();
  void PlaceText(char* text);
  void PlaceIcon(int32_t icon);
  void Faded();
  void Back();
  void Free();

  Sprite* background_ = nullptr;
  Sprite* text_ = nullptr;
  Sprite* icon_ = nullptr;
  int32_t closeRequested_ = 0;
  ItemNotice* notice_ = nullptr;
  Layer* layer_ = nullptr;
  char* shown_ = nullptr;
};

// Sets the factory of "Item" (before the Game is made).
void RegisterItemState();
