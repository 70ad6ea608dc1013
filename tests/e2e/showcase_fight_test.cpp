// The showcase fight through the module's entry: from the main menu's "New
// game" the walk (tests/e2e/scripts/showcase_walk.txt, keys only) goes from
// the village onto the Hills, takes the storm kit and meets the Storm
// witch; then the driver (tests/e2e/showcase_driver.h) plays the plan of
// data/README.md's "The storm kit", keying only in the hero's turn, and
// writes the script it played. The run's options are varnolt-run's own
// flags, so the real varnolt-run replays that script to the same hashes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "combat/action_player.h"
#include "combat/combat_state.h"
#include "game/game.h"
#include "game/item.h"
#include "host/headless_runner.h"
#include "host/picture_hash.h"
#include "host/png_writer.h"
#include "tests/e2e/demo_screens.h"
#include "tests/e2e/showcase_cues.h"
#include "tests/e2e/showcase_driver.h"
#include "tests/support/run_command.h"
#include "tests/support/walk_startup.h"

namespace {

// The action player's watchdog ends a cue after this many finishing steps.
constexpr int32_t kWatchdogSteps = 600;

const std::vector<std::string> kKit = {"Storm blade",  "Storm spear",  "Storm hammer",  "Venom wand",
                                       "Spirit wand",  "Thunder wand", "Storm draught", "Iron draught"};
constexpr size_t kMoreBlades = 6;  // the kit leaves her 40 at the worst; a blade does 46 at the least

// The kit once, in the order of data/README.md, acted on by the select
// key, then the Storm blade by the action key until the witch falls.
std::vector<PlanMove> Plan() {
  std::vector<PlanMove> plan;
  const int32_t categories[] = {0, 0, 0, 1, 1, 1, 2, 2};
  for (size_t i = 0; i < kKit.size(); ++i) plan.push_back({categories[i], kKit[i].c_str(), "select"});
  for (size_t i = 0; i < kMoreBlades; ++i) plan.push_back({0, "Storm blade", "action"});
  return plan;
}

// The moments hashed: a type's first start + 8, a hero's move's result (the
// move's end + 2), the reward page (+ 20).
constexpr uint32_t kAfterStart = 8, kAfterResult = 2, kIntoReward = 20;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// varnolt-run's flags for a run over the demo archive on that screen; the
// in-process runs read the same flags.
std::vector<std::string> RunFlags(const Screen& screen) {
  return {"--data", VARNOLT_BINARY_DIR "/data.zip", "--display", std::string(1, screen.mode), "--screen",
          std::to_string(screen.width) + "x" + std::to_string(screen.height), "--heap", "24"};
}

host::RunOptions OptionsOf(const std::vector<std::string>& flags) {
  std::vector<std::string> args = {"varnolt-run"};
  args.insert(args.end(), flags.begin(), flags.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  host::RunOptions o;
  bool help = false;
  EXPECT_EQ(host::ParseRunFlags(int(argv.size()), argv.data(), &o, &help), "");
  o.quiet = true;
  return o;
}

// What one run showed, looked at before every frame.
struct ShowcaseRun {
  host::RunResult result;
  std::string script;                        // what the driver played, walk and fight
  std::map<std::string, uint32_t> moments;   // "type 4", "result 2", "reward" -> frame
  std::map<uint32_t, uint32_t> hashes;       // frame -> CRC-32 of its picture
  std::vector<std::string> moves;            // the hero's move items, in order
  std::vector<std::string> states;           // the states entered, in order
  CueWatch cues;
  bool ranOut = false, fell = false;
  int32_t lastPhase = 0;
};

class Showcase : public ::testing::Test {
 protected:
  void TearDown() override { ForgetWalkGlobals(); }

  // The driver plays the walk and the plan (driven) or the run replays
  // `script` as it is; the moments' pictures are hashed and written as PNGs.
  ShowcaseRun Play(const Screen& screen, bool driven, const std::string& script) {
    ShowcaseRun run;
    host::RunOptions o = OptionsOf(RunFlags(screen));
    const host::ScriptResult loaded = host::ParseInputScript(script, "showcase", KeysOf(screen));
    EXPECT_TRUE(loaded.error.empty()) << loaded.error;
    o.script = loaded;
    o.frames = driven ? kMaxFrames : loaded.end.frame;
    ShowcaseDriver driver(Plan(), script, KeysOf(screen));
    host::HeadlessRunner runner(o);
    runner.SetBeforeFrame([&](host::Launcher& launcher, uint32_t frame) {
      if (frame == 0 || gGame == nullptr) return;
      Look(run, screen, launcher, frame - 1);
      if (driven) driver.Step(runner, gGame, frame);
    });
    run.result = runner.Run();
    run.script = driven ? driver.Script() : script;
    run.ranOut = driver.RanOut();
    return run;
  }
  ShowcaseRun Drive(const Screen& screen) { return Play(screen, true, ReadText(ScriptPath("showcase_walk"))); }

  // After `frame`: its picture when a moment wants it, then what it shows.
  void Look(ShowcaseRun& run, const Screen& screen, host::Launcher& launcher, uint32_t frame) {
    for (const auto& moment : run.moments) {
      if (moment.second != frame || run.hashes.count(frame) != 0) continue;
      const host::Picture picture = host::LauncherPicture(launcher);
      run.hashes[frame] = host::PictureCrc(picture);
      host::WritePng565(ShotPath("showcase", "fight", screen, frame), picture.pixels.data(), picture.width,
                        picture.height, picture.width);
    }
    const GameState* state = gGame->CurrentState();
    const char* name = state != nullptr ? state->Name() : "none";
    if (run.states.empty() || run.states.back() != name) run.states.push_back(name);
    const bool fighting = StateIsNamed(state, "Combat");
    run.cues.Look(AsActionPlayer(gGame->ActionPlayer()), frame, fighting);
    for (int32_t t = 0; t < EffectType::kCount; ++t) {
      if (run.cues.FirstStart(t) == frame) run.moments.emplace("type " + std::to_string(t), frame + kAfterStart);
    }
    if (fighting) LookAtFight(run, *static_cast<const CombatState*>(state), frame);
  }

  void LookAtFight(ShowcaseRun& run, const CombatState& fight, uint32_t frame) {
    const int32_t phase = fight.Phase();
    if (phase == kPhaseHeroMove && run.lastPhase != kPhaseHeroMove) {
      const Item* item = fight.MoveItem();
      run.moves.push_back(item != nullptr && item->name != nullptr ? item->name : "?");
    }
    if (phase != kPhaseHeroMove && run.lastPhase == kPhaseHeroMove) {
      run.moments.emplace("result " + std::to_string(run.moves.size()), frame + kAfterResult);
    }
    if (phase == kPhaseMonsterFades) run.fell = true;
    if (phase == kPhaseTimedWait && fight.NextPhase() == kPhaseLeave && fight.Reward().xp != 0) {
      run.moments.emplace("reward", frame + kIntoReward);
    }
    run.lastPhase = phase;
  }

  static constexpr uint32_t kMaxFrames = 4000;
};

// The frames of the named moments, in order (0: not reached).
std::vector<uint32_t> FramesOf(const ShowcaseRun& run, const std::vector<std::string>& names) {
  std::vector<uint32_t> frames;
  for (const std::string& n : names) {
    const auto it = run.moments.find(n);
    frames.push_back(it != run.moments.end() ? it->second : 0);
  }
  return frames;
}

// varnolt-run's --hash lines: frame -> CRC-32.
std::map<uint32_t, uint32_t> HashLines(const std::string& output) {
  std::map<uint32_t, uint32_t> hashes;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    unsigned frame = 0, crc = 0;
    if (sscanf(line.c_str(), "frame %u crc32 %x", &frame, &crc) == 2) hashes[frame] = crc;
  }
  return hashes;
}

// Every moment of the 'P' table, then the few of 'L' and 'Q'.
std::vector<std::string> AllMoments() {
  std::vector<std::string> names;
  for (int32_t t = 0; t < EffectType::kCount; ++t) names.push_back("type " + std::to_string(t));
  for (size_t m = 1; m <= kKit.size() + 4; ++m) names.push_back("result " + std::to_string(m));
  names.push_back("reward");
  return names;
}
const std::vector<std::string> kFewMoments = {"type 1", "type 10", "type 13", "result 8", "reward"};

// ---- golden frames ----
//
// The picture at each moment on 'P' (every type's first start + 8 frames,
// each of the hero's moves' results, the reward page) and a few on 'L' and
// 'Q'; the run's PNGs are varnolt_showcase_fight_<mode>_<frame>.png in the
// test's temporary folder. A new table, when a picture was meant to change:
//   VARNOLT_PRINT_GOLDEN=1 build/tests/e2e_tests --gtest_filter='Showcase*'
struct ShowcaseGolden {
  const Screen* screen;
  const std::vector<std::string>* names;
  GoldenHashes hashes;
};

const std::vector<std::string> kAllMoments = AllMoments();

const ShowcaseGolden kGolden[] = {
    {&kSquare, &kAllMoments, {
      {747, 0xE9DB5009}, {675, 0xD80760A3}, {918, 0xCE1997E7}, {674, 0x9E65B87E}, {702, 0x4CBA9454},
      {704, 0x8F556FF8}, {807, 0x8187A5FD}, {677, 0x36BDCEEB}, {679, 0x72DA2C8D}, {851, 0xEE790EC1},
      {921, 0x9F2AB528}, {702, 0x4CBA9454}, {674, 0x9E65B87E}, {983, 0x6828B036}, {674, 0x9E65B87E},
      {674, 0x9E65B87E}, {920, 0x44EEE70C}, {676, 0x825C743E}, {749, 0x6D3141E3}, {702, 0x4CBA9454},
      {761, 0xE470F3D3}, {807, 0x8187A5FD}, {874, 0xC9923DEB}, {938, 0x7DC845B5}, {986, 0xEC755BA6},
      {1032, 0x4A87D774}, {1070, 0x063D05C6}, {1118, 0xF593C654}, {1156, 0xA4F4FEB5}, {1194, 0x8BE178B8},
      {1233, 0x43E096DE}, {1270, 0xCCCF9E83}}},
    {&kWide, &kFewMoments, {
      {675, 0xF2F2271F}, {921, 0x11EF18E2}, {983, 0x7F80E226}, {1070, 0x433D08B2}, {1270, 0xE8D1079A}}},
    {&kTall, &kFewMoments, {
      {675, 0x78C74A03}, {921, 0xE37692C5}, {983, 0xC2F36708}, {1070, 0xE7A2E317}, {1270, 0xF0ED2E11}}},
};

void CheckMoments(const ShowcaseGolden& g, const ShowcaseRun& run) {
  const bool print = getenv("VARNOLT_PRINT_GOLDEN") != nullptr;
  const std::vector<uint32_t> frames = FramesOf(run, *g.names);
  GoldenHashes want = g.hashes;
  if (print) {
    want.clear();
    for (uint32_t f : frames) want.push_back({f, 0});
  }
  ASSERT_EQ(want.size(), frames.size()) << "one hash a moment";
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], want[i].first) << (*g.names)[i];
  CheckGolden(std::string("{&k") + g.screen->name + ", &k" + (g.names == &kAllMoments ? "All" : "Few") + "Moments, ",
              want, run.hashes, print, [&](uint32_t f) { return ShotPath("showcase", "fight", *g.screen, f); });
}

// The witch outlasts the kit and falls to the blades; the fight's every
// effect type starts, no cue is left to the watchdog, and varnolt-run plays
// the script the driver wrote to the same pictures, as does a second run.
TEST_F(Showcase, TheStormKitFightStartsEveryTypeAndVarnoltRunReplaysIt) {
  const ShowcaseRun run = Drive(kSquare);
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_FALSE(run.ranOut) << "the witch still stood after the plan";
  ASSERT_GT(run.moves.size(), kKit.size()) << "the kit alone does not fell her";
  EXPECT_EQ(std::vector<std::string>(run.moves.begin(), run.moves.begin() + kKit.size()), kKit);
  for (size_t m = kKit.size(); m < run.moves.size(); ++m) EXPECT_EQ(run.moves[m], "Storm blade") << m;
  EXPECT_TRUE(run.fell);
  EXPECT_EQ(run.moments.count("reward"), 1u) << "the reward page";
  EXPECT_EQ(run.states, (std::vector<std::string>{"Menu", "Walking", "Menu", "Walking", "Menu", "Walking", "Item",
                                                  "Walking", "Item", "Walking", "Item", "Walking", "Item", "Walking",
                                                  "Item", "Walking", "Item", "Walking", "Item", "Walking", "Item",
                                                  "Walking", "Combat", "Walking"}));
  for (int32_t t = 0; t < EffectType::kCount; ++t) EXPECT_NE(run.cues.FirstStart(t), CueWatch::kUnseen) << "type " << t;
  EXPECT_LT(run.cues.LongestFinishing(), kWatchdogSteps) << "a cue was ended by the watchdog";
  EXPECT_EQ(run.cues.ActionsOpen(), 0u) << "the action player holds nothing after the fight";
  EXPECT_EQ(run.cues.FreedAtLeave(), 0) << "the last rounds ended the round-counted cues before the fight did";
  CheckMoments(kGolden[0], run);

  const std::string script = testing::TempDir() + "varnolt_showcase_fight_P.txt";
  std::ofstream(script, std::ios::binary) << run.script;
  std::string frames;
  for (const auto& [frame, crc] : run.hashes) frames += (frames.empty() ? "" : ",") + std::to_string(frame);
  std::string command = datatest::ShellQuoted(VARNOLT_RUN_BINARY);
  for (const std::string& flag : RunFlags(kSquare)) command += " " + datatest::ShellQuoted(flag);
  command += " --script " + datatest::ShellQuoted(script) + " --hash " + frames;
  std::string output;
  ASSERT_EQ(datatest::RunCommand(command, &output), 0) << output;
  EXPECT_EQ(HashLines(output), run.hashes) << "varnolt-run over " << script;

  const ShowcaseRun again = Play(kSquare, false, run.script);
  EXPECT_EQ(again.moments, run.moments);
  EXPECT_EQ(again.hashes, run.hashes) << "not repeatable";
}

TEST_F(Showcase, AFewMomentsOnTheWideAndTallScreens) {
  for (const ShowcaseGolden& g : kGolden) {
    if (g.screen == &kSquare) continue;
    SCOPED_TRACE(g.screen->name);
    const ShowcaseRun run = Drive(*g.screen);
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_TRUE(run.fell);
    EXPECT_EQ(run.states.back(), "Walking");
    CheckMoments(g, run);
  }
}

}  // namespace
