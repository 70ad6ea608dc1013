/*
 * Shows a text page by page on a layer that fades in for each page and out at the end. Enter picks
 * a StoryKind, copies the text and builds the background and first page; Advance, called by key
 * and pen, then renders another page or sets closing_. textOffset_ ties these together: RenderPage
 * gives the start of the next page, and -1 means the last one is showing. FrameTick alone moves
 * the alpha and leaves the state when the closing fade ends.
 */
#include "screens/story_state.h"

#include "engine/application.h"
#include "engine/heap.h"
#include "engine/string_util.h"
#include "game/game.h"
#include "game/game_states.h"
#include "gfx/font.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "gfx/view.h"
#include "screens/text_pages.h"

using namespace SpriteFlags;

namespace {

constexpr uint32_t kStoryLayerZ = 500;
constexpr uint32_t kFaded = ALPHA_LAYER | ALPHA_AUTO;
constexpr int32_t kOpaque = 32;
constexpr int kStoryStateIndex = 5;

// The narration is last: every text that matches no prefix.
constexpr StoryKind kKinds[] = {
    {'B', 1, "font_rpg_blk", "talk/bookbg.spr", 12, 22, 30, 30, 20, 0},
    {'T', 2, "font1", "talk/thoughtbg.spr", 3, 13, 14, 27, 25, 1},
    {'S', 4, "font1", "talk/minibg.spr", 3, 10, 10, 10, 10, 1},
    {'C', 5, "comp", "talk/compbg.spr", 12, 22, 30, 30, 20, 1},
    {'M', 6, "font1", "talk/mainbg.spr", 12, 22, 30, 30, 20, 1},
    {0, 3, "font1", "talk/storybg.spr", 15, 20, 20, 20, 20, 0},
};
constexpr int kKindCount = int(sizeof kKinds / sizeof kKinds[0]);

GameState* MakeStoryState() { return new StoryState; }

}  // namespace

const StoryKind& StoryKindOf(const char* text) {
  if (text != nullptr && text[0] == '#') {
    // The last entry is the fallback, so the loop stops before it. A lone "#" has the terminator
    // as its second character, matches nothing and is shown whole.
    for (int i = 0; i < kKindCount - 1; ++i) {
      if (text[1] == kKinds[i].prefix) return kKinds[i];
    }
  }
  return kKinds[kKindCount - 1];
}

const char* StoryTextOf(const char* text, const StoryKind& kind) {
  if (text == nullptr) return "";
  // Skipping two characters is sound only when the kind was picked from this same text: "#BOnce"
  // becomes "Once".
  return kind.prefix != 0 ? text + 2 : text;
}

StoryState::~StoryState() { Free(); }

void StoryState::Enter(intptr_t arg) {
  const char* text = reinterpret_cast<const char*>(arg);
  // Whatever an earlier entry left is released before the pointers are overwritten.
  Free();
  font_ = new Font;
  ScreenState::Enter(arg);
  closing_ = 0;
  textOffset_ = 0;
  const StoryKind& kind = StoryKindOf(text);
  kind_ = kind.kind;
  text_ = DupString(StoryTextOf(text, kind));
  font_->Load(kind.font);
  CreateBackground(kind);
  // Comes last because it needs the font, the copied text, the kind's margins and the background's
  // width.
  NextPage();
}

void StoryState::CreateBackground(const StoryKind& kind) {
  layer_ = new Layer;
  bound.game->GetView()->AddDrawable(layer_, kStoryLayerZ);
  background_ = layer_->AddSpriteFromFile(kind.background, 0, 0, 0, 0, 0, 0);
  lines_ = kind.lines;
  top_ = kind.top, bottom_ = kind.bottom, left_ = kind.left, right_ = kind.right;
  centred_ = kind.centred;
  background_->SetPosAligned(kAlignHCenter | kAlignVCenter, 0, 0);
  layer_->SetFlagsAll(kFaded);
  layer_->SetAlpha(0);
}

void StoryState::NextPage() {
  if (page_ != nullptr) layer_->DeleteSprite(page_);
  const TextPage page = RenderPage(font_, text_, textOffset_, lines_, background_->w - left_ - right_);
  textOffset_ = page.nextOffset;
  page_ = page.sprite;
  if (page_ != nullptr) PlacePage();
  // Each page restarts the whole layer at alpha 0, so the background fades in again together with
  // the text.
  layer_->SetFlagsAll(kFaded);
  layer_->SetAlpha(0);
}

// Halves round toward zero, as C division does.
void StoryState::PlacePage() {
  const Sprite* bg = background_;
  int32_t x = bg->x + left_, y = bg->y + top_;
  // Centring works inside the margins: a background 200 wide with margins of 10 and a page 100
  // wide moves the page (200 - 20 - 100) / 2 = 40 further right.
  if (centred_ != 0) {
    x += (bg->w - left_ - right_ - page_->w) / 2;
    y += (bg->h - top_ - bottom_ - page_->h) / 2;
  }
  layer_->AddSprite(page_, x, y, 0, 0, 0, 0);
}

void StoryState::Advance() {
  // Once closing has begun, further presses change nothing. A press during a page's fade-in does
  // count.
  if (layer_ == nullptr || closing_ != 0) return;
  if (textOffset_ != -1) NextPage();
  else closing_ = 1;
}

void StoryState::FrameTick() {
  if (layer_ == nullptr) return;
  if (closing_ == 0) {
    // One step a frame takes a page from 0 to 32 in 32 ticks.
    if (layer_->Alpha() < uint32_t(kOpaque)) layer_->AddAlpha(1);
    return;
  }
  if (layer_->AddAlpha(-1) != 0) return;
  const TalkingStateBase* talk = gGame != nullptr ? gGame->TalkingState() : nullptr;
  const bool resume = talk != nullptr && talk->DialogueSuspended() != 0;
  Owner()->SwitchState(resume ? "Talking" : "Walking", 0);
}

void StoryState::OnKey(int32_t pressed, int32_t keyIndex, int32_t) {
  if (pressed == 1 && (keyIndex == 6 || keyIndex == 8)) Advance();
}

void StoryState::OnPen(int32_t kind, int32_t, int32_t) {
  if (kind == 4) Advance();
}

void StoryState::Leave(const char*) { Free(); }

void StoryState::Free() {
  // A layer that is in a view must be deleted through that view; one that never got there is
  // deleted directly. Background and page belong to the layer, so their pointers are only cleared.
  if (layer_ != nullptr && layer_->view != nullptr) layer_->view->DeleteDrawable(layer_);
  else delete layer_;
  layer_ = nullptr;
  background_ = page_ = nullptr;
  delete font_;
  font_ = nullptr;
  MemFree(text_);
  text_ = nullptr;
}

void RegisterStoryState() { SetStateFactory(kStoryStateIndex, MakeStoryState); }
