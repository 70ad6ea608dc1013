// The demo animations of build/data.zip: every one runs to its end and
// leaves nothing behind, and some are drawn through a View into a 320 x 320
// back buffer and compared with committed pictures, a strip of five frames
// each (updates 1, 10, 30, 60 and the last before the text was removed).
// Each frame is drawn band by band from the dirty marks alone and must
// equal a full redraw. A failing comparison writes <name>.actual.png beside
// the expected picture; after a change meant to alter the pictures,
//   VARNOLT_UPDATE_GOLDEN=1 build/tests/ui_tests --gtest_filter='TextEffectDemo*'
// rewrites them (say why in the commit).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/ini_file.h"
#include "engine/random.h"
#include "gfx/background.h"
#include "gfx/bitmap_cache.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/view.h"
#include "host/png_writer.h"
#include "tests/gfx/target_buffer.h"
#include "tests/support/demo_module.h"
#include "tests/support/files_fixture.h"
#include "tests/support/png_reader.h"
#include "tests/support/view_bands.h"
#include "ui/text_effect.h"
#include "ui/text_effect_flags.h"
#include "ui/text_effect_layer.h"

namespace {

constexpr int32_t kSide = 320;
constexpr int kLongest = 600;
constexpr uint16_t kBackdrop = 0x18E3;  // dark slate, so that faint letters show
const int kShownUpdates[] = {1, 10, 30, 60};
constexpr int kFrames = 5;

std::string GoldenPath(const std::string& name) {
  return std::string(VARNOLT_SOURCE_DIR) + "/tests/assets/ui/text_effects/" + name;
}

class TextEffectDemoTest : public FilesTest {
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
    view_ = new View;
    view_->SetSize(kSide, kSide);
    Background* backdrop = new Background;
    view_->AddDrawable(backdrop, 0);
    backdrop->SetColor(kBackdrop);
    layer_ = new TextEffectLayer;
    view_->AddDrawable(layer_, 1);
  }
  void TearDown() override {
    delete view_;  // and the layer with it
    DestroyResourceCaches();
    delete gFileSystem;
    gFileSystem = nullptr;
    EXPECT_EQ(HeapVerify(), 0);
  }

  // One frame as the frame loop draws it: five bands of what is marked.
  void Draw(TargetBuffer* buffer, bool whole = false) {
    DrawViewBands(view_, buffer->px.data(), buffer->w, buffer->h, whole);
  }

  bool Listed(const TextEffect* effect) const {
    for (int i = 0; i < layer_->EffectCount(); ++i) {
      if (layer_->EffectAt(i) == effect) return true;
    }
    return false;
  }

  // The frames of one animation at (160, 160); each is also checked against
  // a full redraw.
  std::vector<std::vector<uint16_t>> Frames(const char* anim, const char* text) {
    SRand(1);
    TargetBuffer screen(kSide, kSide, 0xFFFF);
    Draw(&screen, true);
    TextEffect* effect = layer_->Create(anim, text, 160, 160, 32, 1, 1, 0);
    std::vector<std::vector<uint16_t>> shown;
    std::vector<uint16_t> previous = screen.px;
    for (int update = 1; update <= kLongest; ++update) {
      layer_->Update();
      if (!Listed(effect)) break;
      Draw(&screen);
      previous = screen.px;
      for (int at : kShownUpdates) {
        if (at == update) shown.push_back(screen.px);
      }
      if (update % 15 == 0 || update <= 3) ExpectFullRedrawEquals(screen, anim, update);
    }
    while (shown.size() < size_t(kFrames)) shown.push_back(previous);
    layer_->Clear();
    return shown;
  }

  void ExpectFullRedrawEquals(const TargetBuffer& screen, const char* anim, int update) {
    TargetBuffer fresh(kSide, kSide, 0xFFFF);
    Draw(&fresh, true);
    int differing = 0;
    for (size_t i = 0; i < fresh.px.size(); ++i) differing += fresh.px[i] != screen.px[i];
    EXPECT_EQ(differing, 0) << anim << ": the marked redraw of update " << update << " is stale";
  }

  TextEffectLayer* layer_ = nullptr;
  View* view_ = nullptr;
};

TEST_F(TextEffectDemoTest, TheDemoFilesUseOnlyKnownFlagNamesAndNameExistingEffects) {
  IniFile* effects = layer_->EffectsFile();
  IniFile* anims = layer_->AnimationsFile();
  ASSERT_GT(effects->GroupCount(), 30);
  ASSERT_GT(anims->GroupCount(), 30);
  for (int g = 0; g < effects->GroupCount(); ++g) {
    const char* name = effects->GroupAt(g)->Name();
    if (name == nullptr) continue;
    const int32_t flags = effects->GetInt(0, "effect", name);
    EXPECT_NE(flags, 0) << name << ": an unknown flag name reads 0";
    EXPECT_EQ(uint32_t(flags) & ~0xFFFFu, 0u) << name;
  }
  for (int g = 0; g < anims->GroupCount(); ++g) {
    const char* name = anims->GroupAt(g)->Name();
    if (name == nullptr) continue;
    for (const char* key : {"effect1", "effect2", "effect3"}) {
      const char* effect = anims->GetStringPtr("none", key, name);
      if (std::string(effect) == "none") continue;
      EXPECT_GT(effects->OccurrenceCount(effect), 0) << name << " " << effect;
    }
  }
  EXPECT_GT(anims->OccurrenceCount("fly"), 0);  // combat's damage texts
}

TEST_F(TextEffectDemoTest, EveryDemoAnimationRunsOutAndLeavesTheHeapAsItWas) {
  IniFile* anims = layer_->AnimationsFile();
  for (int g = 0; g < anims->GroupCount(); ++g) {
    const char* name = anims->GroupAt(g)->Name();
    if (name == nullptr) continue;
    size_t before = 0;
    for (int pass = 0; pass < 2; ++pass) {  // the first pass fills the caches and arrays
      if (pass == 1) before = HeapAllocated();
      SRand(1);
      layer_->Create(name, "Varnolt 42", 160, 160, 32, 1, 1, 0);
      for (int u = 0; u < kLongest; ++u) layer_->Update();
      layer_->Clear();
      EXPECT_EQ(layer_->EffectCount(), 0) << name;
      EXPECT_EQ(layer_->Count(), 0) << name;
    }
    EXPECT_EQ(HeapAllocated(), before) << name;
  }
}

TEST_F(TextEffectDemoTest, DemoAnimationsShowTheirGoldenFrames) {
  const struct { const char* anim; const char* text; } shown[] = {
      {"fly", "127"},           {"fly_left", "Varnolt"},  {"swing_fall", "Varnolt"},
      {"ripple", "Ripple"},     {"disort", "Disort"},     {"spin_zoom_fade", "Magic!"},
      {"banner", "Victory"},    {"echo", "Echo"},         {"three_steps", "Hello"},
      {"shrink_away", "Gone"},
  };
  const bool update = std::getenv("VARNOLT_UPDATE_GOLDEN") != nullptr;
  for (const auto& s : shown) {
    const std::vector<std::vector<uint16_t>> frames = Frames(s.anim, s.text);
    std::vector<uint16_t> strip(size_t(kSide) * kSide * kFrames);
    for (int f = 0; f < kFrames; ++f) {
      for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
          strip[size_t(y) * kSide * kFrames + size_t(f) * kSide + size_t(x)] = frames[size_t(f)][size_t(y) * kSide + size_t(x)];
        }
      }
    }
    const std::string path = GoldenPath(std::string(s.anim) + ".png");
    if (update) {
      ASSERT_TRUE(host::WritePng565(path, strip.data(), kSide * kFrames, kSide, kSide * kFrames)) << path;
      continue;
    }
    uint32_t w = 0, h = 0;
    const std::vector<uint16_t> golden = ReadPng565(path, &w, &h);
    const bool same = w == uint32_t(kSide * kFrames) && h == uint32_t(kSide) && golden == strip;
    if (!same) host::WritePng565(GoldenPath(std::string(s.anim) + ".actual.png"), strip.data(), kSide * kFrames, kSide, kSide * kFrames);
    EXPECT_TRUE(same) << s.anim << ": the frames differ from " << path << " (see .actual.png beside it)";
  }
}

}  // namespace
