// Runs text effects from arbitrary definition files: every animation
// section is created, started, updated up to 600 times and drawn once, then
// cleared; every read and write must stay inside its buffers and the heap
// must come back as it was. Input: six option bytes, then the effects file,
// a NUL, the animations file, a NUL, and the text (at most 40 bytes).
// Animations naming a font other than the two of the harness ("gemfont",
// an ALPHA font, and "plain", without an alpha plane) are refused, since a
// missing font is fatal by design. Seeds: fuzz/corpus/fuzz_text_effect_defs/
// (the demo files).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "engine/ini_file.h"
#include "engine/random.h"
#include "engine/vfs.h"
#include "gfx/bitmap_cache.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/view.h"
#include "host/bound_module.h"
#include "tests/support/glyph_sheet.h"
#include "tests/support/view_bands.h"
#include "ui/text_effect_layer.h"

namespace {

constexpr size_t kOptionBytes = 6;
constexpr size_t kMaxText = 40;
constexpr size_t kMaxFile = 60000;  // the pool takes files up to 63000 bytes
constexpr int kMaxAnimations = 12;
constexpr int kUpdates = 600;
constexpr int32_t kSide = 320;

struct Input {
  const uint8_t* options;
  std::string effects, anims, text;
};

// The next part up to a NUL (or the end), at most limit bytes of it.
std::string TakePart(const uint8_t** p, const uint8_t* end, size_t limit) {
  const uint8_t* start = *p;
  while (*p < end && **p != 0) ++*p;
  std::string part(reinterpret_cast<const char*>(start), size_t(*p - start));
  if (*p < end) ++*p;
  if (part.size() > limit) part.resize(limit);
  return part;
}

void WritePool(const char* name, const std::string& data) {
  VfsFile* f = VfsOpen(name, "wb");
  if (!data.empty()) VfsWrite(data.data(), 1, uint32_t(data.size()), f);
  VfsClose(f);
}

void SetUpModule() {
  static host::BoundModule module(32u << 20);
  static bool mounted = false;
  if (mounted) return;
  mounted = true;
  module.launcher().pool().LoadOnce();
  VfsMount();
  const std::string chars = testfont::PrintableCharacters();
  WritePool("fuzz/chars.txt", chars);
  WritePool("fonts/gemfont.fnt", "Chars = \"fuzz/chars.txt\"\nSprite = \"fuzz/alpha.spr\"\nMode = ALPHA\nCharDist = 1\n");
  WritePool("fonts/plain.fnt", "Chars = \"fuzz/chars.txt\"\nSprite = \"fuzz/plain.spr\"\nMode = MAGENTA\n");
}

void StartCaches() {
  gFileSystem = new FileSystem;
  CreateResourceCaches(gFileSystem);
  gBitmapCache->SetKeepUnreferenced(true);
  gSpriteDefCache->SetKeepUnreferenced(true);
  const std::string chars = testfont::PrintableCharacters();
  testfont::RegisterGlyphSheet("fuzz/alpha.spr", chars, 10, true);
  testfont::RegisterGlyphSheet("fuzz/plain.spr", chars, 10, false);
}

void StopCaches() {
  DestroyResourceCaches();
  delete gFileSystem;
  gFileSystem = nullptr;
}

bool KnownFont(const char* name) { return strcmp(name, "gemfont") == 0 || strcmp(name, "plain") == 0; }

// Every section of the animations file, as the layer reads its font; false
// when one names a font the harness does not have.
bool AnimationNames(const IniFile& anims, std::vector<std::string>* names) {
  for (int g = 0; g < anims.GroupCount(); ++g) {
    const char* name = anims.GroupAt(g)->Name();
    if (name == nullptr) continue;
    if (!KnownFont(anims.GetStringPtr("gemfont", "font", name))) return false;
    if (int(names->size()) < kMaxAnimations) names->push_back(name);
  }
  return true;
}

void DrawOnce(View* view) {
  std::vector<uint16_t> screen(size_t(kSide) * kSide);
  DrawViewBands(view, screen.data(), kSide, kSide, true);
}

void RunAnimations(const Input& in, const std::vector<std::string>& names) {
  View* view = new View;
  view->SetSize(kSide, kSide);
  TextEffectLayer* layer = new TextEffectLayer;
  view->AddDrawable(layer, 1);
  const uint8_t* o = in.options;
  for (const std::string& name : names) {
    SRand(o[5]);
    layer->Create(name.c_str(), in.text.c_str(), 160 + int8_t(o[0]) * 2, 160 + int8_t(o[1]) * 2,
                  int32_t(o[2]) - 100, o[3] & 1, 1, int8_t(o[4]) * 4);
    for (int u = 0; u < kUpdates && layer->EffectCount() > 0; ++u) layer->Update();
    DrawOnce(view);
    layer->Clear();
  }
  delete view;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kOptionBytes) return 0;
  SetUpModule();
  const uint8_t* p = data + kOptionBytes;
  const uint8_t* end = data + size;
  Input in{data, TakePart(&p, end, kMaxFile), TakePart(&p, end, kMaxFile), TakePart(&p, end, kMaxText)};
  WritePool(TextEffectLayer::kEffectsFile, in.effects);
  WritePool(TextEffectLayer::kAnimationsFile, in.anims);
  const size_t before = HeapAllocated();
  StartCaches();
  std::vector<std::string> names;
  IniFile* anims = new IniFile;
  anims->Parse(in.anims.c_str());
  const bool usable = AnimationNames(*anims, &names);
  delete anims;
  if (usable) RunAnimations(in, names);
  StopCaches();
  if (HeapAllocated() != before || HeapVerify() != 0) __builtin_trap();
  return 0;
}
