/*
 * Checks how desktop key and mouse events become the launcher's input codes. Hand-made SDL events
 * go one by one through an InputMapper, because what an event yields depends on what is already
 * held, and Feed compares each result with a table of steps. ModuleDirection repeats the module's
 * own remap, so the arrow codes are checked by a round trip as well as by table. The last tests
 * cover the queue that merges pen moves, the window's own keys and the help text.
 */
#include "host/desktop/input_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using desktop::Direction;
using desktop::InputMapper;
using desktop::KeyInput;
using desktop::LauncherInput;
using desktop::PenInput;

// The module's remap of launcher codes 1-4 (left 0, right 1, up 2, down 3).
int ModuleDirection(uint32_t code, char mode, uint32_t height, bool rotated) {
  // 'H' is sideways only on a 480-high screen, 'L' at any height, and rotated counts only when
  // sideways. The code must be 1 to 4, as code - 1 indexes a row of four. 'L', 480, rotated with
  // code 3 reads kFlag1[2], which is 2: up.
  const bool sideways = mode == 'L' || (mode == 'H' && height == 480);
  static const int kFlag0[] = {0, 1, 3, 2}, kFlag1[] = {1, 0, 2, 3}, kOther[] = {2, 3, 0, 1};
  const int* row = !sideways ? kOther : rotated ? kFlag1 : kFlag0;
  return row[code - 1];
}

TEST(InputMapTest, ArrowsSendTheCodeTheModuleTurnsIntoThatDirection) {
  struct Case {
    char mode;
    uint32_t height;
    bool rotated;
    uint32_t up, down, left, right;
  };
  const Case cases[] = {
      {'P', 320, false, 1, 2, 3, 4},
      {'H', 320, false, 1, 2, 3, 4},  // 'H' upright on a 320-high screen
      {'L', 320, false, 4, 3, 1, 2},
      {'L', 480, false, 4, 3, 1, 2},
      {'L', 480, true, 3, 4, 2, 1},
      {'H', 480, false, 4, 3, 1, 2},
      {'H', 480, true, 3, 4, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << c.height << " " << c.rotated);
    EXPECT_EQ(desktop::DirectionCode(Direction::kUp, c.mode, c.height, c.rotated), c.up);
    EXPECT_EQ(desktop::DirectionCode(Direction::kDown, c.mode, c.height, c.rotated), c.down);
    EXPECT_EQ(desktop::DirectionCode(Direction::kLeft, c.mode, c.height, c.rotated), c.left);
    EXPECT_EQ(desktop::DirectionCode(Direction::kRight, c.mode, c.height, c.rotated), c.right);
    // Comparing with int(d) relies on Direction keeping the module's order, left 0 to down 3. In
    // 'P', up sends 1 and kOther[0] is 2, up again.
    for (Direction d : {Direction::kLeft, Direction::kRight, Direction::kUp, Direction::kDown}) {
      const uint32_t code = desktop::DirectionCode(d, c.mode, c.height, c.rotated);
      EXPECT_EQ(ModuleDirection(code, c.mode, c.height, c.rotated), int(d));
    }
  }
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}
SDL_Event Down(SDL_Keycode sym, Uint8 repeat = 0) { return Key(SDL_KEYDOWN, sym, repeat); }
SDL_Event Up(SDL_Keycode sym) { return Key(SDL_KEYUP, sym); }

SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event Press(int x, int y) { return Button(SDL_MOUSEBUTTONDOWN, x, y); }
SDL_Event Release(int x, int y) { return Button(SDL_MOUSEBUTTONUP, x, y); }
SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// A 320 x 320 screen drawn at twice its size, 10 pixels in and 20 down.
desktop::ScreenView PlainView() {
  desktop::ScreenView v;
  v.fbWidth = 320;
  v.fbHeight = 320;
  // The scale is 640 / 320 = 2, so a window point maps to ((wx - 10) / 2, (wy - 20) / 2): 330, 340
  // is pixel 160, 160.
  v.viewport = {10, 20, 640, 640};
  return v;
}

struct Step {
  SDL_Event event;
  // Whether the event must yield an input; when false, the input field is not compared.
  bool makes;
  LauncherInput input;
};

// The mapper keeps its state from step to step, and EXPECT lets the run go on after a mismatch.
// One wrong step can make later ones fail too, so start from the lowest step reported.
void Feed(InputMapper& mapper, const desktop::ScreenView& view, const std::vector<Step>& steps) {
  for (size_t i = 0; i < steps.size(); ++i) {
    LauncherInput got;
    const bool made = mapper.Translate(steps[i].event, view, &got);
    EXPECT_EQ(made, steps[i].makes) << "step " << i;
    if (made && steps[i].makes) {
      EXPECT_EQ(got.event, steps[i].input.event) << "step " << i;
      EXPECT_EQ(got.point, steps[i].input.point) << "step " << i;
    }
  }
}

// A press carries 0x8000 and its release does not: 0x28001, then 0x20001. Return and keypad Enter
// share code 5, so the second press is silent and the release is sent only when both are up. A
// release without a press seen by the mapper yields nothing.
TEST(InputMapTest, KeysSendPressAndReleaseOnceWhateverRepeatsOrTwinKeysDo) {
  InputMapper mapper('P', 320, false);
  Feed(mapper, PlainView(),
      {
          {Down(SDLK_UP), true, {0x28001, 0}},
          {Down(SDLK_UP, 1), false, {}},  // key repeat
          {Down(SDLK_UP, 1), false, {}},
          {Up(SDLK_UP), true, {0x20001, 0}},
          {Down(SDLK_RETURN), true, {0x28005, 0}},
          {Down(SDLK_KP_ENTER), false, {}},  // same centre key, already held
          {Up(SDLK_RETURN), false, {}},
          {Up(SDLK_KP_ENTER), true, {0x20005, 0}},
          {Down(SDLK_SPACE), true, {0x28007, 0}},
          {Down(SDLK_i), true, {0x28008, 0}},
          {Down(SDLK_m), true, {0x28009, 0}},
          {Down(SDLK_ESCAPE), true, {0x2800A, 0}},
          {Up(SDLK_ESCAPE), true, {0x2000A, 0}},
          {Down(SDLK_a), false, {}},  // not a handheld key
          {Up(SDLK_LEFT), false, {}},  // its press went elsewhere
          {Down(SDLK_F11), false, {}},  // the window's own key
      });
}

// A move is sent only while the pen is down, the pointer is on the screen and the pixel has
// changed. The release is sent even off the screen, clamped to the edge: 700, 300 gives 319, 140.
// Without it the launcher would be left with the pen down.
TEST(InputMapTest, PenFollowsTheLeftButtonOnTheScreenOnly) {
  InputMapper mapper('P', 320, false);
  Feed(mapper, PlainView(),
      {
          {Motion(100, 100), false, {}},             // hovering is not the pen
          {Press(5, 100), false, {}},                // left of the screen
          {Motion(50, 60), false, {}},               // so no pen is down
          {Release(50, 60), false, {}},
          {Press(10, 20), true, PenInput(desktop::kPenDown, 0, 0)},
          {Press(30, 30), false, {}},                // already down
          {Motion(11, 21), false, {}},               // same screen pixel
          {Motion(649, 659), true, PenInput(desktop::kPenMove, 319, 319)},
          {Motion(700, 300), false, {}},             // dragged off the screen
          {Button(SDL_MOUSEBUTTONUP, 100, 100, SDL_BUTTON_RIGHT), false, {}},
          {Release(700, 300), true, PenInput(desktop::kPenUp, 319, 140)},  // at the edge
          {Motion(100, 100), false, {}},
          {Button(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT), false, {}},
      });
}

TEST(InputMapTest, PenOnAScreenHeldSidewaysGetsFrameBufferCoordinates) {
  // 'L' on 320 x 480, shown upright as 480 x 320 at scale 1.
  desktop::ScreenView view;
  view.fbWidth = 320;
  view.fbHeight = 480;
  // With this turn upright point (ux, uy) is pixel (319 - uy, ux), so the window's top left is
  // 319, 0 and its bottom right 0, 479.
  view.turn = host::Turn::kClockwise;
  view.viewport = {0, 0, 480, 320};
  InputMapper mapper('L', 480, false);
  Feed(mapper, view,
      {
          {Press(0, 0), true, PenInput(desktop::kPenDown, 319, 0)},
          {Motion(479, 319), true, PenInput(desktop::kPenMove, 0, 479)},
          {Release(479, 319), true, PenInput(desktop::kPenUp, 0, 479)},
      });
}

TEST(InputMapTest, LosingTheFocusReleasesWhatIsHeld) {
  InputMapper mapper('P', 320, false);
  Feed(mapper, PlainView(),
      {{Down(SDLK_LEFT), true, KeyInput(3, true)},
       {Down(SDLK_SPACE), true, KeyInput(7, true)},
       {Press(330, 340), true, PenInput(desktop::kPenDown, 160, 160)}});
  // The comparison is by order: keys first, then the pen at its last point.
  const std::vector<LauncherInput> expected = {KeyInput(3, false), KeyInput(7, false),
                                               PenInput(desktop::kPenUp, 160, 160)};
  EXPECT_EQ(mapper.ReleaseAll(), expected);
  // ReleaseAll also forgets what was held, so the real releases that arrive later are not sent a
  // second time.
  EXPECT_TRUE(mapper.ReleaseAll().empty());
  Feed(mapper, PlainView(), {{Up(SDLK_LEFT), false, {}}, {Release(330, 340), false, {}}});
}

// A move replaces the last queued input only if that is a move too: 3, 3 overwrites 2, 2, but the
// key in between keeps 4, 4 apart. Merging across the key would change the order of pen and key
// input.
TEST(InputMapTest, QueuedMovesMergeIntoTheLatestPoint) {
  std::vector<LauncherInput> q;
  desktop::QueueInput(&q, PenInput(desktop::kPenDown, 1, 1));
  desktop::QueueInput(&q, PenInput(desktop::kPenMove, 2, 2));
  desktop::QueueInput(&q, PenInput(desktop::kPenMove, 3, 3));
  desktop::QueueInput(&q, KeyInput(5, true));
  desktop::QueueInput(&q, PenInput(desktop::kPenMove, 4, 4));
  desktop::QueueInput(&q, PenInput(desktop::kPenUp, 4, 4));
  const std::vector<LauncherInput> expected = {
      PenInput(desktop::kPenDown, 1, 1), PenInput(desktop::kPenMove, 3, 3), KeyInput(5, true),
      PenInput(desktop::kPenMove, 4, 4), PenInput(desktop::kPenUp, 4, 4)};
  EXPECT_EQ(q, expected);
}

TEST(InputMapTest, WindowKeysActOnPressesNotRepeats) {
  struct Case {
    SDL_Event e;
    desktop::WindowKey key;
  };
  const Case cases[] = {
      {Down(SDLK_F11), desktop::WindowKey::kFullscreen},
      {Down(SDLK_F12), desktop::WindowKey::kScreenshot},
      {Down(SDLK_EQUALS), desktop::WindowKey::kBigger},
      {Down(SDLK_KP_PLUS), desktop::WindowKey::kBigger},
      {Down(SDLK_MINUS), desktop::WindowKey::kSmaller},
      {Down(SDLK_F11, 1), desktop::WindowKey::kNone},
      {Up(SDLK_F11), desktop::WindowKey::kNone},
      {Down(SDLK_RETURN), desktop::WindowKey::kNone},
  };
  // F11 acts on its first press alone; if repeats counted, holding it would switch again and
  // again.
  for (const Case& c : cases) EXPECT_EQ(desktop::WindowKeyFor(c.e), c.key);
}

TEST(InputMapTest, EveryHandheldKeyHasADesktopKeyInTheHelp) {
  const std::string help = desktop::ControlsHelp();
  for (const char* name : {"Arrow keys", "Enter", "Space", "I ", "M ", "Escape", "F11", "F12"}) {
    EXPECT_NE(help.find(name), std::string::npos) << name;
  }
  // The other hardware codes (module key indices 6, 8, 9, 10, 11).
  for (uint32_t code : {5u, 7u, 8u, 9u, 10u}) {
    // Codes 1 to 4 are not looked for, since the code an arrow sends depends on the screen mode.
    bool bound = false;
    for (const desktop::KeyBinding& b : desktop::KeyTable()) bound |= b.code == code;
    EXPECT_TRUE(bound) << code;
  }
}

}  // namespace
