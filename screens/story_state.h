// StoryState ("Story"): a text of the story on a background of its kind (a
// book page, a thought, a sign, a computer screen, a narration), page by
// page, each page fading in on the frame timer; after the last page the
// text fades out and the game goes back to "Talking" when a dialogue waits
// for it (a topic's action showed the text), else to "Walking".
//
// Enter takes the text (the caller keeps it: the state copies it). Its
// first two characters pick the kind ("#B", "#T", "#S", "#C", "#M") and
// are not shown; any other text is a narration shown whole. The state owns
// its font, its copy and its layer (depth 500 in the game's view) from
// Enter to Leave. A missing font or background is fatal.
#pragma once

#include <cstdint>

#include "game/screen_state.h"

class Font;
class Layer;
class Sprite;

struct StoryKind {
  char prefix;  // the letter after '#'; 0 for the narration
  int32_t kind;
  const char* font;
  const char* background;
  int32_t lines;
  int32_t top, bottom, left, right;
  int32_t centred;
};

// The kind of a text by its prefix (the narration for any other text).
const StoryKind& StoryKindOf(const char* text);
// The text shown for that kind: past the prefix, or whole.
const char* StoryTextOf(const char* text, const StoryKind& kind);

class StoryState : public ScreenState {
 public:
  StoryState() = default;
  ~StoryState() override;

  void Enter(intptr_t text) override;  // a const char*; null reads as ""
  void Leave(const char* nextName) override;
  void FrameTick() override;
  void OnPen(int32_t kind, int32_t x, int32_t y) override;
  void OnKey(int32_t pressed, int32_t keyIndex, int32_t rawCode) override;

  // ---- what tests look at ----
  int32_t Kind() const { return kind_; }
  int32_t TextOffset() const { return textOffset_; }
  bool Closing() const { return closing_ != 0; }
  const char* Text() const { return text_; }
  Layer* StoryLayer() const { return layer_; }
  Sprite* Background() const { return background_; }
  Sprite* Page() const { return page_; }
  int32_t LinesPerPage() const { return lines_; }

 private:
  void CreateBackground(const StoryKind& kind);
  void NextPage();
  void PlacePage();
  void Advance();
  void Free();

  Sprite* background_ = nullptr;
  Sprite* page_ = nullptr;
  Font* font_ = nullptr;
  int32_t closing_ = 0;
  int32_t textOffset_ = 0;
  int32_t kind_ = 0;
  int32_t lines_ = 0;
  int32_t top_ = 0, bottom_ = 0, left_ = 0, right_ = 0;
  int32_t centred_ = 0;
  char* text_ = nullptr;
  Layer* layer_ = nullptr;
};

// Sets the factory of "Story" (before the Game is made).
void RegisterStoryState();
