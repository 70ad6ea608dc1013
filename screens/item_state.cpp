/*
 * Shows one notice of an item or gold gained or lost, then returns to another state. Enter builds
 * the layer, panel, icon and text; Tick alone moves the fade and decides when to go back, while
 * keys and pen only set closeRequested_. A null shown_ means there is nothing to show and ends the
 * state at the next tick.
 */
#include "screens/item_state.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engine/application.h"
#include "engine/heap.h"
#include "engine/input_map.h"
#include "game/action_arguments.h"
#include "game/game.h"
#include "game/game_states.h"
#include "game/item.h"
#include "game/world.h"
#include "gfx/font.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "gfx/text_layout.h"
#include "gfx/view.h"
#include "playfield/tile_cache.h"
#include "screens/text_pages.h"

using namespace SpriteFlags;

namespace {

constexpr int kItemStateIndex = 8;
constexpr int kItemTileKind = 10;
constexpr uint32_t kFaded = ALPHA_LAYER | ALPHA_AUTO;
constexpr uint32_t kPanelAlign = kAlignHCenter | kAlignBottom;
constexpr const char* kPanel = "talk/itembg.spr";
constexpr int32_t kTextMargin = 20;
constexpr int32_t kIconLeft = 10, kTextLeft = 50, kTop = 10;
constexpr int32_t kFadeStep = 2;

GameState* MakeItemState() { return new ItemState; }

// "You <verb> <what>" on the heap.
char* Sentence(const char* verb, const char* what, const char* after) {
  // Counts both spaces and the closing zero: "You took Old key" needs 4 + 4 + 1 + 7 + 0 + 1 = 17
  // bytes.
  const size_t size = strlen("You ") + strlen(verb) + 1 + strlen(what) + strlen(after) + 1;
  char* text = static_cast<char*>(MemAlloc(size));
  snprintf(text, size, "You %s %s%s", verb, what, after);
  return text;
}

}  // namespace

char* NoticeText(uint32_t itemUid, const char* itemName, int32_t amount) {
  const char* verb = amount > 0 ? "took" : "gave";
  if (itemUid != 0) return itemName != nullptr ? Sentence(verb, itemName, "") : nullptr;
  // Widened before the sign is turned, since -2147483648 has no positive counterpart in 32 bits.
  const int64_t whole = amount < 0 ? -int64_t(amount) : int64_t(amount);
  char number[24];
  snprintf(number, sizeof number, "%" PRId64, whole);
  return Sentence(verb, number, " gold");
}

ItemState::~ItemState() { Free(); }

void ItemState::Enter(intptr_t arg) {
  // Has to run before notice_ takes the new pointer, or it would delete the notice just handed
  // over.
  Free();
  ScreenState::Enter(arg);
  notice_ = reinterpret_cast<ItemNotice*>(arg);
  // Free leaves this flag alone, so a close request from the last notice would otherwise fade this
  // one out at once.
  closeRequested_ = 0;
  CreateLayer();
  ShowNotice();
}

void ItemState::CreateLayer() {
  layer_ = new Layer;
  bound.game->GetView()->AddDrawable(layer_, kLayerZ);
  background_ = layer_->AddSpriteFromFile(kPanel, 0, 0, 0, 0, 0, 0);
  // The icon and the text take their places from the panel's position, so it is aligned before
  // either is made.
  background_->SetPosAligned(kPanelAlign, 0, 0);
  Faded();
}

// Every sprite fades with the layer but the panel, whose alpha follows the text's.
void ItemState::Faded() {
  layer_->SetFlagsAll(kFaded);
  layer_->SetAlpha(0);
  // Comes after SetFlagsAll, which sets the flag on the panel too.
  background_->ClearFlags(ALPHA_AUTO);
}

// Once, on the new layer of Enter.
void ItemState::ShowNotice() {
  if (notice_ == nullptr) return;
  const Item* item = notice_->itemUid != 0 ? bound.world->GetItem(notice_->itemUid) : nullptr;
  // Leaving early here keeps shown_ null, which is how Tick learns to go back.
  if (notice_->itemUid != 0 && item == nullptr) return;
  shown_ = NoticeText(notice_->itemUid, item != nullptr ? item->name : nullptr, notice_->amount);
  if (shown_ == nullptr) return;
  PlaceIcon(item != nullptr ? item->icon : kGoldIcon);
  PlaceText(shown_);
  // Repeated because the icon and text joined the layer after the first call.
  Faded();
}

void ItemState::PlaceIcon(int32_t icon) {
  icon_ = bound.world->Tiles().GetTile(kItemTileKind, layer_, background_->x + kIconLeft, background_->y + kTop, 0, icon);
}

void ItemState::PlaceText(char* text) {
  Font* font = bound.world->GetFont(World::kGenFont);
  // Without a font the icon shows alone; shown_ is already set, so the notice still waits to be
  // closed.
  if (font == nullptr) return;
  const int32_t width = background_->w - kTextMargin;
  WrapInPlace(font, text, width);
  text_ = font->CreateTextSprite(text, width, 0, 0, kOutlineNone, kTextAlignLeft, -1, 1);
  layer_->AddSprite(text_, background_->x + kTextLeft, background_->y + kTop, 0, 0, 0, 0);
}

void ItemState::Tick() {
  if (layer_ == nullptr) return;
  if (shown_ == nullptr) {
    Back();
    return;
  }
  const int changed = layer_->AddAlpha(closeRequested_ != 0 ? -kFadeStep : kFadeStep);
  // The panel stays at four fifths of the text's alpha: 255 gives 204.
  if (changed != 0 && text_ != nullptr) background_->SetAlpha(text_->alpha * 4 / 5);
  // An unchanged alpha marks the end of the fade, but only a requested close leaves; a fully shown
  // notice stays up.
  if (changed == 0 && closeRequested_ != 0) Back();
}

// The notice leaves the state before the switch (Leave would free it too)
// and goes after it: the name it lends the switch stays valid throughout.
void ItemState::Back() {
  ItemNotice* notice = notice_;
  notice_ = nullptr;
  const char* name = notice != nullptr ? notice->returnState : nullptr;
  if (name == nullptr || bound.game->FindState(name) == nullptr) name = "Walking";
  bound.game->SwitchState(name, 0);
  delete notice;
}

void ItemState::OnKey(int32_t pressed, int32_t keyIndex, int32_t) {
  // Only presses count, so letting go of a key held since before the notice does not close it.
  if (pressed == 1 && (keyIndex == kKeySelect || keyIndex == kKeyHotkey1 || keyIndex == kKeyBack)) closeRequested_ = 1;
}

void ItemState::OnPen(int32_t kind, int32_t, int32_t) {
  if (kind == kPenDown) closeRequested_ = 1;
}

void ItemState::Leave(const char*) { Free(); }

// Can run repeatedly, as Enter, Leave and the destructor need, because each pointer is nulled. The
// sprite pointers are only cleared, the sprites having been given to layer_.
void ItemState::Free() {
  DeleteAndForget(&layer_);
  background_ = text_ = icon_ = nullptr;
  MemFree(shown_);
  shown_ = nullptr;
  delete notice_;
  notice_ = nullptr;
}

void RegisterItemState() { SetStateFactory(kItemStateIndex, MakeItemState); }
