// GameState: one named mode of an application (walking, talking, a menu
// screen). Registered with and owned by its Application, which names it;
// entered with one pointer-sized argument and left with its successor's name
// (null when the application ends). The base operations do nothing.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"

class Application;

class GameState : public HeapObject {
 public:
  GameState() = default;
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;
  virtual ~GameState();  // frees the name
  virtual void Enter(intptr_t arg);
  virtual void Leave(const char* nextName);  // nextName may be null
  virtual void Reserved1();                  // never called
  virtual void Reserved2();                  // never called
  virtual void Tick();                       // logic timer
  virtual void FrameTick();                  // frame timer
  virtual void OnPen(int32_t kind, int32_t x, int32_t y);
  virtual void OnKey(int32_t pressed, int32_t keyIndex, int32_t rawCode);
  // Phases of the game's fades; a, b and c are the transition's arguments.
  virtual int32_t OnTransition(int32_t phase, intptr_t a, intptr_t b, intptr_t c);

  const char* Name() const { return name_; }
  Application* Owner() const { return owner_; }

 private:
  friend class Application;  // AddState names and binds the state

  char* name_ = nullptr;
  Application* owner_ = nullptr;
};

// True when state is not null and carries exactly this name.
bool StateIsNamed(const GameState* state, const char* name);
