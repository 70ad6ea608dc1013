// Builds a form from arbitrary form-file text over a small archive that
// holds everything the demo forms name (fonts, check and radio boxes, the
// showcase's sprites and pictures, all tiny), draws every page, plays a
// fixed sweep of keys and pen events on the first pages, deletes the form
// and its layer, and checks that the heap is back where it was and intact.
// A fatal error (a missing file, say) ends the input; the next one starts
// with a fresh heap and fresh caches. Seeds: fuzz/corpus/fuzz_form_def/.
#include <unistd.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "engine/launcher_abi.h"
#include "engine/vfs.h"
#include "gfx/bitmap_cache.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite_def_cache.h"
#include "host/clock.h"
#include "host/launcher.h"
#include "tests/support/zip_builder.h"
#include "tools/bmp/bmp_writer.h"
#include "ui/ui_event.h"
#include "ui/ui_form.h"
#include "ui/ui_page.h"

namespace {

constexpr uint32_t kMaxInput = 60000;  // a pool file holds at most 63000 bytes
constexpr int kSweptPages = 8;
constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,:!?*";

std::string Bmp(int w, int h, uint32_t argb) {
  bmp::Image image(w, h, argb);
  for (int y = 0; y < h; ++y) image.At(y % w, y) = 0xFFFF00FFu;  // some key-coloured pixels
  const std::vector<uint8_t> bytes = bmp::Encode(image, 24);
  return std::string(bytes.begin(), bytes.end());
}

// Two frames of 8 rows: a separator column, then each glyph (3 columns)
// and a separator.
std::string GlyphSheet() {
  const int n = int(sizeof kChars) - 1;
  bmp::Image image(1 + 4 * n, 16, 0xFFFF00FFu);
  for (int y = 0; y < 16; ++y) {
    for (int i = 0; i <= n; ++i) image.At(4 * i, y) = 0xFF00FF00u;
    for (int i = 0; i < n; ++i) image.At(4 * i + 1 + y % 3, y) = y < 8 ? 0xFFFFFFFFu : 0xFFFFD860u;
  }
  const std::vector<uint8_t> bytes = bmp::Encode(image, 24);
  return std::string(bytes.begin(), bytes.end());
}

std::string Spr(const std::string& bmpName, int stripes) {
  return "bmp = \"" + bmpName + "\"\nDefFlags = TRANS_COLOR\nStripes = " + std::to_string(stripes) + "\n";
}

std::string ArchivePath() {
  static const std::string path = [] {
    testzip::ZipBuilder zip;
    zip.Stored("fonts/chars.txt", kChars).Stored("fonts/sheet.bmp", GlyphSheet());
    zip.Stored("fonts/sheet.spr", Spr("fonts/sheet.bmp", 8));
    for (const char* font : {"font1", "genfont", "bigfont"}) {
      zip.Stored(std::string("fonts/") + font + ".fnt",
                 "Chars = \"fonts/chars.txt\"\nSprite = \"fonts/sheet.spr\"\nMode = MAGENTA\nCharDist = 1\n");
    }
    const struct {
      const char* spr;  // null: a bitmap alone
      const char* bmp;
      int w, h, frames;
    } art[] = {
        {"ui/ui_check.spr", "ui/ui_check.bmp", 8, 8, 2},  {"ui/ui_radio.spr", "ui/ui_radio.bmp", 8, 8, 2},
        {"menus/demo/dial.spr", "menus/demo/dial.bmp", 6, 6, 3},
        {"menus/demo/focus.spr", "menus/demo/focus.bmp", 6, 6, 1},
        {"menus/demo/slider.spr", "menus/demo/slider.bmp", 20, 4, 5},
        {"menus/demo/slider_focus.spr", "menus/demo/slider_focus.bmp", 20, 4, 1},
        {"menus/demo/arrow_left.spr", "menus/demo/arrow_left.bmp", 6, 6, 3},
        {"menus/demo/arrow_right.spr", "menus/demo/arrow_right.bmp", 6, 6, 3},
        {nullptr, "ruler.zbm", 40, 2, 1},           {nullptr, "menus/demo/sun.bmp", 12, 12, 1},
        {nullptr, "menus/demo/moon.bmp", 12, 12, 1}, {nullptr, "menus/demo/backdrop.bmp", 32, 32, 1},
        {nullptr, "menus/demo/backdrop_480.bmp", 48, 32, 1}, {nullptr, "menus/demo/backdrop_q.bmp", 32, 48, 1},
        {nullptr, "menus/io/box.bmp", 20, 10, 1},
    };
    for (const auto& a : art) {
      zip.Stored(a.bmp, Bmp(a.w, a.h * a.frames, 0xFF3050A0u));
      if (a.spr != nullptr) zip.Stored(a.spr, Spr(a.bmp, a.h));
    }
    const std::string file = "/tmp/varnolt_fuzz_form_def_" + std::to_string(getpid()) + ".zip";
    const std::vector<uint8_t> bytes = zip.Build();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
  }();
  return path;
}

// The module over the archive; made again after each fatal error.
struct Module {
  host::VirtualClock clock;
  std::unique_ptr<host::Launcher> launcher;
  jmp_buf jump;

  void Start() {
    host::LauncherOptions o;
    o.arenaBytes = 24u << 20;
    o.heapRegions = {8u << 20};
    o.dataPath = ArchivePath();
    launcher = std::make_unique<host::Launcher>(o, clock);
    launcher->SetHaltHandler([this](int, const char*, const char*) { longjmp(jump, 1); });
    launcher->Send(kCmdQuery);
    launcher->pool().LoadOnce();
    HeapInit();
    VfsMount();
    gFileSystem = new FileSystem;
  }
};

Module& TheModule() {
  static Module* module = [] {
    Module* m = new Module;
    m->Start();
    return m;
  }();
  return *module;
}

void WriteFormFile(const uint8_t* data, size_t size) {
  VfsFile* f = VfsOpen("fuzz.def", "wb");
  VfsWrite(data, 1, uint32_t(size), f);
  VfsClose(f);
}

const int kSweep[][2] = {
    {kUiKey, 3}, {kUiKey, 3}, {kUiKey, 1}, {kUiKey, 0}, {kUiKey, 6}, {kUiKey, 8}, {kUiKey, 9},
    {kUiKey, 2}, {kUiPenMove, 0}, {kUiDropFocus, 0}, {kUiTap, 0}, {kUiPenMove, 1}, {kUiTap, 1},
    {kUiPenMove, 2}, {kUiTap, 2}, {kUiDropFocus, 0},
};
const intptr_t kPoints[] = {UiPoint(20, 20), UiPoint(160, 60), UiPoint(100, 140)};

void Sweep(UiForm* form) {
  for (const auto& e : kSweep) {
    const char* command = "";
    const intptr_t param = e[0] == kUiKey ? e[1] : e[0] == kUiDropFocus ? 0 : kPoints[e[1]];
    const int r = form->HandleEvent(e[0], param, &command);
    if (command == nullptr) __builtin_trap();
    if (r == kUiNotHandled && form->CurrentPage() != nullptr && form->CurrentPage()->FocusIndex() < 0) {
      form->FocusFirst();
    }
    form->Draw();
  }
}

void Run() {
  Layer* layer = new Layer;
  layer->SetSize(160, 160);
  UiForm* form = new UiForm(layer, "fuzz.def");
  for (int i = 0; i < form->PageCount(); ++i) {
    form->GotoPageAt(i);
    form->Draw();
    if (i < kSweptPages) Sweep(form);
  }
  SetControlText(form, "message", "A message\nof two lines");
  form->Draw();
  form->Release();
  delete form;
  delete layer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  Module& m = TheModule();
  WriteFormFile(data, size);
  const uint32_t before = HeapAllocated();
  CreateResourceCaches(gFileSystem);
  gBitmapCache->SetKeepUnreferenced(true);
  gSpriteDefCache->SetKeepUnreferenced(true);
  if (setjmp(m.jump) != 0) {
    // The heap and every module object on it are abandoned.
    SetCachePurger(nullptr);
    gBitmapCache = nullptr;
    gSpriteDefCache = nullptr;
    gFileSystem = nullptr;
    m.Start();
    return 0;
  }
  Run();
  PurgeGfxCaches();
  if (gBitmapCache->Count() != 0 || gSpriteDefCache->Count() != 0) __builtin_trap();
  DestroyResourceCaches();
  if (HeapAllocated() != before || HeapVerify() != 0) __builtin_trap();
  return 0;
}
