// GameIOState ("GameIO"): the save and load screens over the darkened map.
// The main menu enters it with 0 (load) or 1 (save), the walking HUD's
// "*SAVE" with 1. Four slots: three manual ones listed in "savegame\io.ini"
// and the autosave (slot 3) listed in "savegame\autoio.ini". A used slot
// loads in load mode; in save mode a slot 0..2 is saved (asking first when
// used); then a message shows and the tint fades out to "Walking". A save
// is made whole or not at all, and the message says which; a load that
// fails changes nothing, says so and returns to the slot choice. "*CANCEL"
// or key 11 go back to "Menu" 1.
//
// While entered it owns the slot form and its layer (depth 1101, the whole
// view, from the first tick to the closing phase), the dialog form (the
// question or the message) and its layer (depth 11002, 203 x 106), the
// darkening tint (depth 502) and both index files; Leave deletes them all.
// Times are logic ticks; tint levels are 0..32.
#pragma once

#include <cstdint>

#include "game/screen_state.h"
#include "screens/save_slot.h"

class IniFile;
class Layer;
class ScreenTint;
class UiForm;

enum GameIOPhase : int32_t {
  kIoOpening = 20,     // the forms are not built yet; input is ignored
  kIoLoadChoice = 0,   // load: choose a slot
  kIoSaveChoice = 10,  // save: choose a slot
  kIoConfirm = 1,      // the overwrite question is open
  kIoLoading = 18,     // waiting, then loading the game
  kIoMessage = 15,     // a message shows
  kIoClosing = 25,     // the tint fades out
};

// What a message says and where the screen goes after it.
enum GameIOMessage : int32_t {
  kIoMessageLoading = 0,
  kIoMessageSaved = 1,
  kIoMessageSaveFailed = 2,
  kIoMessageLoadFailed = 3,
};

class GameIOState : public ScreenState {
 public:
  static constexpr uint32_t kTintZ = 502;
  static constexpr uint32_t kSlotFormZ = 1101;
  static constexpr uint32_t kDialogZ = 11002;
  static constexpr int32_t kDialogW = 203, kDialogH = 106;
  static constexpr int32_t kDarkTint = 22;
  static constexpr int32_t kTintStep = 2;
  static constexpr int32_t kMessageTicks = 50;
  static constexpr int32_t kLoadDelayTicks = 5;

  GameIOState() = default;
  // A screen deleted while entered (its game deleted without leaving)
  // frees its forms and index files; the layers went with the view.
  ~GameIOState() override;

  // arg 1: save mode; any other value: load mode.
  void Enter(intptr_t arg) override;
  void Leave(const char* nextName) override;
  void Tick() override;
  void OnPen(int32_t kind, int32_t x, int32_t y) override;
  void OnKey(int32_t pressed, int32_t keyIndex, int32_t rawCode) override;

  // ---- the screen's operations ----
  void RefreshSlots();
  void Confirm();
  // The record a save into the slot makes now, built into *out.
  void FillSlot(int slot, SaveSlot* out) const;
  // 1 when "savegame\io.ini" was written whole.
  int WriteIndex();
  void SaveToSlot(int slot);
  void LoadFromSlot(int slot);
  void ShowMessage(int32_t message);
  bool IsSlotEmpty(int slot) const;
  // A "*SLOT" choice in the current mode.
  void ChooseSlot(int slot);
  // A command a form reported: the question's answers while it shows, else
  // "*CANCEL", and "*SLOT1" .. "*SLOT4" during the slot choice; others do
  // nothing.
  void RunCommand(const char* command);

  int32_t Phase() const { return phase_; }
  int32_t Mode() const { return mode_; }
  int32_t MessageTicks() const { return messageTicks_; }
  int32_t LoadDelay() const { return loadDelay_; }
  int32_t TintStepCounter() const { return tintStep_; }
  const SaveSlot& Slot(int slot) const { return slots_[slot]; }
  UiForm* SlotForm() const { return slotForm_; }
  UiForm* DialogForm() const { return dialogForm_; }
  Layer* SlotLayer() const { return slotLayer_; }
  Layer* DialogLayer() const { return dialogLayer_; }
  ScreenTint* Tint() const { return tint_; }

 private:
  struct Command;
  static const Command kCommands[];  // game_io_input.cpp
  struct PhaseStep;
  static const PhaseStep kPhaseSteps[];

  void CreateLayers();
  void LoadIndexes();
  void FreeIndexes();
  void DeleteDialog();
  void DeleteSlotForm();
  void DeleteLayers();
  void DrawSlotForm();

  // Tick by phase.
  void TickOpening();
  void TickClosing();
  void TickLoading();
  void TickMessage();
  void OpenSlotForm();
  void LoadChosenGame();
  void EndMessage();

  // Commands (game_io_input.cpp).
  void OnCancel();
  void OnYes();
  void OnNo();
  void KeyToConfirm(int32_t key);
  void KeyToSlots(int32_t key);
  void PenTo(UiForm* form, int32_t kind, intptr_t point);

  UiForm* slotForm_ = nullptr;
  UiForm* dialogForm_ = nullptr;
  IniFile* slotIndex_ = nullptr;
  IniFile* autoIndex_ = nullptr;
  int32_t phase_ = kIoOpening;
  int32_t mode_ = kIoLoadChoice;
  int32_t overwriteSlot_ = 0;
  int32_t messageTicks_ = 0;
  int32_t loadSlot_ = 0;
  int32_t loadDelay_ = 0;
  SaveSlot slots_[kSaveSlots] = {};
  Layer* slotLayer_ = nullptr;
  Layer* dialogLayer_ = nullptr;
  ScreenTint* tint_ = nullptr;
  int32_t tintStep_ = 0;
  int32_t afterMessage_ = kIoClosing;  // the phase the message ends in
};

// Sets the game's factory for "GameIO"; call before the Game is made.
void RegisterGameIOState();
