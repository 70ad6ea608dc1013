/*
 * Renders one form off screen and records how it answers a list of events. ParseFormEvents turns
 * text into FormEvent values; RenderForm starts a launcher and the engine heap, then Build creates
 * the scene, draws it, plays and redraws event by event, and tears it down again while measuring
 * the heap. The module's state sits in globals such as gFileSystem, the caches and RenderBand, so
 * calls must not overlap. A critical error leaves Build by longjmp to RenderForm, which then
 * clears those globals instead of deleting what they point to.
 */
#include "tools/form_view/form_view.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <sstream>

#include "engine/file_system.h"
#include "engine/frame_step.h"
#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "engine/launcher_abi.h"
#include "gfx/background.h"
#include "gfx/bitmap_cache.h"
#include "gfx/draw_target.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/view.h"
#include "host/clock.h"
#include "host/launcher.h"
#include "ui/form_file.h"
#include "ui/ui_control.h"
#include "ui/ui_form.h"
#include "ui/ui_page.h"

namespace formview {
namespace {

constexpr uint32_t kBackgroundDepth = 0;
constexpr uint32_t kFormDepth = 10;

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The whole text must be one decimal number: '12x' fails because parsing stops at the x. Empty
// text is refused first, since strtol would read it as 0. A number too large for long is clamped
// by strtol and then fails the range check.
bool ParseInt(const std::string& text, int32_t* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < -32768 || v > 65535) return false;
  *out = int32_t(v);
  return true;
}

// One event's words; an empty string when it is good, else what is wrong.
std::string ParseEvent(const std::string& text, FormEvent* e) {
  const size_t blank = text.find(' ');
  const std::string verb = text.substr(0, blank);
  const std::string rest = blank == std::string::npos ? std::string() : Trim(text.substr(blank));
  if (verb == "key") {
    e->kind = FormEvent::kKey;
    return ParseInt(rest, &e->x) ? "" : "key takes a key code";
  }
  if (verb == "pen") {
    e->kind = FormEvent::kPen;
    // For 'pen 100, 40' rest is '100, 40'; the comma at index 3 splits it and Trim drops the
    // blank, giving x = 100 and y = 40.
    const size_t comma = rest.find(',');
    const bool good = comma != std::string::npos && ParseInt(Trim(rest.substr(0, comma)), &e->x) &&
                      ParseInt(Trim(rest.substr(comma + 1)), &e->y);
    return good ? "" : "pen takes X,Y";
  }
  const FormEvent::Kind named[] = {FormEvent::kGoto, FormEvent::kDisable, FormEvent::kEnable};
  const char* verbs[] = {"goto", "disable", "enable"};
  for (int i = 0; i < 3; ++i) {
    if (verb != verbs[i]) continue;
    e->kind = named[i];
    e->name = rest;
    return rest.empty() ? verb + " takes a name" : "";
  }
  return "unknown event '" + verb + "' (key, pen, goto, disable, enable)";
}

// The module's state for one picture, built and torn down around it.
struct Scene {
  View* view = nullptr;
  Layer* layer = nullptr;
  UiForm* form = nullptr;
};

// The steps are in bytes, two per RGB565 pixel: at width 320 a row is 640 bytes, so pixel (10, 2)
// lies at byte 1300. The vector must already hold w * h pixels; Build sizes it before the first
// call.
void DrawBands(View* view, FormViewResult* out, int32_t w, int32_t h) {
  DrawTarget target{};
  target.bitsPerPixel = 16;
  target.xStep = 2;
  target.yStep = 2 * w;
  target.pixels = reinterpret_cast<uint8_t*>(out->pixels.data());
  target.right = w;
  target.bottom = h;
  for (int band = 1; band <= 5; ++band) {
    RenderBand = band;
    view->Draw(&target);
  }
  RenderBand = 0;
  view->ResetDirty();
}

std::string ResultText(int result, const char* command) {
  std::string s = std::to_string(result);
  if (command != nullptr && command[0] != '\0') s += std::string(" \"") + command + "\"";
  return s;
}

// What a screen does with each event (keys on release, the pen as a press
// and a release), then a draw.
std::string Play(UiForm* form, const FormEvent& e) {
  const char* command = "";
  if (e.kind == FormEvent::kKey) {
    const int r = form->HandleEvent(kUiKey, e.x, &command);
    UiPage* page = form->CurrentPage();
    // An unhandled key with nothing focused moves the focus to the first control. The key is not
    // sent again, and the log shows the first answer.
    if (r == kUiNotHandled && page != nullptr && page->FocusIndex() < 0) form->FocusFirst();
    return "key " + std::to_string(e.x) + " -> " + ResultText(r, command);
  }
  if (e.kind == FormEvent::kPen) {
    const intptr_t point = UiPoint(e.x, e.y);
    std::string line = "pen " + std::to_string(e.x) + "," + std::to_string(e.y) + " ->";
    const int kinds[] = {kUiPenMove, kUiDropFocus, kUiTap};
    for (int kind : kinds) {
      const int r = form->HandleEvent(kind, kind == kUiDropFocus ? 0 : point, &command);
      line += (kind == kUiPenMove ? " " : ", ") + ResultText(r, command);
    }
    return line;
  }
  if (e.kind == FormEvent::kGoto) {
    form->GotoPage(e.name.c_str());
    return "goto " + e.name;
  }
  UiPage* page = form->CurrentPage();
  UiControl* c = page != nullptr ? page->FindControl(e.name.c_str()) : nullptr;
  // The current page is searched first, so its control wins over one of the same name found
  // through the form. An unknown name is only logged, and play goes on.
  if (c == nullptr) c = form->FindControl(e.name.c_str());
  if (c == nullptr) return e.name + ": no such control";
  c->enabled = e.kind == FormEvent::kEnable ? 1 : 0;
  return (c->enabled ? "enable " : "disable ") + e.name;
}

void StartFiles() {
  VfsMount();
  gFileSystem = new FileSystem;
  CreateResourceCaches(gFileSystem);
  gBitmapCache->SetKeepUnreferenced(true);
  gSpriteDefCache->SetKeepUnreferenced(true);
}

void StopFiles() {
  // The caches were created on gFileSystem, so they go before it does.
  DestroyResourceCaches();
  delete gFileSystem;
  gFileSystem = nullptr;
}

// After a critical error the module's objects are abandoned with the heap.
void ForgetModuleState() {
  SetCachePurger(nullptr);
  gBitmapCache = nullptr;
  gSpriteDefCache = nullptr;
  gFileSystem = nullptr;
  // The jump can come from inside DrawBands, with a band still set.
  RenderBand = 0;
}

void Build(const FormViewOptions& o, FormViewResult* out, Scene* scene) {
  StartFiles();
  char file[512];
  out->formFile = FormFileForView(o.form.c_str(), o.width, o.height, file);
  out->pixels.assign(size_t(o.width) * size_t(o.height), 0);
  // Read with the file system and fresh caches in place, the same state in which heapAfter is
  // read, so that the two can be compared.
  out->heapBefore = HeapAllocated();
  scene->view = new View;
  scene->view->SetSize(o.width, o.height);
  scene->view->AddDrawable(new Background, kBackgroundDepth);

  scene->layer = new Layer;
  scene->view->AddDrawable(scene->layer, kFormDepth);
  scene->form = new UiForm(scene->layer, file);
  scene->form->Draw();
  DrawBands(scene->view, out, o.width, o.height);
  for (const FormEvent& e : o.events) {
    out->log.push_back(Play(scene->form, e));
    scene->form->Draw();
    DrawBands(scene->view, out, o.width, o.height);
  }

  // As a screen leaves: release, delete the form, then its layer.
  scene->form->Release();
  // The form was built on this layer, so it is deleted before the view gives the layer up.
  delete scene->form;
  scene->view->DeleteDrawable(scene->layer);
  PurgeGfxCaches();
  if (gBitmapCache->Count() + gSpriteDefCache->Count() > 0) out->log.push_back("cache entries still referenced");
  delete scene->view;
  // Fresh caches, as before the form: their arrays' storage does not count.
  DestroyResourceCaches();
  CreateResourceCaches(gFileSystem);
  out->heapAfter = HeapAllocated();
  out->heapVerify = HeapVerify();
  StopFiles();
  out->ok = true;
}

}  // namespace

bool ParseFormEvents(const std::string& text, std::vector<FormEvent>* out, std::string* error) {
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    const size_t hash = line.find('#');
    // The comment is cut before the split, so a ';' inside it starts no event: 'key 3; key 4 # a;
    // b' gives two events.
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream parts(line);
    std::string part;
    while (std::getline(parts, part, ';')) {
      part = Trim(part);
      if (part.empty()) continue;
      FormEvent e{};
      const std::string why = ParseEvent(part, &e);
      if (!why.empty()) {
        *error = "line " + std::to_string(n) + ": " + why;
        // Events parsed before the bad one stay in *out.
        return false;
      }
      out->push_back(e);
    }
  }
  return true;
}

FormViewResult RenderForm(const FormViewOptions& options) {
  // Everything the critical error's jump may skip lives behind pointers
  // set before the jump point.
  std::unique_ptr<FormViewResult> result(new FormViewResult);
  std::unique_ptr<Scene> scene(new Scene);
  host::VirtualClock clock;
  host::LauncherOptions lo;
  lo.arenaBytes = options.heapBytes + (16u << 20);
  lo.heapRegions = {options.heapBytes};
  lo.dataPath = options.dataPath;
  lo.screenWidth = uint32_t(options.width);
  lo.screenHeight = uint32_t(options.height);
  host::Launcher launcher(lo, clock);
  jmp_buf jump;
  FormViewResult* out = result.get();
  // jump is captured by reference because longjmp needs the very buffer that setjmp fills below.
  // The message is stored first, since the jump does not return.
  launcher.SetHaltHandler([out, &jump](int code, const char* l1, const char* l2) {
    out->error = "critical error " + std::to_string(code) + ": " + (l1 ? l1 : "") + " " + (l2 ? l2 : "");
    longjmp(jump, 1);
  });
  launcher.Send(kCmdQuery);
  launcher.pool().LoadOnce();
  HeapInit();
  // setjmp returns 0 the first time and Build runs; a critical error during Build comes back here
  // with 1.
  if (setjmp(jump) == 0) {
    Build(options, out, scene.get());
  } else {
    out->ok = false;
    ForgetModuleState();
  }
  return *result;
}

}  // namespace formview
