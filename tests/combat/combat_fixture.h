// Fixture for the action player: an archive of action and effect files a
// test writes, a 320 x 320 View with the fighters' reference layer (depth
// 100) holding two fighters of "fighters/f.spr" (20 x 10 frames, eight of
// them, each frame its own colour), the resource caches, and recording
// stand-ins for the effect objects: every call they get goes into one log,
// and each Update answers from a script (then a default).
//
// The fighter's animations (delay 0, one frame per Animate):
//   Idle   loop "AB"                    (a plain loop: an idle)
//   Attack intro "CDE"                  (ends)
//   Swing  intro "CD", loop "AB"        (settles in its loop)
//   Damage4, Back2: intro "FG", "H"     (the posed hits)
//   Trail  intro "CDEF"                 (the animation an ANIMTRAIL plays)
#pragma once

#include <map>
#include <string>
#include <vector>

#include "combat/action_player.h"
#include "combat/effect_object.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/view.h"
#include "tests/gfx/gfx_files_fixture.h"

namespace combattest {

inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// What the next Updates of each stand-in kind answer (front first), and
// what they answer after that.
struct Script {
  std::vector<int32_t> answers;
  int32_t otherwise = 1;
  int32_t Next() {
    if (answers.empty()) return otherwise;
    const int32_t a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
};

inline std::map<std::string, Script>& Scripts() {
  static std::map<std::string, Script> scripts;
  return scripts;
}

inline std::string Steps(const EffectStep& s) {
  std::string out = s.finishing ? "finishing" : "running";
  if (s.dx != 0 || s.dy != 0) out += " " + std::to_string(s.dx) + "," + std::to_string(s.dy);
  return out;
}

// The shared behaviour of the three stand-in shapes.
struct Recorder {
  std::string kind;
  Sprite* target;
  void Say(const std::string& what) const { Log().push_back(kind + " " + what); }
  int32_t Answer(const EffectStep& s) const {
    Say("update " + Steps(s));
    return Scripts()[kind].Next();
  }
};

class StubObject : public EffectObject {
 public:
  explicit StubObject(Recorder r) : r_(r) {}
  ~StubObject() override { r_.Say("deleted"); }
  int32_t Update(const EffectStep& s) override { return r_.Answer(s); }
  void Release() override { r_.Say("released"); }
  void ForgetTarget() override {
    r_.Say("forgets its target");
    r_.target = nullptr;
  }
  Sprite* Target() const { return r_.target; }

 private:
  Recorder r_;
};

class StubParticles : public ParticleEffect {
 public:
  explicit StubParticles(Recorder r) : r_(r) {}
  ~StubParticles() override { r_.Say("deleted"); }
  int32_t Update(const EffectStep& s) override { return r_.Answer(s); }
  void Release() override { r_.Say("released"); }
  void ForgetTarget() override { r_.Say("forgets its target"); }
  void SetOrigin(int32_t x, int32_t y) override { r_.Say("origin " + std::to_string(x) + "," + std::to_string(y)); }
  void Spawn() override { r_.Say("spawn"); }

 private:
  Recorder r_;
};

class StubCircle : public CircleEffect {
 public:
  explicit StubCircle(Recorder r, int32_t maxStep) : r_(r), maxStep_(maxStep) {}
  ~StubCircle() override { r_.Say("deleted"); }
  int32_t Update(const EffectStep& s) override { return r_.Answer(s); }
  void Release() override { r_.Say("released"); }
  void ForgetTarget() override {}
  EffectPoint Next(int32_t step) override { return EffectPoint{step * 10, 0}; }
  int32_t MaxStep() const override { return maxStep_; }

 private:
  Recorder r_;
  int32_t maxStep_;
};

// The values a stand-in was made from, by kind (the last one made).
inline std::map<std::string, EffectSetup>& Setups() {
  static std::map<std::string, EffectSetup> setups;
  return setups;
}
inline std::map<std::string, EffectParams>& Made() {
  static std::map<std::string, EffectParams> made;
  return made;
}
// The texts of those values (the file's own copies go with the file).
struct MadeTexts {
  std::string sprite, sprite1, sprite2;
};
inline std::map<std::string, MadeTexts>& Texts() {
  static std::map<std::string, MadeTexts> texts;
  return texts;
}
inline std::string TextOf(const char* t) { return t != nullptr ? t : "<none>"; }

inline void Remember(const char* kind, const EffectSetup& s) {
  Setups()[kind] = s;
  Setups()[kind].params = nullptr;
  EffectParams p = *s.params;
  Texts()[kind] = MadeTexts{TextOf(p.sprite), TextOf(p.sprite1), TextOf(p.sprite2)};
  p.sprite = p.sprite1 = p.sprite2 = nullptr;
  p.points = nullptr;
  Made()[kind] = p;
  Log().push_back(std::string(kind) + " made");
}

template <const char* kKind>
EffectObject* MakeStub(const EffectSetup& s) {
  Remember(kKind, s);
  return new StubObject(Recorder{kKind, s.target});
}

inline ParticleEffect* MakeStubParticles(const EffectSetup& s) {
  Remember("particles", s);
  return new StubParticles(Recorder{"particles", nullptr});
}

inline CircleEffect* MakeStubCircle(const EffectSetup& s) {
  Remember("circle", s);
  return new StubCircle(Recorder{"circle", nullptr}, s.params->maxStep);
}

constexpr char kWave[] = "wave", kAura[] = "aura", kTrail[] = "trail", kChanger[] = "changer",
               kResize[] = "resize", kDizzy[] = "dizzy", kSnake[] = "snake", kGhost[] = "ghost",
               kGlow[] = "glow", kBolt[] = "bolt", kFlare[] = "flare";

inline EffectFactories StubFactories() {
  EffectFactories f{};
  f.particleSys = MakeStubParticles;
  f.circlePath = MakeStubCircle;
  f.pixelWave = MakeStub<kWave>;
  f.pixelAura = MakeStub<kAura>;
  f.animTrail = MakeStub<kTrail>;
  f.colorChanger = MakeStub<kChanger>;
  f.resizeSprite = MakeStub<kResize>;
  f.dizzy = MakeStub<kDizzy>;
  f.snake = MakeStub<kSnake>;
  f.ghost = MakeStub<kGhost>;
  f.specialEffect = MakeStub<kGlow>;
  f.lightning = MakeStub<kBolt>;
  f.lensFlair = MakeStub<kFlare>;
  return f;
}

// The fighter sheet: eight 20 x 10 frames, frame k filled with colour k + 1.
inline std::string FighterBmp() {
  bmp::Image image(20, 80);
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 20; ++x) image.At(x, y) = 0xFF000000u | uint32_t(0x102030 * (y / 10 + 1));
  }
  const std::vector<uint8_t> bytes = bmp::Encode(image, 24);
  return std::string(bytes.begin(), bytes.end());
}

constexpr char kFighterSpr[] =
    "bmp = \"fighters/f.bmp\"\n"
    "Stripes = 10\n"
    "Animation = \"Idle\", 0, \"\", \"AB\", \"\"\n"
    "Animation = \"Attack\", 0, \"CDE\", \"\", \"\"\n"
    "Animation = \"Swing\", 0, \"CD\", \"AB\", \"\"\n"
    "Animation = \"Damage4\", 0, \"FG\", \"\", \"\"\n"
    "Animation = \"Back2\", 0, \"H\", \"\", \"\"\n"
    "Animation = \"Trail\", 0, \"CDEF\", \"\", \"\"\n";

}  // namespace combattest

class ActionTest : public GfxFilesTest {
 protected:
  void TearDown() override {
    delete player_;
    player_ = nullptr;
    delete view_;
    view_ = nullptr;
    gEffectFactories = saved_;
    combattest::Log().clear();
    combattest::Scripts().clear();
    combattest::Setups().clear();
    combattest::Made().clear();
    combattest::Texts().clear();
    GfxFilesTest::TearDown();
  }

  // Files as "archive/name" -> text; the fighter sheet, a dragonfly head
  // and a lens-flare light are always there (the test's own when it gives
  // them).
  void Start(const std::map<std::string, std::string>& files, bool stubs = true) {
    testzip::ZipBuilder zip;
    std::map<std::string, std::string> all = files;  // a test's own head and light come first
    all.insert({"combat/fej.spr", "bmp = \"fighters/f.bmp\"\nStripes = 10\n"});
    all.insert({"gfx/light.spr", "bmp = \"fighters/f.bmp\"\n"});
    zip.Stored("fighters/f.bmp", combattest::FighterBmp()).Stored("fighters/f.spr", combattest::kFighterSpr);
    for (const auto& f : all) zip.Stored(f.first, f.second);
    GfxFilesTest::Start(zip);
    saved_ = gEffectFactories;
    if (stubs) gEffectFactories = combattest::StubFactories();
    view_ = new View();
    view_->SetSize(320, 320);
    layer_ = new Layer();
    view_->AddDrawable(layer_, 100);
    hero_ = Fighter(280, 200);
    monster_ = Fighter(40, 200);
    player_ = new ActionPlayer("actions.txt", "effects.txt", nullptr);
  }

  Sprite* Fighter(int32_t x, int32_t y, uint32_t flags = 0) {
    return layer_->AddSpriteFromFile("fighters/f.spr", x, y, 100, 0, flags, 0);
  }

  // An action file of one section.
  static std::pair<std::string, std::string> Action(const std::string& name, const std::string& body) {
    return {"actions/" + name + ".txt", "[" + name + "]\n" + body};
  }
  static std::pair<std::string, std::string> Effect(const std::string& name, const std::string& body) {
    return {"effects/" + name + ".txt", "[" + name + "]\n" + body};
  }

  int32_t Add(const char* name, int32_t wanted = 0, int32_t pose = -1) {
    return player_->AddAction(name, layer_, hero_, monster_, wanted, pose);
  }
  const CombatAction& First() const {
    EXPECT_GT(player_->Count(), 0) << "the action is gone";
    return player_->ActionAt(0);
  }
  // The state of the first action's first effect cue; "gone" once removed.
  std::string EffectState() const {
    return player_->Count() == 0 ? "gone" : std::to_string(player_->ActionAt(0).effects[0].state);
  }
  void Run(int updates) {
    for (int i = 0; i < updates; ++i) player_->Update();
  }

  View* view_ = nullptr;
  Layer* layer_ = nullptr;
  Sprite* hero_ = nullptr;
  Sprite* monster_ = nullptr;
  ActionPlayer* player_ = nullptr;
  EffectFactories saved_{};
};
