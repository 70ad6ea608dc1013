// Application: one screen program of the game (the game itself, or the
// loading screen at start-up). Owns its views (drawn each frame in depth
// order), the screen's dirty grid, its named game states and the two timers
// that the frame loop drives: the logic timer (Tick) and the frame timer
// (FrameTick), periods in milliseconds of the launcher's clock. Usually owned
// by a Document; reached by the frame loop only through gCurrentApp.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "engine/ordered_array.h"
#include "engine/ptr_array.h"
#include "gfx/dirty_grid.h"

class Document;
class GameState;
class View;
class VTPALMSURFACE;
struct DrawTarget;

enum AppTimer : int {
  kLogicTimer = 0,  // Tick, then the current state's Tick
  kFrameTimer = 1,  // FrameTick, then the current state's FrameTick
  kAppTimers = 2,
};

class Application : public HeapObject {
 public:
  // Timers of 100 ms, not started; the screen grid covers the surface and is
  // wholly marked, so the first present copies the whole picture.
  Application(VTPALMSURFACE* surface, const char* name);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  // Deletes the states and the views; no longer current afterwards.
  virtual ~Application();
  virtual void Start(intptr_t arg);
  virtual void Exit();
  virtual void Reserved1();  // never called
  virtual void Reserved2();  // never called
  virtual void PreDraw();    // once per frame, before the views draw
  virtual void PostDraw();   // after the last band, or after a whole frame
  virtual void Tick();
  virtual void FrameTick();
  virtual void Reserved3();  // never called
  // Pen kinds and key indices as the input mapping gives them; the results
  // are not used by the frame loop.
  virtual int32_t OnPen(int32_t kind, int32_t x, int32_t y);
  virtual int32_t OnKey(int32_t pressed, int32_t keyIndex, int32_t rawCode);

  // A view of the surface's size at (0, 0), depth 0, owned by this.
  View* CreateView();
  void DrawViews(DrawTarget* target);
  void ClearViewDirty();
  void InvalidateRect(const Rect& rect) { grid_.Mark(rect); }  // screen coordinates

  // pressed 1 sets the key's held bit, any other value clears it.
  void SetKeyHeld(int32_t pressed, int32_t keyIndex, int32_t rawCode);
  uint32_t HeldKeys() const { return heldKeys_; }
  void SetHeldKeys(uint32_t keys) { heldKeys_ = keys; }

  // Names a copy of name and takes ownership; returns its index.
  int AddState(const char* name, GameState* state);
  // Leaves the current state with name as the successor, then enters the
  // state of that exact name. A null or unknown name leaves no state current.
  void SwitchState(const char* name, intptr_t arg);
  GameState* FindState(const char* name) const;  // exact, case-sensitive
  GameState* CurrentState() const { return currentState_; }

  uint32_t Interval(AppTimer timer) const { return interval_[timer]; }
  void SetInterval(AppTimer timer, uint32_t ms) { interval_[timer] = ms; }
  // Clock time at which the timer is next due; 0 = not started.
  uint32_t NextDue(AppTimer timer) const { return next_[timer]; }
  void SetNextDue(AppTimer timer, uint32_t at) { next_[timer] = at; }
  // Both timers due one period after now.
  void RestartTimers(uint32_t now);

  const char* Name() const { return name_; }
  DirtyGrid& Grid() { return grid_; }
  const ZList<View>& Views() const { return views_; }
  VTPALMSURFACE* Surface() const { return surface_; }
  Document* GetDocument() const { return document_; }
  void SetDocument(Document* document) { document_ = document; }

 private:
  uint32_t interval_[kAppTimers] = {100, 100};
  ZList<View> views_;
  uint32_t heldKeys_ = 0;
  uint32_t next_[kAppTimers] = {0, 0};
  char* name_ = nullptr;
  DirtyGrid grid_;
  Document* document_ = nullptr;
  VTPALMSURFACE* surface_ = nullptr;
  PtrArray<GameState> states_;
  GameState* currentState_ = nullptr;
};

// The application the frame loop and the events drive, or null. Kept equal
// to the document's current application by Document::SwitchApp and EndApp;
// the start-up sets it directly for its loading application.
extern Application* gCurrentApp;
