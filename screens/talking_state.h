// TalkingState ("Talking"): a dialogue with one person. A speech bubble
// points at the person on the map (or one cell ahead of the hero when the
// person is not on the level), with the person's composed portrait and the
// hero's face; the reply is paged seven lines at a time, then the topic's
// actions run one per tick through the game's queue, then the hero's
// answers are offered under a gliding highlight. Topics come from
// BuildTopicMenu (screens/topic_menu.h).
//
// Lifetime: the Game owns the state. A dialogue lives from a full Enter to
// the Leave that ends it; an action that leaves for a state which comes
// back (a notice, a story text, a walk) suspends it instead, and the next
// Enter with no person (0) or the same person resumes it. Another person
// ends the old dialogue first. Everything the state makes lives in the
// game's view: the talk layer (depth 1000) and the highlight (1100).
// Coordinates of the layer's contents are layer pixels; pen points and the
// highlight are view pixels.
#pragma once

#include <cstdint>

#include "game/screen_state.h"
#include "screens/topic_menu.h"

class Layer;
class NpcRecord;
class NpcTopic;
class ScreenTint;
class Sprite;
class SpriteRefList;

// Where the bubble goes: the talk layer at (layerX, layerY), the tail at
// (tailX, tailY) in the bubble's own pixels, pointing down (lower) or up.
struct BubblePlacement {
  int32_t layerX, layerY;
  int32_t tailX, tailY;
  bool lower;
};

// The person at (sx, sy) on a view of vw x vh, the bubble w x h.
BubblePlacement PlaceBubble(int32_t sx, int32_t sy, int32_t vw, int32_t vh, int32_t w, int32_t h);

// Map pixels one cell ahead of (x, y) along facing x 9 degrees (0 left, 10 up).
void PointAhead(int32_t x, int32_t y, int32_t facing, int32_t* px, int32_t* py);

class TalkingState : public TalkingStateBase {
 public:
  static constexpr int kPageLines = 7;
  static constexpr int kPortraitValues = 10;

  TalkingState() = default;
  ~TalkingState() override;

  void Enter(intptr_t person) override;  // an NpcRecord, or 0 to resume
  void Leave(const char* nextName) override;
  void Tick() override;
  void OnPen(int32_t kind, int32_t x, int32_t y) override;
  void OnKey(int32_t pressed, int32_t keyIndex, int32_t rawCode) override;

  // Index 1..9 (0 is spare) to 0..255; anything else does nothing.
  void SetPortraitPart(uint32_t part, uint32_t value) override;
  int DialogueSuspended() const override { return fullEntry_ == 0 ? 1 : 0; }
  void EndSuspendedDialogue() override;

  // ---- what tests look at ----
  int32_t Phase() const { return phase_; }
  bool Closing() const { return closing_ != 0; }
  int32_t TextOffset() const { return textOffset_; }
  int32_t Selection() const { return selected_; }
  const NpcRecord* Person() const { return person_; }
  const NpcTopic* CurrentTopic() const { return topic_; }
  const TopicList* MainMenu() const { return mainMenu_; }
  const TopicList* AnswerMenu() const { return answerMenu_; }
  int AnswerLines() const { return answerLines_; }
  int32_t AnswerTop(int i) const { return answerTops_[i]; }
  Layer* TalkLayer() const { return layer_; }
  ScreenTint* Highlight() const { return highlight_; }
  Sprite* Bubble() const { return bubble_; }
  Sprite* Page() const { return page_; }
  Sprite* HeroFace() const { return heroFace_; }
  Sprite* Label() const { return label_; }
  const SpriteRefList* PortraitGroup() const { return portraitGroup_; }
  int32_t PortraitValue(int i) const { return portrait_[i]; }
  bool HighlightArrived() const;

 private:
  void Resume();
  bool Start(NpcRecord* person);
  void Reset(NpcRecord* person);
  void Free();
  void SwitchToWalking();
  void CreateBackground(int32_t px, int32_t py);
  void PaintTail(const BubblePlacement& at);
  void BubblePoint(int32_t* px, int32_t* py) const;
  void SetSpeaker(int who);
  void ShowText();
  void BuildNpcFace();
  void TakePortraitValues();
  void EndOfPage();
  void ShowAnswers();
  void LayoutAnswers();
  int32_t LayOutAnswer(int i, int32_t top);
  void ClearAnswers();
  void Choose(int line);
  void DeleteSprite(Sprite** sprite);
  int32_t TextWidth() const;

  void RunQueue();
  void StepClosing();
  void StepFadeIn();
  void GlideHighlight();
  void PenOnAnswers(int32_t x, int32_t y);
  void MoveSelection(int step);

  Sprite* page_ = nullptr;
  Sprite* answers_[kTopicSlots] = {};
  int32_t answerTops_[kTopicSlots] = {};
  int32_t answerHeights_[kTopicSlots] = {};
  int answerLines_ = 0;
  int32_t phase_ = 0;
  int32_t closing_ = 0;
  int32_t textOffset_ = 0;
  Sprite* bubble_ = nullptr;
  Sprite* portraitSprite_ = nullptr;
  char* reply_ = nullptr;
  Layer* layer_ = nullptr;
  ScreenTint* highlight_ = nullptr;
  SpriteRefList* portraitGroup_ = nullptr;
  Sprite* heroFace_ = nullptr;
  Sprite* label_ = nullptr;
  int32_t portrait_[kPortraitValues] = {};
  TopicList* mainMenu_ = nullptr;
  NpcRecord* person_ = nullptr;
  NpcTopic* topic_ = nullptr;
  int32_t selected_ = 0;
  int32_t fullEntry_ = 1;
  TopicList* answerMenu_ = nullptr;
};

// Sets the factory of "Talking" (before the Game is made).
void RegisterTalkingState();
