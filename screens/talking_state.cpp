/*
 * Runs a dialogue with one person in a speech bubble. phase_ steers it: 0 shows the person's
 * reply, 1 the hero's answers, and 2 waits while the game's queued actions run. EndOfPage turns
 * the reply's pages and then queues the topic's actions or shows the answers; Choose makes the
 * picked answer's topic current and returns to phase 0. An empty answer menu sets closing_, and
 * Tick fades out to "Walking". fullEntry_ decides what a state change does: at 0 the dialogue
 * stays in memory for Enter to resume, otherwise Leave frees it.
 */
#include "screens/talking_state.h"

#include <cstring>

#include "engine/fixed_math.h"
#include "engine/heap.h"
#include "engine/string_util.h"
#include "game/action.h"
#include "game/flag.h"
#include "game/game.h"
#include "game/game_states.h"
#include "game/npc_record.h"
#include "game/world.h"
#include "gfx/bitmap.h"
#include "gfx/font.h"
#include "gfx/layer.h"
#include "gfx/screen_tint.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "gfx/sprite_ref_list.h"
#include "gfx/text_layout.h"
#include "gfx/view.h"
#include "playfield/hero.h"
#include "playfield/npc.h"
#include "playfield/npc_portrait.h"
#include "screens/text_pages.h"

using namespace SpriteFlags;

namespace {

constexpr uint32_t kTalkLayerZ = 1000;
constexpr uint32_t kHighlightZ = 1100;
constexpr uint16_t kHighlightColour = 0x8200;
constexpr int32_t kHighlightLevel = 16;
constexpr uint32_t kFaded = ALPHA_LAYER | ALPHA_AUTO;
constexpr int32_t kCell = 32;
constexpr int32_t kFirstAnswerTop = 65;
constexpr int32_t kHighlightWidth = 204;
constexpr const char kHeroName[] = "Berwin";

constexpr int32_t kKeyPress = 1;
constexpr int32_t kKeyUp = 2, kKeyDown = 3, kKeyAction = 6, kKeySelect = 8;
constexpr int32_t kPenDown = 4;

int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
// Moves one unit and stops on the target, so a glide can't overshoot and swing back and forth.
int32_t Toward(int32_t from, int32_t to) { return from < to ? from + 1 : from > to ? from - 1 : from; }

// Codes whose state does not come back to the dialogue.
bool EndsDialogue(uint16_t code) {
  // RunQueue turns a true result into fullEntry_ = 1, so Leave frees the dialogue instead of
  // hiding it.
  return code == 514 || code == 520 || code == 523 || code == 524 || code == 525 || code == 530;
}

// Travel fades out through the walking state, which alone handles it.
bool IsTravel(uint16_t code) { return code >= 1025 && code <= 1027; }

// Matches by the record's address, not by name. Null means the person isn't among the live ones,
// and BubblePoint then falls back on the hero.
Npc* LivePerson(World* world, const NpcRecord* person) {
  PtrArray<Npc>& people = world->LiveNpcs();
  for (int i = 0; i < people.Count(); ++i) {
    if (people.At(i)->record == person) return people.At(i);
  }
  return nullptr;
}

// Portrait values by index: 0 spare, then the nine parts.
NpcFace FaceFromValues(const int32_t* v) {
  NpcFace f;
  // The index order must stay the same as in TakePortraitValues. The narrowing loses nothing,
  // since the values come from bytes or passed the 255 limit in SetPortraitPart.
  f.extra = uint8_t(v[1]), f.hair = uint8_t(v[2]), f.clothes = uint8_t(v[3]);
  f.nose = uint8_t(v[4]), f.mouth = uint8_t(v[5]), f.eyebrow = uint8_t(v[6]);
  f.eyes = uint8_t(v[7]), f.tatoo = uint8_t(v[8]), f.head = uint8_t(v[9]);
  return f;
}

TalkingStateBase* MakeTypedTalkingState() { return new TalkingState; }

}  // namespace

// Places the bubble above a speaker in the lower half of the view and below one in the upper half.
// With a view of 320 x 320, a bubble of 224 x 130 and a speaker at (100, 200), by is 95 and bx 48,
// which gives layer position (48, 51) and a tail at (62, 133).
BubblePlacement PlaceBubble(int32_t sx, int32_t sy, int32_t vw, int32_t vh, int32_t w, int32_t h) {
  BubblePlacement at;
  at.lower = sy >= vh / 2;
  const int32_t by = at.lower ? Max(43, sy - h + 25) : Max(0, Min(sy + 50, vh - h + 35));
  int32_t bx = (vw - w) / 2;
  // The centred bubble slides only when the speaker is less than 25 pixels inside its edge or
  // beyond it, and stops 10 pixels from the view's side. In the 320-wide example a speaker at x 20
  // gives bx 10.
  if (sx < bx + 25) {
    bx = Max(10, sx - 25);
  } else if (sx > bx + w - 25) {
    bx = Min(vw - w - 10, sx + bx - w + 25);
  }
  // The tail keeps 25 pixels from either end of the bubble even when the speaker stands further
  // out.
  at.tailX = Min(Max(sx - bx, 25), w - 25) + 10;
  at.tailY = at.lower ? 133 : 7;
  at.layerX = bx;
  at.layerY = by - 44;
  return at;
}

// Facing 0 has cosine 65536 and sine 0 in 16.16, so the point is (x - 32, y). The product is taken
// in 64 bits before the shift brings it back to pixels.
void PointAhead(int32_t x, int32_t y, int32_t facing, int32_t* px, int32_t* py) {
  const Fixed16 angle = Fixed16(facing * 9) << 16;
  *px = x - int32_t((int64_t(FixCos(angle)) * kCell) >> 16);
  *py = y - int32_t((int64_t(FixSin(angle)) * kCell) >> 16);
}

TalkingState::~TalkingState() { Free(); }

// ---- entering and leaving ----

void TalkingState::Enter(intptr_t arg) {
  NpcRecord* person = reinterpret_cast<NpcRecord*>(arg);
  if (fullEntry_ == 0) {
    // With a dialogue suspended, null or the same person means carry on where it stopped. Another
    // person ends the old dialogue first, so that its layer and menus are freed before Start makes
    // new ones.
    if (person == nullptr || person == person_) {
      Resume();
      return;
    }
    EndSuspendedDialogue();
  }
  TalkingStateBase::Enter(arg);
  if (person == nullptr || bound.game == nullptr || bound.world == nullptr) {
    SwitchToWalking();
    return;
  }
  bound.game->Tick();
  if (!Start(person)) SwitchToWalking();
}

void TalkingState::Resume() {
  if (layer_ == nullptr) return;
  layer_->visible = 1;
  layer_->Invalidate();
}

// Exactly one main topic opens the dialogue.
bool TalkingState::Start(NpcRecord* person) {
  Reset(person);
  mainMenu_ = BuildTopicMenu(person, bound.world, "[main]");
  // A false result leaves the menu in place for Free to delete.
  if (mainMenu_->Count() != 1) return false;
  topic_ = mainMenu_->At(0)->topics[0];
  // The flag is set as the dialogue opens, not when it ends; a doneFlag of 0 stands for none.
  if (Flag* done = topic_->doneFlag != 0 ? bound.world->GetFlag(topic_->doneFlag) : nullptr) done->nValue = 1;
  reply_ = DupString(topic_->reply != nullptr ? topic_->reply : "");
  int32_t px = 0, py = 0;
  BubblePoint(&px, &py);
  // The layer must exist before the label, faces and page are made, as they are all added to it.
  CreateBackground(px, py);
  SetSpeaker(0);
  heroFace_ = layer_->AddBitmapSprite("talk\\heroface.bmp", 144, 0, 10);
  TakePortraitValues();
  // The order matters: the whole layer gets the flags first, then the bubble and the hero's face
  // lose ALPHA_AUTO, because StepFadeIn and StepClosing set their alpha separately.
  layer_->SetFlagsAll(kFaded);
  layer_->SetAlpha(0);
  bubble_->ClearFlags(ALPHA_AUTO);
  heroFace_->ClearFlags(ALPHA_AUTO);
  heroFace_->SetAlpha(0);
  BuildNpcFace();
  ShowText();
  return true;
}

// Restarts the progress of the dialogue but frees nothing and leaves fullEntry_ alone.
void TalkingState::Reset(NpcRecord* person) {
  person_ = person;
  topic_ = nullptr;
  phase_ = 0;
  closing_ = 0;
  textOffset_ = 0;
  selected_ = 0;
  answerLines_ = 0;
}

// The live person only places the bubble: it may be gone by the next tick.
void TalkingState::BubblePoint(int32_t* px, int32_t* py) const {
  if (const Npc* live = LivePerson(bound.world, person_)) {
    *px = live->PosX, *py = live->PosY;
  } else if (const Hero* hero = bound.hero) {
    PointAhead(hero->PosX, hero->PosY, hero->DrawDir, px, py);
  }
}

void TalkingState::Leave(const char* nextName) {
  if (fullEntry_ != 0) {
    Free();
    return;
  }
  // A screen shown while the dialogue waits (a story text, a notice) lies
  // below the talk layer: the bubble would cover it. Walks keep the rule of
  // their own action; Resume shows the layer again.
  const bool walk = nextName != nullptr && strcmp(nextName, "Walking") == 0;
  // Invalidate is called while the layer is still visible, here as in RunQueue; Resume likewise
  // shows the layer before invalidating it.
  if (layer_ != nullptr && !walk) {
    layer_->Invalidate();
    layer_->visible = 0;
  }
}

void TalkingState::EndSuspendedDialogue() {
  if (fullEntry_ != 0) return;
  // Raised before freeing, so that no later Enter tries to resume a dialogue that is gone.
  fullEntry_ = 1;
  Free();
}

// Frees what exists; safe at any step of Enter.
void TalkingState::Free() {
  MemFree(reply_);
  reply_ = nullptr;
  delete portraitGroup_;  // its sprites go with the layer
  portraitGroup_ = nullptr;
  delete mainMenu_;
  mainMenu_ = nullptr;
  delete answerMenu_;
  answerMenu_ = nullptr;
  // The highlight is a drawable of its own in the view, not a sprite of the layer, so it needs its
  // own release.
  if (highlight_ != nullptr && highlight_->view != nullptr) highlight_->view->DeleteDrawable(highlight_);
  else delete highlight_;
  highlight_ = nullptr;
  if (layer_ != nullptr && layer_->view != nullptr) layer_->view->DeleteDrawable(layer_);
  else delete layer_;
  layer_ = nullptr;
  page_ = bubble_ = portraitSprite_ = heroFace_ = label_ = nullptr;
  memset(answers_, 0, sizeof answers_);
  answerLines_ = 0;
  person_ = nullptr;
  topic_ = nullptr;
}

void TalkingState::SwitchToWalking() {
  if (Application* owner = Owner()) owner->SwitchState("Walking", 0);
}

// ---- the bubble ----

void TalkingState::CreateBackground(int32_t px, int32_t py) {
  View* view = bound.game->GetView();
  layer_ = new Layer;
  view->AddDrawable(layer_, kTalkLayerZ);
  // A skipping game builds the bubble hidden; Tick shows it once skipping stops.
  if (bound.game->Skipping()) layer_->visible = 0;
  highlight_ = new ScreenTint;
  view->AddDrawableAt(highlight_, 0, 0, 0, 0, kHighlightZ);
  highlight_->SetSize(0, 0);
  highlight_->SetColor(kHighlightColour);
  highlight_->SetLevel(kHighlightLevel);
  bubble_ = layer_->AddSpriteFromFile("talk/talkbg.spr", 0, 24, 0, 0, 0, 0);
  // The tail and the outline are drawn into this sprite's bitmap, so it needs a copy of its own.
  bubble_->MakeUnique();
  // Map coordinates become view coordinates by taking off the camera's position.
  const BubblePlacement at = PlaceBubble(px - bound.game->CameraX(), py - bound.game->CameraY(), view->W(),
                                         view->H(), bubble_->w, bubble_->h);
  // The tail goes in before MakeOutline2, so that the outline is made from bubble and tail
  // together.
  PaintTail(at);
  layer_->SetPos(at.layerX, at.layerY);
  bubble_->SetFlags(ALPHA_LAYER | TRANS_COLOR);
  if (Bitmap* bitmap = bubble_->GetBitmap()) bitmap->MakeOutline2(0);
}

void TalkingState::PaintTail(const BubblePlacement& at) {
  const char* name = at.lower ? "talk/talkbg2.spr" : "talk/talkbg2b.spr";
  Sprite* tail = layer_->AddSpriteFromFile(name, at.tailX, at.tailY, 1, 0, 0, 0);
  layer_->DrawSpriteInto(bubble_, tail);
  // The tail sprite is only a brush: once drawn into the bubble it is no longer needed.
  layer_->DeleteSprite(tail);
}

// Leaves 10 pixels on either side, matching the x of 10 at which ShowText puts the page.
int32_t TalkingState::TextWidth() const { return (bubble_ != nullptr ? bubble_->w : 0) - 20; }

void TalkingState::DeleteSprite(Sprite** sprite) {
  if (*sprite != nullptr && layer_ != nullptr) layer_->DeleteSprite(*sprite);
  *sprite = nullptr;
}

// ---- the speaker, the pages, the portrait ----

void TalkingState::SetSpeaker(int who) {
  DeleteSprite(&label_);
  layer_->Invalidate();
  Font* font = bound.world->GetFont(World::kGenFont);
  const char* name = who == 0 ? (person_->name != nullptr ? person_->name : "") : kHeroName;
  if (font != nullptr) {
    label_ = font->CreateTextSprite(name, 200, 0, 0, kOutlineNone, kTextAlignLeft, -1, 0);
    layer_->AddSprite(label_, who == 0 ? 70 : 110, 50, 0, 0, kFaded, 0);
  }
  // The speaker's number is also the phase, so this call decides how input is read and which face
  // StepFadeIn brightens.
  phase_ = who;
}

void TalkingState::ShowText() {
  DeleteSprite(&page_);
  const TextPage page = RenderPage(bound.world->GetFont(World::kGenFont), reply_, textOffset_, kPageLines,
                                   TextWidth());
  // The offset moves on even when no sprite comes back, so an empty reply still lets the next
  // press go further.
  textOffset_ = page.nextOffset;
  page_ = page.sprite;
  if (page_ == nullptr) return;
  page_->SetFlags(kFaded);
  page_->SetAlpha(0);
  layer_->AddSprite(page_, 10, 69, 0, 0, 0, 0);
}

void TalkingState::TakePortraitValues() {
  const NpcFace f = FaceOf(*person_);
  const uint8_t parts[kPortraitValues] = {0, f.extra, f.hair, f.clothes, f.nose, f.mouth, f.eyebrow, f.eyes, f.tatoo, f.head};
  for (int i = 0; i < kPortraitValues; ++i) portrait_[i] = parts[i];
}

void TalkingState::BuildNpcFace() {
  if (portraitGroup_ != nullptr) layer_->DeleteSpriteList(portraitGroup_);
  portraitGroup_ = nullptr;
  portraitSprite_ = nullptr;
  // The empty list lets the fade steps call the group without a null test while no portrait is
  // drawn.
  if (bound.game->Skipping()) {
    portraitGroup_ = new SpriteRefList;
    return;
  }
  portraitGroup_ = ComposeNpcPortrait(bound.world, layer_, 7, 0, FaceFromValues(portrait_));
  portraitGroup_->ClearFlagsAll(ALPHA_AUTO);
  portraitGroup_->SetFlagsAll(ALPHA_LAYER);
  // A portrait rebuilt in mid-dialogue also starts at 0 and is faded in again by StepFadeIn.
  portraitGroup_->SetAlphaAll(0);
  if (const SpriteRef* first = portraitGroup_->At(0)) portraitSprite_ = first->sprite;
}

void TalkingState::SetPortraitPart(uint32_t part, uint32_t value) {
  // Parts are bytes in NpcFace, so a larger value is refused rather than cut. Being unsigned, a
  // negative part number turns large and fails the first test.
  if (part >= kPortraitValues || value > 255) return;
  portrait_[part] = int32_t(value);
  if (layer_ != nullptr) BuildNpcFace();
}

// ---- replies and answers ----

void TalkingState::EndOfPage() {
  if (textOffset_ != -1) {
    ShowText();
  } else if (topic_->actions.Count() > 0) {
    // The actions are only queued here; Tick runs them one at a time. Until the queue is empty
    // phase 2 keeps keys and pen from doing anything.
    for (int i = 0; i < topic_->actions.Count(); ++i) bound.game->QueueAction(topic_->actions.At(i));
    phase_ = 2;
  } else {
    ShowAnswers();
  }
}

void TalkingState::ShowAnswers() {
  // topic_ may have come from the menu deleted here and is read on the next line, so topics have
  // to outlive their menus.
  delete answerMenu_;
  answerMenu_ = BuildTopicMenu(person_, bound.world, topic_->followUp);
  if (answerMenu_->Count() == 0) {
    closing_ = 1;
    return;
  }
  SetSpeaker(1);
  LayoutAnswers();
}

void TalkingState::LayoutAnswers() {
  DeleteSprite(&page_);
  // Entries beyond kTopicSlots are not shown, which keeps the loop inside the answer arrays.
  answerLines_ = Min(answerMenu_->Count(), kTopicSlots);
  int32_t top = kFirstAnswerTop;
  // Each call returns the top of the next answer: a first answer 12 high at 65 puts the second at
  // 65 + 12 + 5 = 82.
  for (int i = 0; i < answerLines_; ++i) top = LayOutAnswer(i, top);
  selected_ = 0;
  // answerTops_ counts from the layer's top, while the highlight lies in the view, hence the added
  // layer position.
  highlight_->SetPos(layer_->x + 10, layer_->y + answerTops_[0]);
  highlight_->SetSize(kHighlightWidth, answerHeights_[0] + 4);
}

// An empty answer has no sprite but keeps one line's height.
int32_t TalkingState::LayOutAnswer(int i, int32_t top) {
  Font* font = bound.world->GetFont(World::kGenFont);
  const char* answer = answerMenu_->At(i)->topics[0]->answer;
  answers_[i] = nullptr;
  int32_t height = font != nullptr ? font->GlyphHeight() : 0;
  if (answer != nullptr && answer[0] != 0 && font != nullptr) {
    // Wrapping changes the text in place, so it works on a copy and the topic's own answer stays
    // whole.
    char* copy = DupString(answer);
    WrapInPlace(font, copy, TextWidth());
    answers_[i] = font->CreateTextSprite(copy, TextWidth(), 0, 0, kOutlineNone, kTextAlignLeft, -1, 0);
    MemFree(copy);
    answers_[i]->SetFlags(kFaded);
    answers_[i]->SetAlpha(0);
    layer_->AddSprite(answers_[i], 12, top + 1, 0, 0, 0, 0);
    height = answers_[i]->h;
  }
  answerTops_[i] = top;
  answerHeights_[i] = height;
  return top + height + 5;
}

void TalkingState::ClearAnswers() {
  // Goes through all slots, not just answerLines_; DeleteSprite skips the null ones.
  for (int i = 0; i < kTopicSlots; ++i) DeleteSprite(&answers_[i]);
  answerLines_ = 0;
  highlight_->SetSize(0, 0);
}

// The answer's done flag stays as it is.
void TalkingState::Choose(int line) {
  // The topic is fetched first, while the menu and the line still belong together. From here the
  // dialogue loops back to a reply at offset 0.
  NpcTopic* chosen = answerMenu_->At(line)->topics[0];
  ClearAnswers();
  topic_ = chosen;
  textOffset_ = 0;
  MemFree(reply_);
  reply_ = DupString(topic_->reply != nullptr ? topic_->reply : "");
  SetSpeaker(0);
  ShowText();
}

bool TalkingState::HighlightArrived() const {
  return highlight_ != nullptr && layer_ != nullptr && highlight_->y == layer_->y + answerTops_[selected_];
}

void TalkingState::MoveSelection(int step) {
  const int next = selected_ + step;
  // A key moves the selection only after the highlight has reached the current answer, and stops
  // at the first and last line without wrapping.
  if (HighlightArrived() && next >= 0 && next < answerLines_) selected_ = next;
}

// ---- ticks ----

void TalkingState::Tick() {
  if (layer_ == nullptr) return;
  if (!bound.game->Skipping() && layer_->visible == 0) Resume();
  if (phase_ == 2 && closing_ == 0) {
    // One action runs per tick, and the return keeps fades and input out of the way meanwhile.
    if (bound.game->PeekAction() != nullptr) {
      RunQueue();
      return;
    }
    // With the queue empty the dialogue is no longer suspended, so leaving from now on frees it.
    fullEntry_ = 1;
    ShowAnswers();
  }
  if (closing_ != 0) {
    StepClosing();
    return;
  }
  StepFadeIn();
  if (phase_ == 1) GlideHighlight();
  if (bound.game->Skipping() && phase_ != 2) OnKey(kKeyPress, kKeySelect, 13);
}

// One queued action; the dialogue waits in memory for a state that comes back.
void TalkingState::RunQueue() {
  const Action* next = bound.game->PeekAction();
  // The action is only peeked at, so a travel action is still in the queue when "Walking" takes
  // over.
  if (IsTravel(next->code)) {
    fullEntry_ = 1;
    SwitchToWalking();
    return;
  }
  // Must be set before ExecuteAction, which may switch states and so reach Leave, where the flag
  // is read.
  fullEntry_ = EndsDialogue(next->code) ? 1 : 0;
  if (next->code == 517) {
    layer_->Invalidate();
    layer_->visible = 0;
  }
  bound.game->ExecuteAction(bound.game->PopAction());
}

void TalkingState::StepClosing() {
  if (layer_->AddAlpha(-1) == 0) {
    SwitchToWalking();
    return;
  }
  // The bubble stays at four fifths of the layer's alpha, so that it lets the view show through:
  // 20 gives 16.
  bubble_->SetAlpha(int32_t(layer_->Alpha()) * 4 / 5);
  portraitGroup_->AddAlphaAll(-1);
  heroFace_->AddAlpha(-1);
}

void TalkingState::StepFadeIn() {
  if (layer_->AddAlpha(1) != 0) bubble_->SetAlpha(int32_t(layer_->Alpha()) * 4 / 5);
  // The two faces fade against each other: the person's brightens in phase 0 while the hero's
  // dims, and the reverse holds in phase 1.
  const int32_t personStep = phase_ == 0 ? 1 : -1;
  portraitGroup_->AddAlphaAll(personStep);
  heroFace_->AddAlpha(-personStep);
}

void TalkingState::GlideHighlight() {
  const int32_t ty = layer_->y + answerTops_[selected_];
  const int32_t th = answerHeights_[selected_] + 4;
  // Two single steps a tick land exactly even on odd distances, which HighlightArrived needs as it
  // tests for equality. From 65 to 82 takes nine ticks.
  for (int i = 0; i < 2; ++i) {
    highlight_->SetPos(highlight_->x, Toward(highlight_->y, ty));
    highlight_->SetSize(highlight_->w, Toward(highlight_->h, th));
  }
}

// ---- input ----

void TalkingState::OnKey(int32_t pressed, int32_t keyIndex, int32_t) {
  if (pressed != kKeyPress || layer_ == nullptr || closing_ != 0) return;
  const bool confirm = keyIndex == kKeyAction || keyIndex == kKeySelect;
  if (phase_ == 0 && confirm) {
    EndOfPage();
  } else if (phase_ == 1) {
    if (confirm) Choose(selected_);
    else if (keyIndex == kKeyUp) MoveSelection(-1);
    else if (keyIndex == kKeyDown) MoveSelection(1);
  }
}

void TalkingState::OnPen(int32_t kind, int32_t x, int32_t y) {
  if (kind != kPenDown || layer_ == nullptr || closing_ != 0) return;
  if (phase_ == 0) EndOfPage();
  else if (phase_ == 1) PenOnAnswers(x, y);
}

void TalkingState::PenOnAnswers(int32_t x, int32_t y) {
  const ScreenTint* h = highlight_;
  // A tap on the highlight confirms it, and with a single answer a tap anywhere does. Other taps
  // only select, so choosing another answer takes a second tap.
  if (answerLines_ == 1 || (x >= h->x && x < h->x + h->w && y >= h->y && y < h->y + h->h)) {
    Choose(selected_);
    return;
  }
  for (int i = 0; i < answerLines_; ++i) {
    const int32_t top = layer_->y + answerTops_[i] + 1;
    // Unlike the keys, a tap may select while the highlight still glides. With the layer at y 0,
    // an answer at 65 that is 12 high takes y 67 to 77; a tap in a gap keeps the selection.
    if (y > top && y < top + answerHeights_[i]) selected_ = i;
  }
}

void RegisterTalkingState() {
  SetTalkingStateFactory(MakeTypedTalkingState);
}
