// Document: owns the applications by name and switches between them; keeps
// gCurrentApp equal to its current application. The game's one document is
// GameData, which adds the World; it lives from start-up to shutdown.
// Application names compare ignoring ASCII case.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "engine/ptr_array.h"

class Application;
class World;

class Document : public HeapObject {
 public:
  Document() = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  // Deletes every application (without ending the current one).
  virtual ~Document();
  virtual void Reserved1();  // never called
  virtual void Reserved2();  // never called

  // Appends app and makes this its document; returns 1.
  int AddApp(Application* app);
  Application* FindApp(const char* name) const;
  // Exits the current application (also when it is the one named), starts
  // the named one with arg and restarts its timers one period after the
  // clock. 0 when no application has that name; nothing changes then.
  int SwitchApp(const char* name, intptr_t arg);
  // Leaves the current state (no successor), exits the current application,
  // then deletes every application.
  void EndApp();

  Application* Current() const { return current_; }
  int AppCount() const { return apps_.Count(); }
  World* GetWorld() const { return world_; }

 protected:
  void SetWorld(World* world) { world_ = world; }

 private:
  void SetCurrent(Application* app);

  PtrArray<Application> apps_;
  Application* current_ = nullptr;
  World* world_ = nullptr;
};
