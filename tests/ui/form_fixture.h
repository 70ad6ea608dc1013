// Fixture for forms over the demo archive (fonts, check and radio sprites,
// the showcase art): the file system and both caches as the game sets them
// up, a 320 x 320 target layer outside any view, and forms built from form
// text written into the file pool as "test.def".
#pragma once

#include <string>

#include "engine/file_system.h"
#include "gfx/bitmap_cache.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def_cache.h"
#include "tests/support/demo_module.h"
#include "tests/support/files_fixture.h"
#include "ui/ui_control.h"
#include "ui/ui_form.h"
#include "ui/ui_page.h"

class FormTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    host::LauncherOptions o = SmallOptions();
    o.dataPath = DemoArchive();
    Restart(o);
    gFileSystem = new FileSystem;
    CreateResourceCaches(gFileSystem);
    gBitmapCache->SetKeepUnreferenced(true);
    gSpriteDefCache->SetKeepUnreferenced(true);
    layer_ = new Layer;
    layer_->SetSize(320, 320);
  }

  void TearDown() override {
    DeleteForm();
    delete layer_;
    DestroyResourceCaches();
    delete gFileSystem;
    gFileSystem = nullptr;
    EXPECT_EQ(HeapVerify(), 0);
  }

  // A form read from this text; the previous one is deleted first.
  UiForm* Form(const std::string& text) {
    DeleteForm();
    WritePool("test.def", text);
    form_ = new UiForm(layer_, "test.def");
    return form_;
  }
  void DeleteForm() {
    if (form_ == nullptr) return;
    form_->Release();
    delete form_;
    form_ = nullptr;
  }

  UiPage* Page() const { return form_->CurrentPage(); }
  UiControl* Control(const char* name) const { return form_->FindControl(name); }
  UiControl* At(int i) const { return Page()->ControlAt(i); }
  // A point strictly inside a drawn control's box.
  static intptr_t Inside(const UiControl* c) {
    return UiPoint(c->placedX + c->placedW / 2, c->placedY + c->placedH / 2);
  }

  // Sends one event with a stale slot, as a screen's slot would be.
  int Send(int event, intptr_t param) {
    command_ = "stale";
    return form_->HandleEvent(event, param, &command_);
  }
  std::string Command() const { return command_ != nullptr ? command_ : "<null>"; }

  // The layer's sprite whose top-left corner is (x, y), or null.
  Sprite* SpriteAt(int32_t x, int32_t y) const {
    for (int i = 0; i < layer_->Count(); ++i) {
      if (layer_->At(i)->x == x && layer_->At(i)->y == y) return layer_->At(i);
    }
    return nullptr;
  }

  Layer* layer_ = nullptr;
  UiForm* form_ = nullptr;
  const char* command_ = nullptr;
};
