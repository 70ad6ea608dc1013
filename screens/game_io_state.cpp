// The save and load screens' life: Enter, the phases of Tick, saving and
// loading, and Leave. Input and the command table are in game_io_input.cpp.
//
// A save is built aside first and committed only once World::SaveGame has
// put the whole file in the pool; the index follows in the same tick, after
// the file was closed, so the launcher stores the two files one after the
// other and a kill between them leaves the index one save behind a whole
// file. A load goes through the staged World::LoadGame: on failure the world
// is as it was and the screen says so.
#include "screens/game_io_state.h"

#include <cstdio>

#include "engine/ini_file.h"
#include "game/game.h"
#include "game/game_states.h"
#include "game/pool_files.h"
#include "game/save_index.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/screen_tint.h"
#include "gfx/view.h"
#include "playfield/hero.h"
#include "playfield/map_level.h"
#include "ui/form_file.h"
#include "ui/ui_form.h"

namespace {

constexpr int kGameIOStateIndex = 10;  // "GameIO" in kGameStateNames
constexpr const char* kLoadForm = "menus/io/load.def";
constexpr const char* kSaveForm = "menus/io/save.def";
constexpr const char* kConfirmForm = "menus/io/confirm_reset.def";
constexpr const char* kMessageForm = "menus/io/message.def";
constexpr const char* kOverwriteQuestion = "Data will be overwritten.\nAre you sure?";
constexpr int32_t kSaveArg = 1;
constexpr int32_t kDialogY = 80;
constexpr int32_t kConfirmY = 100, kConfirmYTall = 180;
constexpr int32_t kTallView = 480;

struct MessageRule {
  const char* text;
  int32_t after;  // the phase the message ends in
};
// By GameIOMessage.
constexpr MessageRule kMessages[] = {
    {"Loading..", kIoClosing},
    {"Game Saved.", kIoClosing},
    {"Saving failed.\nNothing was changed.", kIoSaveChoice},
    {"Loading failed.", kIoLoadChoice},
};

void DeleteForm(UiForm** form) {
  if (*form == nullptr) return;
  (*form)->Release();
  delete *form;
  *form = nullptr;
}

GameState* MakeGameIOState() { return new GameIOState; }

}  // namespace

struct GameIOState::PhaseStep {
  int32_t phase;
  void (GameIOState::*tick)();
};

const GameIOState::PhaseStep GameIOState::kPhaseSteps[] = {
    {kIoOpening, &GameIOState::TickOpening},
    {kIoClosing, &GameIOState::TickClosing},
    {kIoLoading, &GameIOState::TickLoading},
    {kIoMessage, &GameIOState::TickMessage},
};

void RegisterGameIOState() { SetStateFactory(kGameIOStateIndex, MakeGameIOState); }

// ---- enter, leave ---------------------------------------------------------------

GameIOState::~GameIOState() {
  DeleteForm(&dialogForm_);
  DeleteForm(&slotForm_);
  FreeIndexes();
}

void GameIOState::Enter(intptr_t arg) {
  PurgeGfxCaches();
  ScreenState::Enter(arg);
  CreateLayers();
  tint_->SetLevel(kDarkTint);
  tintStep_ = 0;
  phase_ = kIoOpening;
  mode_ = arg == kSaveArg ? kIoSaveChoice : kIoLoadChoice;
  LoadIndexes();
  bound.game->SetPlayTimeRunning(0);
}

void GameIOState::CreateLayers() {
  View* view = bound.game->GetView();
  tint_ = new ScreenTint;
  view->AddDrawable(tint_, kTintZ);
  tint_->SetColor(0);
  slotLayer_ = new Layer;
  view->AddDrawable(slotLayer_, kSlotFormZ);
  dialogLayer_ = new Layer;
  dialogLayer_->flags &= ~kDrawableFollowsViewSize;
  view->AddDrawableAt(dialogLayer_, view->W() / 2 - 101, kDialogY, kDialogW, kDialogH, kDialogZ);
  dialogLayer_->SetSize(kDialogW, kDialogH);
}

void GameIOState::LoadIndexes() {
  FreeIndexes();
  slotIndex_ = new IniFile;
  autoIndex_ = new IniFile;
  LoadPlayerIni(slotIndex_, kSlotIndexFile);
  LoadPlayerIni(autoIndex_, kAutosaveIndexFile);
  for (int slot = 0; slot < kAutosaveSlotIndex; ++slot) ReadSaveSlot(&slots_[slot], slot, *slotIndex_, slot);
  ReadSaveSlot(&slots_[kAutosaveSlotIndex], kAutosaveSlotIndex, *autoIndex_, 0);
}

void GameIOState::FreeIndexes() {
  IniFile* indexes[] = {slotIndex_, autoIndex_};
  for (IniFile* index : indexes) {
    if (index == nullptr) continue;
    index->Clear();
    delete index;
  }
  slotIndex_ = autoIndex_ = nullptr;
}

void GameIOState::Leave(const char*) {
  if (tint_ == nullptr) return;  // never entered, or left already
  FreeIndexes();
  DeleteForm(&slotForm_);
  DeleteForm(&dialogForm_);
  DeleteLayers();
  bound.game->ClearMapBlocks();
  bound.game->GroundLayer()->Invalidate();
  bound.game->ObjectLayer()->Invalidate();
}

void GameIOState::DeleteLayers() {
  DeleteAndForget(&tint_);
  DeleteAndForget(&slotLayer_);
  DeleteAndForget(&dialogLayer_);
}

void GameIOState::DeleteDialog() {
  DeleteForm(&dialogForm_);
  dialogLayer_->Clear();
}

void GameIOState::DeleteSlotForm() {
  DeleteForm(&slotForm_);
  DeleteAndForget(&slotLayer_);
}

void GameIOState::DrawSlotForm() {
  if (slotForm_ != nullptr) slotForm_->Draw();
}

// ---- tick -----------------------------------------------------------------------

void GameIOState::Tick() {
  for (const PhaseStep& step : kPhaseSteps) {
    if (step.phase == phase_) return (this->*step.tick)();
  }
}

void GameIOState::TickOpening() {
  tint_->SetLevel(kDarkTint);
  tintStep_ = 1;
  OpenSlotForm();
  phase_ = mode_;
}

void GameIOState::OpenSlotForm() {
  const View* view = bound.game->GetView();
  char path[64];
  const char* plain = mode_ == kIoSaveChoice ? kSaveForm : kLoadForm;
  slotForm_ = new UiForm(slotLayer_, FormFileForView(plain, view->W(), view->H(), path));
  if (mode_ == kIoSaveChoice) SetControlText(slotForm_, "SUMMARY", HeroRegionName(*bound.world));
  RefreshSlots();  // draws the form
}

void GameIOState::TickClosing() {
  if (slotForm_ != nullptr) DeleteSlotForm();
  if (tintStep_ != 0) {
    --tintStep_;
    return;
  }
  const int32_t level = int32_t(tint_->Level());
  if (level > 0) {
    tint_->SetLevel(level - kTintStep);
    tintStep_ = 1;
    return;
  }
  bound.world->Saves().gameStarted = 1;
  bound.game->SwitchState("Walking", 0);
}

void GameIOState::TickLoading() {
  if (loadDelay_ > 0) {
    --loadDelay_;
    return;
  }
  LoadChosenGame();
}

// The world is as it was when the load fails; the music lock too.
void GameIOState::LoadChosenGame() {
  if (!bound.world->LoadGame(slots_[loadSlot_].fileName)) {
    ShowMessage(kIoMessageLoadFailed);
    return;
  }
  Game* game = bound.game;
  game->Music().SetLocked(false);
  game->SetRegionName(HeroRegionName(*bound.world));
  Hero* hero = bound.hero;
  game->GoToLevel(hero->level != nullptr ? hero->level->Uid() : 0, hero->PosX, hero->PosY, hero->DrawDir);
  hero->DetachSprite();
  hero->AttachSprite(game->ObjectLayer(), hero->level);
  // A loaded game is the game in progress: shutdown keeps it, the menu saves it.
  SaveBookkeeping& saves = bound.world->Saves();
  saves.continuePossible = 1;
  saves.gameStarted = 1;
  phase_ = kIoMessage;
}

void GameIOState::TickMessage() {
  if (messageTicks_ == 0) {
    EndMessage();
    return;
  }
  --messageTicks_;
}

// A failure goes back to the slot choice, the message gone.
void GameIOState::EndMessage() {
  phase_ = afterMessage_;
  if (phase_ == kIoClosing) return;
  DeleteDialog();
  DrawSlotForm();
  slotLayer_->Invalidate();
}

// ---- slots ----------------------------------------------------------------------

void GameIOState::RefreshSlots() {
  if (slotForm_ == nullptr) return;
  for (int slot = 0; slot < kSaveSlots; ++slot) {
    char name[8], label[3 * kSlotTextBytes];
    snprintf(name, sizeof name, "SLOT%d", slot + 1);
    SetControlText(slotForm_, name, SlotLabel(slots_[slot], label, sizeof label));
  }
  slotForm_->Draw();
}

bool GameIOState::IsSlotEmpty(int slot) const { return slots_[slot].playTime == 0; }

void GameIOState::FillSlot(int slot, SaveSlot* out) const {
  char summary[32];
  snprintf(summary, sizeof summary, "Level %d", int(bound.hero->nLev));
  // Play time 0 would list the slot as empty.
  const uint32_t playTime = bound.world->PlayTime() != 0 ? bound.world->PlayTime() : 1;
  FillSaveSlot(out, slot, playTime, HeroRegionName(*bound.world), summary);
}

int GameIOState::WriteIndex() {
  char text[kSlotIndexBytes];
  const size_t n = FormatSlotIndex(slots_, text, sizeof text);
  return SavePoolText(kSlotIndexFile, text, uint32_t(n));
}

void GameIOState::ChooseSlot(int slot) {
  if (slot < 0 || slot >= kSaveSlots) return;
  if (mode_ == kIoLoadChoice) {
    LoadFromSlot(slot);
    return;
  }
  if (slot == kAutosaveSlotIndex) return;  // listed from autoio.ini: no save goes there
  if (IsSlotEmpty(slot)) {
    SaveToSlot(slot);
    return;
  }
  overwriteSlot_ = slot;
  Confirm();
}

void GameIOState::Confirm() {
  const View* view = bound.game->GetView();
  dialogLayer_->SetPos(view->W() / 2 - 102, view->H() == kTallView ? kConfirmYTall : kConfirmY);
  DeleteForm(&dialogForm_);
  dialogForm_ = new UiForm(dialogLayer_, kConfirmForm);
  SetControlText(dialogForm_, "question", kOverwriteQuestion);
  dialogForm_->Draw();
  phase_ = kIoConfirm;
}

// The record and io.ini change only after the whole file is in the pool.
void GameIOState::SaveToSlot(int slot) {
  SaveSlot made;
  FillSlot(slot, &made);
  if (!bound.world->SaveGame(made.fileName)) {
    ShowMessage(kIoMessageSaveFailed);
    return;
  }
  const SaveSlot before = slots_[slot];
  slots_[slot] = made;
  if (!WriteIndex()) {
    slots_[slot] = before;
    ShowMessage(kIoMessageSaveFailed);
    return;
  }
  bound.world->Saves().savesExist = 1;
  RefreshSlots();
  ShowMessage(kIoMessageSaved);
}

void GameIOState::LoadFromSlot(int slot) {
  if (IsSlotEmpty(slot)) return;
  ShowMessage(kIoMessageLoading);
  loadSlot_ = slot;
  loadDelay_ = kLoadDelayTicks;
  phase_ = kIoLoading;
}

void GameIOState::ShowMessage(int32_t message) {
  if (message < kIoMessageLoading || message > kIoMessageLoadFailed) return;
  const MessageRule& rule = kMessages[message];
  DeleteForm(&dialogForm_);
  dialogForm_ = new UiForm(dialogLayer_, kMessageForm);
  SetControlText(dialogForm_, "message", rule.text);
  dialogForm_->Draw();
  messageTicks_ = kMessageTicks;
  afterMessage_ = rule.after;
  phase_ = kIoMessage;
}
