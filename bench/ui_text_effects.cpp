// A 320 x 320 screen full of text effects, in gemfont from the demo
// archive: five rows of letters that turn, zoom and fade, five rows of
// rippling letters (the wave repaints every letter's bitmap), and five rows
// of whole texts turning and bobbing, about 300 letters in all. A frame is
// TextEffectLayer::Update and the five bands of a full redraw. The floor is
// the same sprites frozen where they stand (positions, zooms, angles,
// alphas) in a plain Layer, drawn the same way: the blitters alone. The
// cost of a frame follows the effects' cycles, above all the whole texts'
// turn of 360 updates (a line turned by 45 degrees covers six times the
// pixels of a level one), so both run ten whole turns over the same frames:
// before each floor frame, untimed, the effects take their step and the
// frozen sprites are posed as the effects' sprites now stand.
// The memcpy of one frame's pixels is the cost of merely touching the
// screen. Goal: an effect frame within 1.3 x the frozen frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/demo_module.h"
#include "engine/ini_file.h"
#include "engine/random.h"
#include "gfx/background.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/view.h"
#include "tests/support/view_bands.h"
#include "ui/text_effect_layer.h"

namespace {

constexpr int32_t kSide = 320;
constexpr int kRowsEach = 5;        // of each kind: 15 rows of 21 pixels fill the screen
constexpr int32_t kRowStep = 21;
constexpr int kWarmUpdates = 120;   // every effect past its start
constexpr int kTurn = 360;         // updates of the whole texts' turn

const char kEffects[] =
    "[spin]\neffect = LETTER_ROTATE|LETTER_ZOOM|LETTER_ALPHA_FADEINOUT\nROTATION_STEP = 6\n"
    "ROTATION_WAIT = 0\nROTATION_FOLLOWUP = 1\nROTATION_REPEAT = -1\nZOOM_MAX = 1536\nZOOM_STEP = 16\n"
    "ZOOM_WAIT = 0\nZOOM_REPEAT = -1\nALPHA_SPEED = 1\nALPHA_STEP = 1\nALPHA_REPEAT = 0\n"
    "[wave]\neffect = LETTER_PIXEL_SINUS\nPIX_WAVE_MAX = 6\nPIX_WAVE_FREQ = 30\nPIX_WAVE_SPEED = 20\n"
    "[text]\neffect = TEXT_ROTATE|TEXT_MOVE_SINUS\nROTATION_STEP = 1\nSINUS_WAVEMAX = 3\n";
const char kAnims[] =
    "[spin]\neffect1 = \"spin\"\ntime1 = -1\n[wave]\neffect1 = \"wave\"\ntime1 = -1\n"
    "[text]\neffect1 = \"text\"\ntime1 = -1\n";
const char* const kLines[] = {"Varnolt strikes 1234", "The bats take 56 hp", "Critical hit: 9999!",
                              "Level up: strength+2", "Potion heals 40 hp"};

// Where a sprite stands and how it is drawn.
struct Pose {
  int32_t x, y, w, h, alpha, zoom, rotation;
  uint32_t flags;
};

// The module bound to a launcher over the demo archive, with a view of
// the effects and a view of their frozen copies.
struct Screen {
  benchdemo::DemoModule module;
  std::vector<uint16_t> pixels = std::vector<uint16_t>(size_t(kSide) * kSide);
  View* effectsView = nullptr;
  View* frozenView = nullptr;
  Layer* frozen = nullptr;
  TextEffectLayer* effects = nullptr;
  int letters = 0;

  Screen() {
    SRand(1);
    effectsView = NewView();
    effects = new TextEffectLayer;
    effectsView->AddDrawable(effects, 1);
    effects->EffectsFile()->Parse(kEffects);
    effects->AnimationsFile()->Parse(kAnims);
    FillScreen();
    for (int u = 0; u < kWarmUpdates; ++u) effects->Update();
    frozenView = NewView();
    frozen = new Layer;
    frozenView->AddDrawable(frozen, 1);
    for (int i = 0; i < effects->Count(); ++i) Freeze(frozen, effects->At(i));
  }

  // The frozen sprites, in the effects' order, posed as the effects' stand.
  void Mirror() {
    for (int i = 0; i < frozen->Count(); ++i) Apply(PoseOf(effects->At(i)), frozen->At(i));
  }

  static View* NewView() {
    View* v = new View;
    v->SetSize(kSide, kSide);
    Background* b = new Background;
    v->AddDrawable(b, 0);
    b->SetColor(0x18E3);
    return v;
  }

  void FillScreen() {
    const char* const kinds[] = {"spin", "wave", "text"};
    int row = 0;
    for (const char* kind : kinds) {
      for (int k = 0; k < kRowsEach; ++k, ++row) {
        const char* line = kLines[k];
        effects->Create(kind, line, kSide / 2, 12 + row * kRowStep, 32, 0, 1, 0);
        letters += int(strlen(line));
      }
    }
  }

  static Pose PoseOf(const Sprite* s) {
    return Pose{s->x, s->y, s->w, s->h, s->alpha, s->zoom, s->rotation, s->flags};
  }
  static void Apply(const Pose& p, Sprite* s) {
    s->x = p.x;
    s->y = p.y;
    s->w = p.w;
    s->h = p.h;
    s->alpha = p.alpha;
    s->zoom = p.zoom;
    s->rotation = p.rotation;
    s->flags = p.flags;
  }
  // A sprite drawn as the effect's sprite stands now, sharing its picture.
  static void Freeze(Layer* frozen, const Sprite* s) {
    Sprite* c = new Sprite(*s);
    frozen->AddSprite(c, s->x, s->y, s->z, 0, 0, 0);
    Apply(PoseOf(s), c);
  }

  void Redraw(View* view) { DrawViewBands(view, pixels.data(), kSide, kSide, true); }
};

Screen& TheScreen() {
  static Screen* screen = new Screen;  // kept to the end: the module owns its heap
  return *screen;
}

void BM_TextEffectFrame(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) {
    s.effects->Update();
    s.Redraw(s.effectsView);
    benchmark::DoNotOptimize(s.pixels.data());
  }
  state.counters["letters"] = s.letters;
  state.counters["sprites"] = s.effects->Count();
}
BENCHMARK(BM_TextEffectFrame)->Unit(benchmark::kMicrosecond)->Iterations(10 * kTurn);

void BM_FrozenLayerFrame(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) {
    state.PauseTiming();
    s.effects->Update();
    s.Mirror();
    state.ResumeTiming();
    s.Redraw(s.frozenView);
    benchmark::DoNotOptimize(s.pixels.data());
  }
}
BENCHMARK(BM_FrozenLayerFrame)->Unit(benchmark::kMicrosecond)->Iterations(10 * kTurn);

void BM_FrameMemcpy(benchmark::State& state) { benchdemo::CopyFrames(state, TheScreen().pixels); }
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
