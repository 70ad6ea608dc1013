// The data builder's action and effect checker: each refusal with a small
// file, files that follow every rule, names given elsewhere, and the demo
// archive's own actions.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/data/scratch_data.h"
#include "tools/data_builder/action_check.h"
#include "tools/data_builder/build_error.h"

namespace {

// The archive's member names as the checker looks them up: lower case with forward slashes. A data
// file may write SFX\\Hit.wav and still match, so the checker has to normalise a path first. The
// sprite kakukk is left out on purpose of the cases that expect its absence to be refused.
const std::set<std::string> kNames = {"effects/boom.txt", "sfx/hit.wav", "actions/a.txt", "gfx/b.spr",
                                      "gfx/light1.spr", "gfx/light2.spr", "gfx/spark.spr"};

std::string ActionRefusal(const std::string& body) {
  try {
    databuild::CheckActionFile("[a]\n" + body, "actions/a.txt", "a", kNames);
  } catch (const databuild::BuildError& e) {
    return e.what();
  }
  return "";
}

std::string EffectRefusal(const std::string& body) {
  try {
    databuild::CheckEffectFile("[e]\n" + body, "effects/e.txt", "e", kNames);
  } catch (const databuild::BuildError& e) {
    return e.what();
  }
  return "";
}

TEST(ActionCheck, RefusesEachBrokenActionLine) {
  // A doubled backslash in the data file stands for one, which the C++ literals double again: the
  // message for the missing sound shows a single backslash. An empty value between commas keeps
  // its position, so the missing sound file is still reported as value 3.
  const struct {
    std::string body;
    std::string message;  // after "actions/a.txt:"
  } cases[] = {
      {"Shout = 1\n", "2: unknown key 'shout'"},
      {"ShowResult = 1\nShowResult = 2\n", "3: ShowResult given twice"},
      {"ShowResult = -1\n", "2: ShowResult of -1"},
      {"ShowResult = \"x\"\n", "2: value 1 is ShowResult: a number"},
      {"Effect = ON_SPRITE3, 0, 0, \"boom\"\n", "2: unknown keyword ON_SPRITE3"},
      {"Effect = 2, 0, 0, \"boom\"\n", "2: a target (ON_SPRITE1 or ON_SPRITE2) of 2"},
      {"Effect = 0, -1, 0, \"boom\"\n", "2: a start frame of -1"},
      {"Effect = 0, 0, 0, \"gone\"\n", "2: the effect 'gone' (effects/gone.txt) is not in the archive"},
      {"Effect = 0, 0, \"boom\"\n", "2: Effect takes 4 or 5 values, not 3"},
      {"Effect = 0, 0, 0, \"boom\", 8\n", "2: a mask of 8"},
      {"Effect = 0, 0, 0, boom\n", "2: unknown keyword boom"},
      {"Animation = 0, 0, \"Hit\", 1, 2\n", "2: Animation takes 3 or 4 values, not 5"},
      {"Animation = 0, 0, 7\n", "2: value 3 is the animation's name: a quoted name"},
      {"Sound = 0, 256, \"sfx\\\\hit.wav\"\n", "2: a volume of 256"},
      {"Sound = 0, 200, \"sfx\\\\gone.wav\"\n", "2: 'sfx\\gone.wav' is not in the archive"},
      {"Sound = 0, 200, \"sfx\\\\hit.wav\" 4\n", "2: '4' after a value"},
      {"Sound = 0, 200, \"sfx\\\\hit.wav\n", "2: an unclosed quote"},
      {"Sound = 0, 200, , 1\n", "2: value 3 is the sound file"},
      {"Sound = 0, 200, \"sfx\\\\hit.wav\" ; loud, short\n", "2: a comma in a trailing comment"},
      {"[b]\nShowResult = 4\n", "2: the game reads only the section [a]"},
  };
  for (const auto& c : cases) {
    // Searching with rfind from position 0 makes this a starts-with test, so the wording after the
    // expected part is free to change. A body that is wrongly accepted gives an empty string,
    // which does not match either.
    EXPECT_EQ(ActionRefusal(c.body).rfind("actions/a.txt:" + c.message, 0), 0u) << c.body << "\n -> " << ActionRefusal(c.body);
  }
  // Calls the checker directly because ActionRefusal would put [a] first, and this case needs a
  // key line before the section.
  try {
    databuild::CheckActionFile("ShowResult = 3\n[a]\n", "actions/a.txt", "a", kNames);
    ADD_FAILURE() << "a key before the section";
  } catch (const databuild::BuildError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("actions/a.txt:1: a key line before [a]", 0), 0u) << e.what();
  }
}

TEST(ActionCheck, AcceptsAnActionThatFollowsEveryRule) {
  // Marks the limits of the refusals above: the third value of Effect may be negative though the
  // start frame may not, "none" needs no effect file, numbers may be hexadecimal, masks may be
  // joined with |, and a trailing comment is fine as long as it has no comma.
  EXPECT_EQ(ActionRefusal("; a comment\nShowResult = 7\n"
                          "Effect = ON_SPRITE2, 0, -2, \"boom\", PLAY_SMALLDAMAGE | PLAY_BIGDAMAGE\n"
                          "Effect = 0, 3, 5, \"none\"\n"
                          "Animation = ON_SPRITE1, 0, \"Attack\", PLAY_ALWAYS\n"
                          "Sound = 4, 0x80, \"SFX\\\\Hit.wav\", 3 ; a trailing comment\n"),
            "");
}

TEST(ActionCheck, RefusesEachBrokenEffectLine) {
  // The line reported is that of the key at issue: a path with too few points is blamed on Nsteps,
  // not on Place, and a missing Mode or Sprite on the Type line. GHOST is held to the path rule
  // without a Move key, while the PARTICLESYS row sets Move = 1 to come under it. The row with
  // Nsteps = 40000 has two points so that only the range rule can refuse it.
  const struct {
    std::string body;
    std::string message;  // after "effects/e.txt:"
  } cases[] = {
      {"Type = 19\n", "2: Type 19 makes nothing"},
      {"Type = SPARKLES\n", "2: unknown keyword SPARKLES"},
      {"Type = PIXELWAVE\nNsteps = 3\n", "3: 'nsteps' is not a key of PIXELWAVE"},
      {"PIX_WAVE_MAX = 3\nPIX_WAVE_MAX = 4\n", "3: pix_wave_max given twice"},
      {"Type = LIGHTNING\nSprite1 = 4\n", "3: sprite1 is a quoted name"},
      {"Type = LIGHTNING\nposx = \"4\"\n", "3: posx is a number"},
      {"Type = EARTHSHAKE\nShakeSize = 0\n", "3: ShakeSize below 1"},
      {"Type = COLORCHANGER\n", "2: a COLORCHANGER needs Mode 0 or 1"},
      {"Type = COLORCHANGER\nMode = 2\n", "3: a COLORCHANGER needs Mode 0 or 1"},
      {"Type = MOVE\nNsteps = 40000\nPlace = 0, 0\nPlace = 1, 1\n", "3: Nsteps above 32767"},
      {"Type = MOVE\nNsteps = 4\nPlace = 0, 0\n", "3: a path of Nsteps > 0 needs at least two Place points"},
      {"Type = GHOST\nNsteps = 4\n", "3: a path of Nsteps > 0"},
      {"Type = LENSFLAIR\nNsteps = 4\nPlace = 1\n", "4: Place takes two numbers"},
      {"Type = PARTICLESYS\nMove = 1\nNsteps = 9\nPlace = 0, 0\n", "4: a path of Nsteps > 0"},
      {"Type = MOVE\nPlace = 1, 2, 3\n", "3: Place takes two numbers"},
      {"Type = EARTHSHAKE\nPlace = 1, 2\n", "3: 'place' is not a key of EARTHSHAKE"},
      {"Type = PARTICLESYS\nSprite = \"gfx\\\\gone.spr\"\n", "3: 'gfx\\gone.spr' is not in the archive"},
      {"Type = PARTICLESYS\n", "2: PARTICLESYS without Sprite loads \"kakukk\", which is not in the archive"},
      {"Type = SNAKEX\nCount = 3\n", "2: SNAKEX without Sprite loads \"kakukk\""},
      {"Type = LIGHTNING\nSprite1 = \"gfx\\\\b.spr\"\nSprite2 = \"b.spr\"\n", "4: 'b.spr' is not in the archive"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EffectRefusal(c.body).rfind("effects/e.txt:" + c.message, 0), 0u) << c.body << "\n -> " << EffectRefusal(c.body);
  }
  std::string many = "Type = MOVE\n";
  for (int i = 0; i < 257; ++i) many += "Place = 1, 1\n";
  EXPECT_EQ(EffectRefusal(many).rfind("effects/e.txt:259: more than 256 Place points", 0), 0u) << EffectRefusal(many);
}

TEST(ActionCheck, AcceptsEffectsThatFollowEveryRule) {
  // An empty body passes, so Type is optional, and it may be a number instead of a keyword. Key
  // names match in any case. GHOST with MOVE = 0 and PARTICLESYS without Move may have Nsteps with
  // fewer than two points, the counterpart of the path refusals above.
  for (const char* body : {"", "Type = RESIZESPRITE\n", "Type = GHOST\nMOVE = 0\nNsteps = 9\n",
                           "Type = PARTICLESYS\nNsteps = 9\nPlace = 3, 4\nSprite = \"GFX\\\\Spark.spr\"\n",
                           "Type = COLORCHANGER\nMode = 0\nColor = RED\n",
                           "Type = 8\nshakesize = 2\n", "Type = LIGHTNING\nSPRITE1 = \"gfx\\\\b.spr\"\nred = #1F\n"}) {
    EXPECT_EQ(EffectRefusal(body), "") << body;
  }
}

TEST(ActionCheck, ActionsNamedElsewhereMustExist) {
  // The name is looked up as actions/<name>.txt without regard to case, so "A" finds
  // actions/a.txt. "none" and the empty name mean no action and need no file.
  EXPECT_NO_THROW(databuild::CheckActionNamed("a", "m.rec", kNames));
  EXPECT_NO_THROW(databuild::CheckActionNamed("A", "m.rec", kNames));
  EXPECT_NO_THROW(databuild::CheckActionNamed("none", "m.rec", kNames));
  EXPECT_NO_THROW(databuild::CheckActionNamed("", "m.rec", kNames));
  EXPECT_THROW(databuild::CheckActionNamed("b", "m.rec", kNames), databuild::BuildError);
}

// Name and source are the same here, so messages read alike whichever of the two the checker
// prints.
databuild::Member TextMember(const std::string& name, const std::string& text) {
  databuild::Member m;
  m.name = m.source = name;
  m.bytes.assign(text.begin(), text.end());
  return m;
}

// Checks one play against a small archive held in memory and returns the refusal, or an empty
// string. The members cover the ways an animation can be asked for: directly by an Animation line,
// or through an ANIMTRAIL effect, which needs an animation of the effect's own name. The
// EARTHSHAKE effect asks for none. The commented-out Damage1 in victim.spr must not count as an
// animation.
std::string AnimationRefusal(const databuild::ActionPlay& play) {
  const std::vector<databuild::Member> members = {
      TextMember("actions/hit.txt",
                 "[hit]\nAnimation = ON_SPRITE1, 0, \"Attack\", 1\nAnimation = ON_SPRITE2, 5, \"Damage\", 2\n"
                 "Animation = ON_SPRITE2, 9, \"none\", 1\nEffect = ON_SPRITE1, 0, 9, \"trail\", 1\n"),
      TextMember("effects/trail.txt", "[trail]\nType = ANIMTRAIL\n"),
      TextMember("actions/shake.txt", "[shake]\nEffect = ON_SPRITE1, 0, 9, \"quake\", 1\n"),
      TextMember("effects/quake.txt", "[quake]\nType = EARTHSHAKE\n"),
      TextMember("actions/flurry.txt", "[flurry]\nEffect = ON_SPRITE1, 0, 9, \"trail\", 1\n"),
      TextMember("f/attacker.spr", "bmp = \"f/a.bmp\"\nAnimation = \"attack\", 2, \"AB\"\nAnimation = \"trail\", 2, \"AB\"\n"),
      TextMember("f/victim.spr", "; Animation = \"Damage1\" in a comment is none\nAnimation = \"Damage\", 2, \"AB\"\n"),
      TextMember("f/hero.spr", "Animation = \"Damage\", 2, \"A\"\nAnimation = \"Damage1\", 2, \"A\"\n"
                               "Animation = \"Damage2\", 2, \"A\"\nAnimation = \"Damage3\", 2, \"A\"\n"
                               "Animation = \"Damage4\", 2, \"A\"\n")};
  try {
    databuild::CheckActionAnimations({play}, members);
  } catch (const databuild::BuildError& e) {
    return e.what();
  }
  return "";
}

TEST(ActionCheck, EveryAnimationAPlayAsksIsInTheSpriteItPlaysOn) {
  const struct {
    databuild::ActionPlay play;
    std::string message;  // the start of it; "" when the play passes
  } cases[] = {
      {{"hit", "f/attacker.spr", "f/victim.spr", false, "w"}, ""},
      {{"hit", "f/attacker.spr", "f/hero.spr", true, "w"}, ""},
      {{"hit", "f/victim.spr", "f/attacker.spr", false, "the bat"},
       "actions/hit.txt:2: \"Attack\" is not an animation of f/victim.spr (the bat)"},
      {{"hit", "f/attacker.spr", "f/victim.spr", true, "w"}, "actions/hit.txt:3: \"Damage1\" is not an animation of f/victim.spr"},
      {{"hit", "f/attacker.spr", "f/gone.spr", false, "the bat"}, "the bat: the sprite f/gone.spr is not in the archive"},
      {{"shake", "f/victim.spr", "f/hero.spr", false, "w"}, ""},
      {{"flurry", "f/victim.spr", "f/hero.spr", false, "w"}, "actions/flurry.txt:2: \"trail\" is not an animation of f/victim.spr"},
      {{"hit", "f/hero.spr", "f/victim.spr", false, "w"}, "actions/hit.txt:2: \"Attack\" is not an animation of f/hero.spr"},
      {{"miss", "f/attacker.spr", "f/victim.spr", false, "the bat"}, "the bat: the action 'miss' (actions/miss.txt)"},
  };
  for (const auto& c : cases) {
    const std::string got = AnimationRefusal(c.play);
    // An empty expected message needs an exact comparison, since a starts-with test would accept
    // any refusal.
    if (c.message.empty()) {
      EXPECT_EQ(got, "") << c.play.sprite2;
    } else {
      EXPECT_EQ(got.rfind(c.message, 0), 0u) << got;
    }
  }
}

// A suite name of its own is needed because GoogleTest does not allow TEST and TEST_F to share
// one, and ActionCheck is already used with TEST.
class ActionCheckBuild : public datatest::ScratchData {};

TEST_F(ActionCheckBuild, TheBuilderChecksActionsAndEffectsWithTheSourceName) {
  Write("effects/boom.txt", "[boom]\nType = EARTHSHAKE\n");
  Write("actions/a.txt", "[a]\nEffect = 0, 0, 0, \"boom\"\n");
  // The valid pair has to pass first, so that the refusals below can only come from actions/b.txt.
  EXPECT_EQ(Error(), "");
  Write("actions/b.txt", "[b]\nEffect = 0, 0, 0, \"bang\"\n");
  EXPECT_EQ(Error().rfind("actions/b.txt:2: the effect 'bang'", 0), 0u) << Error();
  // Overwrites the file with an effect that exists, which leaves the leading space as the only
  // thing to refuse.
  Write("actions/b.txt", "[b]\n Effect = 0, 0, 0, \"boom\"\n");
  EXPECT_EQ(Error().rfind("actions/b.txt:2: key lines start in the first column", 0), 0u) << Error();
}

}  // namespace
