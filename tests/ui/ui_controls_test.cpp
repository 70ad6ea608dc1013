// The controls: placement and row rules as tables, then each control kind
// drawn and driven through a real form.
#include <gtest/gtest.h>

#include <string>

#include "gfx/bitmap_cache.h"
#include "gfx/bmp_reader.h"
#include "gfx/font.h"
#include "tests/ui/form_fixture.h"
#include "ui/form_file.h"
#include "ui/ui_bitmap.h"
#include "ui/ui_check.h"
#include "ui/ui_selection.h"
#include "ui/ui_slider.h"
#include "ui/ui_text.h"

namespace {

// PlaceControl reads X as three cases. -1 lets ALIGN place the control, with 5 pixels kept free at
// the left and right: 320 - 40 - 5 = 275. Below -1, X counts from the right edge and ALIGN is
// ignored: 320 - 5 = 315. Otherwise X is the point ALIGN refers to, so CENTRE at 100 with width 41
// gives 100 - 20 = 80. A Y of -1 means one below the cursor, and one below -1 counts from the
// bottom.
TEST(ControlRules, Placement) {
  const struct {
    int32_t x, y, align, noHeight, w, h, layerW, layerH, cursor;
    int32_t wantX, wantY, wantCursor;
  } cases[] = {
      {-1, -1, kUiAlignLeft, 0, 40, 10, 320, 320, 20, 5, 21, 32},
      {-1, -1, kUiAlignJustify, 0, 40, 10, 320, 320, 0, 5, 1, 12},
      {-1, -1, kUiAlignCentre, 0, 40, 10, 320, 320, 0, 140, 1, 12},
      {-1, -1, kUiAlignCentre, 0, 31, 10, 20, 320, 0, -5, 1, 12},  // halves round toward zero
      {-1, -1, kUiAlignRight, 0, 40, 10, 320, 320, 0, 275, 1, 12},
      {-5, -1, kUiAlignCentre, 0, 40, 10, 320, 320, 0, 315, 1, 12},
      {100, -1, kUiAlignLeft, 0, 40, 10, 320, 320, 0, 100, 1, 12},
      {100, -1, kUiAlignCentre, 0, 41, 10, 320, 320, 0, 80, 1, 12},
      {100, -1, kUiAlignRight, 0, 40, 10, 320, 320, 0, 60, 1, 12},
      {0, -20, kUiAlignLeft, 0, 40, 10, 320, 160, 0, 0, 140, 12},
      {0, 30, kUiAlignLeft, 0, 40, 10, 320, 160, 30, 0, 30, 42},
      {0, -1, kUiAlignLeft, 1, 40, 10, 320, 160, 30, 0, 31, 30},
  };
  // The cursor returned is the one passed in plus height plus 2, whatever Y came out as: 20 + 10 +
  // 2 = 32, and the Y=-20 row still gives 0 + 12. With noHeight set it comes back unchanged, here
  // 30, though Y is still 31.
  for (const auto& c : cases) {
    const UiPlacement p = PlaceControl(UiPlaceAttrs{c.x, c.y, c.align, c.noHeight}, c.w, c.h, c.layerW,
                                       c.layerH, c.cursor);
    EXPECT_EQ(p.x, c.wantX) << c.x << "," << c.align << "," << c.w;
    EXPECT_EQ(p.y, c.wantY) << c.y;
    EXPECT_EQ(p.cursor, c.wantCursor) << c.y;
  }
}

// The row is as high as its taller part, and the lower part is centred in it: (16 - 10) / 2 = 3
// for the title, (31 - 16) / 2 = 7 for the mark. Two pixels separate the parts, so 16 + 2 + 30 =
// 48. The gap goes when either part has no width, which is why a mark alone stays 16 wide and a
// title alone 30.
TEST(ControlRules, MarkAndTitleRows) {
  const struct {
    int32_t markW, markH, titleW, titleH;
    bool right;
    UiRow want;
  } cases[] = {
      {16, 16, 30, 10, false, {48, 16, 0, 0, 18, 3}},
      {16, 16, 30, 10, true, {48, 16, 32, 0, 0, 3}},
      {16, 16, 20, 31, false, {38, 31, 0, 7, 18, 0}},
      {16, 16, 20, 31, true, {38, 31, 22, 7, 0, 0}},  // moved down on the right as well
      {16, 16, 0, 0, false, {16, 16, 0, 0, 16, 8}},
      {0, 0, 30, 10, true, {30, 10, 30, 5, 0, 0}},
  };
  for (const auto& c : cases) {
    const UiRow r = LayOutRow(c.markW, c.markH, c.titleW, c.titleH, c.right);
    EXPECT_EQ(r.w, c.want.w);
    EXPECT_EQ(r.h, c.want.h);
    EXPECT_EQ(r.markX, c.want.markX);
    EXPECT_EQ(r.markY, c.want.markY);
    EXPECT_EQ(r.titleX, c.want.titleX);
    EXPECT_EQ(r.titleY, c.want.titleY);
  }
}

// A states value of -1 means a radio button or a toggle: with a value of 0 or more the box
// compares the variable with it and a tap stores it, and with -1 the box shows non-zero and a tap
// flips between 0 and 1. Other counts cycle. There BoxFrame returns the variable unclamped, even
// -7, so limiting it to real frames is left to drawing. NextValue has to test the range before
// adding 1, because INT32_MAX + 1 would overflow.
TEST(ControlRules, CheckStatesRadiosAndToggles) {
  const struct {
    int32_t var, value, states;
    int32_t frame, next;
  } cases[] = {
      {0, -1, 3, 0, 1},   {1, -1, 3, 1, 2},    {2, -1, 3, 2, 0},
      {5, -1, 3, 5, 0},                         // a value past the count wraps too
      {-7, -1, 3, -7, 0}, {INT32_MAX, -1, 3, INT32_MAX, 0},
      {0, -1, 0, 0, 0},   {4, -1, -2, 4, 0},   // a count of 0 or below stays at 0
      {2, 2, -1, 1, 2},   {3, 2, -1, 0, 2},    // a radio button
      {0, -1, -1, 0, 1},  {5, -1, -1, 1, 0},   {1, -1, -1, 1, 0},  // a toggle
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UiCheck::BoxFrame(c.var, c.value, c.states), c.frame) << c.var << "," << c.value << "," << c.states;
    EXPECT_EQ(UiCheck::NextValue(c.var, c.value, c.states), c.next) << c.var << "," << c.value << "," << c.states;
  }
}

// Right and Select step forward and Left steps back, both wrapping within the frame count, so a
// single frame stays at 0. A result of -1 means the key is not one the slider uses, and can't be
// confused with a frame.
TEST(ControlRules, SliderSteps) {
  const struct {
    int32_t value, frames;
    intptr_t key;
    int32_t want;
  } keys[] = {{4, 5, kUiKeyRight, 0}, {2, 5, kUiKeySelect, 3}, {0, 5, kUiKeyLeft, 4},
              {3, 5, kUiKeyLeft, 2},  {0, 1, kUiKeyRight, 0},  {0, 1, kUiKeyLeft, 0},
              {2, 5, kUiKeyUp, -1}};
  for (const auto& k : keys) EXPECT_EQ(UiSlider::KeyValue(k.value, k.frames, k.key), k.want);
  // The arguments are frames, offset and width, and the result is frames * offset / width rounded
  // down: 5 * 99 / 100 = 4. An offset past the end gives 12 for 250 and is held at the last frame,
  // 4. A width of 0 gives 0 instead of a division by zero.
  EXPECT_EQ(UiSlider::TapValue(5, 50, 100), 2);
  EXPECT_EQ(UiSlider::TapValue(5, 99, 100), 4);
  EXPECT_EQ(UiSlider::TapValue(5, 1, 100), 0);
  EXPECT_EQ(UiSlider::TapValue(5, 10, 0), 0);
  EXPECT_EQ(UiSlider::TapValue(5, 250, 100), 4);
}

TEST(ControlRules, TextWrapWidthsFramesAndFormFiles) {
  // An explicit width is returned as it is. Without one, both results equal layer width - X - 4
  // with the -1 taken as a plain number: 320 + 1 - 4 = 317 and 320 - 100 - 4 = 216.
  EXPECT_EQ(UiText::WrapWidth(-1, -1, 320), 317);
  EXPECT_EQ(UiText::WrapWidth(-1, 100, 320), 216);
  EXPECT_EQ(UiText::WrapWidth(50, 100, 320), 50);
  EXPECT_EQ(ClampFrame(2, 3), 2);
  EXPECT_EQ(ClampFrame(3, 3), 2);
  EXPECT_EQ(ClampFrame(-1, 3), 0);
  // With no frames the last index would be -1, so the lower limit of 0 has to win over the upper
  // one.
  EXPECT_EQ(ClampFrame(2, 0), 0);

  const struct {
    const char* plain;
    int32_t w, h;
    const char* want;
  } files[] = {
      {"menus/main/menu.def", 480, 320, "menus/main/menu_480.def"},
      {"menus/main/menu.def", 320, 480, "menus/main/menu_q.def"},
      {"menus/main/menu.def", 320, 320, "menus/main/menu.def"},
      {"menus/main/menu.def", 480, 480, "menus/main/menu_480.def"},
      {"combat\\combat.def", 320, 480, "combat\\combat_q.def"},
      {"menus.d/menu", 480, 320, "menus.d/menu_480"},
  };
  // Width is looked at before height, so 480 x 480 takes the _480 name and not _q. The suffix goes
  // before the extension, and a dot in a directory name is no extension: menus.d/menu gets it at
  // the very end.
  for (const auto& f : files) {
    char out[64];
    EXPECT_STREQ(FormFileForView(f.plain, f.w, f.h, out), f.want);
  }
  // The buffer size isn't passed, so it comes from the array type and the argument has to stay an
  // array. The suffixed name would need 17 bytes with its terminator. As 12 can't hold it, the
  // plain name is used, cut to 11 characters.
  char small[12];
  EXPECT_STREQ(FormFileForView("abcdefgh.def", 480, 320, small), "abcdefgh.de");
}

using ControlsTest = FormTest;

// The sprite the control drew with n frames (its mark, box, bitmap or slider).
Sprite* DrawnWithFrames(Layer* layer, int n, int which = 0) {
  // The && stops before the decrement when the frame count differs, so which counts matching
  // sprites only, in layer order and across controls. Null comes back when there are too few.
  for (int i = 0; i < layer->Count(); ++i) {
    if (layer->At(i)->FrameCount() == n && which-- == 0) return layer->At(i);
  }
  return nullptr;
}

TEST_F(ControlsTest, ChecksCycleTheirStatesAndShowThem) {
  Form(R"(<PAGE>
<CHECK TITLE=q VAR=q STATENUM=3 IMG="menus/demo/dial.spr" OBJNAME=q>
)");
  UiControl* q = Control("q");
  // Four taps on three states, so the cycle is followed past its wrap to 0. The variable isn't
  // declared in the form and starts at 0.
  const int32_t states[] = {1, 2, 0, 1};
  for (int32_t want : states) {
    // Drawing is what places the controls, so it has to come before a tap is aimed at one. The
    // second Draw below brings the sprite's frame up to the new value.
    form_->Draw();
    EXPECT_EQ(Send(kUiTap, Inside(q)), kUiHandled);
    EXPECT_EQ(form_->GetVar("q"), want);
    form_->Draw();
    ASSERT_NE(DrawnWithFrames(layer_, 3), nullptr);
    EXPECT_EQ(DrawnWithFrames(layer_, 3)->frame, want);
  }
  // Values the box has no frame for are shown as its last frame.
  form_->SetVar("q", 7);
  form_->Draw();
  EXPECT_EQ(DrawnWithFrames(layer_, 3)->frame, 2);
  EXPECT_EQ(Send(kUiKey, kUiKeyRight), kUiNotHandled);  // no focus yet
  form_->FocusFirst();
  EXPECT_EQ(Send(kUiKey, kUiKeyRight), kUiHandled);
  EXPECT_EQ(form_->GetVar("q"), 0);
}

TEST_F(ControlsTest, RadioPairsAndTogglesReportTheirCommands) {
  Form(R"(<PAGE>
<CHECK TITLE=a VAR=level VALUE=0 IMG="ui\ui_radio.spr" OBJNAME=a>
<CHECK TITLE=b VAR=level VALUE=2 IMG="ui\ui_radio.spr" OBJNAME=b PAGE=*LEVEL>
<CHECK TITLE=t VAR=toggle OBJNAME=t>
)");
  form_->Draw();
  // A control with PAGE answers kUiCommand and one without answers kUiHandled. In both cases the
  // variable has already been set when the answer comes back.
  EXPECT_EQ(Send(kUiTap, Inside(Control("b"))), kUiCommand);
  EXPECT_EQ(Command(), "*LEVEL");
  EXPECT_EQ(form_->GetVar("level"), 2);
  form_->Draw();
  EXPECT_EQ(DrawnWithFrames(layer_, 2, 0)->frame, 0);  // a: level is not 0
  EXPECT_EQ(DrawnWithFrames(layer_, 2, 1)->frame, 1);  // b: level is 2
  EXPECT_EQ(Send(kUiTap, Inside(Control("a"))), kUiHandled);
  EXPECT_EQ(form_->GetVar("level"), 0);

  form_->SetVar("toggle", 5);
  form_->Draw();
  // The toggle names no IMG, yet its box has two frames like the radio buttons, so it is the third
  // match on the layer.
  EXPECT_EQ(DrawnWithFrames(layer_, 2, 2)->frame, 1);  // any non-zero value shows ticked
  EXPECT_EQ(Send(kUiTap, Inside(Control("t"))), kUiHandled);
  // The old 5 is not remembered: the first tap makes it 0 and the next makes it 1.
  EXPECT_EQ(form_->GetVar("toggle"), 0);
  EXPECT_EQ(Send(kUiTap, Inside(Control("t"))), kUiHandled);
  EXPECT_EQ(form_->GetVar("toggle"), 1);
}

TEST_F(ControlsTest, ARadioOnATextVariableKeepsTheText) {
  Form("<CONST name=\"Ada\">\n<PAGE>\n<CHECK TITLE=c VAR=name VALUE=3 OBJNAME=c>\n");
  form_->Draw();
  EXPECT_EQ(Send(kUiTap, Inside(Control("c"))), kUiHandled);
  // A variable holds its number and its text side by side, so storing 3 leaves "Ada" alone. SetVar
  // returns the number it replaced, hence 3 when 4 is set.
  EXPECT_EQ(form_->GetVar("name"), 3);
  EXPECT_STREQ(form_->GetVarText("name"), "Ada");
  EXPECT_EQ(form_->SetVar("name", 4), 3);
  EXPECT_STREQ(form_->GetVarText("name"), "Ada");
}

TEST_F(ControlsTest, SelectLinesMarkTheChosenLine) {
  Form(R"(<PAGE>
<SELECTLINE TITLE=small VAR=size VALUE=0>
<SELECTLINE TITLE=large VAR=size VALUE=1>
)");
  form_->Draw();
  // The lines have no OBJNAME, so they are reached by their index on the page, counted from 0.
  EXPECT_EQ(Send(kUiTap, Inside(At(1))), kUiHandled);
  EXPECT_EQ(form_->GetVar("size"), 1);
  form_->Draw();
  EXPECT_EQ(DrawnWithFrames(layer_, 2, 0)->frame, 0);
  EXPECT_EQ(DrawnWithFrames(layer_, 2, 1)->frame, 1);
  form_->FocusFirst();
  // FocusFirst goes to the first line, not to the chosen one, so Select here changes size from 1
  // back to 0.
  EXPECT_EQ(Send(kUiKey, kUiKeySelect), kUiHandled);
  EXPECT_EQ(form_->GetVar("size"), 0);
}

TEST_F(ControlsTest, SelectionsStepThroughTheirOptions) {
  Form(R"(<PAGE>
<SELECTION TITLE="Speed:" VAR=speed>
<OPTION TITLE=slow VALUE=10>
<OPTION TITLE=normal VALUE=20>
<OPTION TITLE=fast VALUE=30>
)");
  // The cast is unchecked, so the SELECTION has to remain the first control of the page. Its
  // OPTION lines don't count as controls of their own.
  auto* s = static_cast<UiSelection*>(At(0));
  form_->SetVar("speed", 20);
  form_->Draw();
  // Drawing looks up the option whose VALUE equals the variable: 20 is the second, index 1.
  EXPECT_EQ(s->CurrentIndex(), 1);
  EXPECT_EQ(layer_->Count(), 2);  // the title and "normal"
  form_->FocusFirst();
  const struct {
    int event;
    intptr_t param;
    int32_t value;
  } steps[] = {{kUiKey, kUiKeyRight, 30}, {kUiKey, kUiKeyRight, 10}, {kUiTap, 0, 30},
               {kUiKey, kUiKeyLeft, 20}};
  // The values run on from 20: right to 30, right again wraps to 10, the tap goes back and wraps
  // to 30, and left returns to 20. The Draw at the end of each round updates the selection before
  // the next step.
  for (const auto& st : steps) {
    EXPECT_EQ(Send(st.event, st.event == kUiTap ? Inside(s) : st.param), kUiHandled);
    EXPECT_EQ(form_->GetVar("speed"), st.value);
    form_->Draw();
  }
  // A value of no option keeps the current one.
  form_->SetVar("speed", 99);
  form_->Draw();
  EXPECT_EQ(s->CurrentIndex(), 1);
}

TEST_F(ControlsTest, OptionImagesGoToTheNextControlOnly) {
  Form(R"(<PAGE>
<SELECTION TITLE=Picture VAR=pic>
<OPTION TITLE=sun VALUE=1 IMG="menus/demo/sun.bmp" NextBmp=1>
<OPTION TITLE=moon VALUE=2 IMG="menus/demo/moon.bmp" NextBmp=1>
<BITMAP IMG="menus/demo/sun.bmp" OBJNAME=picture>
<SELECTION TITLE=Last VAR=last>
<OPTION TITLE=a VALUE=1 IMG="menus/demo/moon.bmp" NextBmp=1>
<OPTION TITLE=b VALUE=2 IMG="menus/demo/sun.bmp" NextBmp=1>
)");
  auto* picture = static_cast<UiBitmap*>(Control("picture"));
  form_->Draw();
  form_->FocusFirst();
  // pic is 0, which matches no option, so the step starts at the first option and reaches moon.
  // NextBmp then passes moon.bmp to the BITMAP that follows.
  EXPECT_EQ(Send(kUiKey, kUiKeyRight), kUiHandled);
  EXPECT_EQ(Command(), "");
  EXPECT_STREQ(picture->Text(), "menus/demo/moon.bmp");
  EXPECT_EQ(Page()->FocusIndex(), -1);  // the page was activated again
  const Sprite* loaded = picture->Loaded();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetBitmap(), gBitmapCache->ObjectAt(gBitmapCache->Find("menus/demo/moon.bmp", 0)));

  // The last control of the page hands its image to nothing.
  form_->Draw();
  // With two options, a step either way from the first lands on the second, so the result doesn't
  // depend on the tap's direction.
  EXPECT_EQ(Send(kUiTap, Inside(At(2))), kUiHandled);
  EXPECT_EQ(form_->GetVar("last"), 2);
  EXPECT_EQ(picture->Loaded(), loaded);  // no second activation
  EXPECT_STREQ(picture->Text(), "menus/demo/moon.bmp");
}

TEST_F(ControlsTest, SlidersFollowKeysAndTapsWithinTheirFrames) {
  Form(R"(<PAGE>
<SLIDER SPR="menus/demo/slider.spr" VAR=vol PAGE=*VOL X=0 OBJNAME=s>
<SLIDER SPR="menus/demo/slider.spr" VAR=vol OBJNAME=mute>
)");
  UiControl* s = Control("s");
  form_->Draw();
  // The tap below is worked out from this width, so the test stops here if the image is of another
  // size.
  ASSERT_EQ(s->placedW, 96);
  EXPECT_EQ(Send(kUiTap, UiPoint(s->placedX + 50, s->placedY + 5)), kUiCommand);
  EXPECT_EQ(Command(), "*VOL");
  EXPECT_EQ(form_->GetVar("vol"), 2);  // 5 x 50 / 96
  form_->SetVar("vol", 9);  // past the last frame: shown and stepped as the last
  form_->Draw();
  EXPECT_EQ(DrawnWithFrames(layer_, 5, 0)->frame, 4);
  form_->FocusFirst();
  EXPECT_EQ(Page()->FocusedControl(), s);  // the slider without a command takes no focus
  // The stored 9 counts as frame 4, and the step right from there wraps to 0.
  EXPECT_EQ(Send(kUiKey, kUiKeyRight), kUiCommand);
  EXPECT_EQ(form_->GetVar("vol"), 0);
  EXPECT_EQ(Send(kUiKey, kUiKeyLeft), kUiCommand);
  EXPECT_EQ(form_->GetVar("vol"), 4);
  EXPECT_EQ(Send(kUiKey, kUiKeyUp), kUiFocusMoved);  // the only one: it stays
  // The event goes straight to the control, so the refusal is its own and not a result of how the
  // form routes taps.
  EXPECT_EQ(Control("mute")->HandleEvent(kUiTap, Inside(Control("mute")), nullptr), kUiNotHandled);
}

TEST_F(ControlsTest, TextsWrapAndAlign) {
  Form(R"(<PAGE FONT=font1>
<TEXT OBJNAME=c ALIGN=CENTER TITLE="a centred text long enough to be wrapped at the width of the layer less three pixels">
<TEXT OBJNAME=r X=100 ALIGN=RIGHT TITLE="right">
<TEXT OBJNAME=low Y=-20 TITLE="low">
)");
  // The size has to be set before Draw, since placement uses it: Y=-20 becomes 160 - 20 = 140,
  // where the fixture's usual height of 320 would give 300.
  layer_->SetSize(320, 160);
  form_->Draw();
  UiControl* c = Control("c");
  EXPECT_LE(c->placedW, 317 + 2);
  EXPECT_GT(c->placedH, 10);  // more than one line
  // The text is centred between the two 5-pixel margins, using the width it has after wrapping.
  EXPECT_EQ(c->placedX, 5 + (320 - 10 - c->placedW) / 2);
  UiControl* r = Control("r");
  EXPECT_EQ(r->placedX + r->placedW, 100);
  EXPECT_EQ(Control("low")->placedY, 140);
  auto* colour = static_cast<UiText*>(r);
  colour->SetColors(1, 255);
  EXPECT_EQ(colour->HandleEvent(kUiTap, Inside(r), nullptr), kUiNotHandled);
}

TEST_F(ControlsTest, BitmapsShowTheirPhaseFocusAndDisabledFrames) {
  Form(R"(<PAGE>
<BITMAP SPR="menus/demo/arrow_left.spr" PAGE=*LEFT OBJNAME=arrow>
<BITMAP SPR="menus/demo/dial.spr" PHASE=quality OBJNAME=dial>
)");
  auto* arrow = static_cast<UiBitmap*>(Control("arrow"));
  auto* dial = static_cast<UiBitmap*>(Control("dial"));
  form_->SetVar("quality", 2);
  form_->Draw();
  EXPECT_EQ(DrawnWithFrames(layer_, 3, 0)->frame, 0);  // the arrow at rest
  EXPECT_EQ(DrawnWithFrames(layer_, 3, 1)->frame, 2);  // the dial follows its variable
  // The parameter is the variable's reference cast to an integer. The dial answers only for the
  // variable named in its PHASE.
  EXPECT_EQ(dial->HandleEvent(kUiVarChanged, intptr_t(form_->VarRef("quality")), nullptr), kUiHandled);
  EXPECT_EQ(dial->HandleEvent(kUiVarChanged, intptr_t(form_->VarRef("other")), nullptr), kUiNotHandled);
  form_->FocusFirst();
  form_->Draw();
  EXPECT_EQ(DrawnWithFrames(layer_, 3, 0)->frame, 1);
  // The arrow still has the focus here, so frame 2 shows that disabled takes precedence over
  // focused.
  arrow->enabled = 0;
  form_->Draw();
  EXPECT_EQ(DrawnWithFrames(layer_, 3, 0)->frame, 2);
  EXPECT_EQ(arrow->WantedFrame(), 2);
  EXPECT_EQ(Send(kUiTap, Inside(arrow)), kUiNotHandled);
  EXPECT_EQ(arrow->HandleEvent(kUiKey, kUiKeyLeft, nullptr), kUiNotHandled);
}

TEST_F(ControlsTest, ButtonsAnswerSelectAndTapsOnly) {
  Form("<PAGE>\n<BUTTON TITLE=b PAGE=*B OBJNAME=b>\n");
  UiControl* b = Control("b");
  // The third argument of HandleEvent is where the control puts its command text. The calls that
  // expect no command pass null.
  const char* slot = "";
  EXPECT_EQ(b->HandleEvent(kUiKey, kUiKeySelect, &slot), kUiCommand);
  EXPECT_STREQ(slot, "*B");
  EXPECT_EQ(b->HandleEvent(kUiKey, kUiKeyRight, &slot), kUiNotHandled);
  EXPECT_EQ(b->HandleEvent(kUiCanFocus, 0, nullptr), kUiHandled);
  EXPECT_EQ(b->HandleEvent(kUiFocusLost, 0, nullptr), kUiNotHandled);
}

TEST_F(ControlsTest, ARightAlignedCheckCentresItsBoxOnATallTitle) {
  Form("<PAGE>\n<CHECK TITLE=Tall FONT=bigfont ALIGN=RIGHT OBJNAME=c>\n");
  form_->Draw();
  UiControl* c = Control("c");
  const Sprite* box = DrawnWithFrames(layer_, 2);
  ASSERT_NE(box, nullptr);
  // Unless the title is taller than the 16-pixel box, the centring check below would only compare
  // zeros.
  EXPECT_GT(c->placedH, 16);
  EXPECT_EQ(box->y - c->placedY, (c->placedH - 16) / 2);
  EXPECT_EQ(box->x + box->w, c->placedX + c->placedW);  // the title first, the box after it
}

TEST_F(ControlsTest, ControlsWithNothingToShowDrawNothing) {
  Form(R"(<PAGE>
<TEXT TITLE=top OBJNAME=top>
<BITMAP OBJNAME=b PAGE=*B>
<SLIDER OBJNAME=s PAGE=*S>
<CHECK IMG="" OBJNAME=c>
<SELECTLINE IMG="">
<SELECTION TITLE="No options" OBJNAME=sel VAR=v>
<EMPTY OBJNAME=e>
<TEXT TITLE=bottom OBJNAME=bottom>
)");
  form_->Draw();
  UiControl* top = Control("top");
  const int32_t afterTop = top->placedY + top->placedH + UiControl::kMarginBottom;
  // Controls 1 to 4 have no image or title. Each is given the cursor itself as its Y, without the
  // usual extra pixel, and leaves the cursor there for the next one.
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(At(i)->placedW, 0) << i;
    EXPECT_EQ(At(i)->placedH, 0) << i;
    EXPECT_EQ(At(i)->placedY, afterTop) << i;
  }
  // The selection without options shows its title alone, takes the focus,
  // and answers nothing else.
  UiControl* sel = At(5);
  EXPECT_EQ(sel->placedY, afterTop + 1);
  EXPECT_EQ(sel->HandleEvent(kUiCanFocus, 0, nullptr), kUiHandled);
  EXPECT_EQ(sel->HandleEvent(kUiKey, kUiKeyRight, nullptr), kUiNotHandled);
  EXPECT_EQ(sel->HandleEvent(kUiTap, Inside(sel), nullptr), kUiNotHandled);
  // An EMPTY without HEIGHT keeps the cursor where it is.
  EXPECT_EQ(Control("bottom")->placedY, sel->placedY + sel->placedH + 2);
  // The three sprites are the texts top and bottom and the title of the selection.
  EXPECT_EQ(layer_->Count(), 3);
  // Nothing drawn means nothing to tap.
  EXPECT_EQ(Send(kUiTap, UiPoint(8, afterTop)), kUiNotHandled);
}

TEST_F(ControlsTest, ABottomRelativeControlMovesTheCursorWithIt) {
  Form("<PAGE>\n<TEXT TITLE=low Y=-40 OBJNAME=low>\n<TEXT TITLE=next OBJNAME=next>\n");
  form_->Draw();
  UiControl* low = Control("low");
  EXPECT_EQ(low->placedY, 280);
  // The cursor is first moved to the resolved Y of 280, then advanced by height + 2, and the next
  // control starts one below it. PlaceControl doesn't do the first step, as its table shows, so it
  // has to happen before the call.
  EXPECT_EQ(Control("next")->placedY, 280 + low->placedH + 3);  // as after a Y of 280
}

TEST_F(ControlsTest, ReleaseTwiceDropsThePageImageOnce) {
  const char text[] = "<PAGE IMG=\"menus/demo/sun.bmp\">\n<TEXT TITLE=t>\n";
  Form(text);
  UiForm* other = new UiForm(layer_, "test.def");  // a second holder of the image
  // The page image is cached under COLORCORRECT, while the image of a BITMAP control is found with
  // flags 0.
  const int i = gBitmapCache->Find("menus/demo/sun.bmp", BitmapLoadFlags::COLORCORRECT);
  ASSERT_GE(i, 0);
  Bitmap* image = gBitmapCache->ObjectAt(i);
  EXPECT_EQ(gBitmapCache->RefCount(image), 2);
  form_->Draw();
  EXPECT_EQ(SpriteAt(0, 0)->GetBitmap(), image);
  EXPECT_EQ(SpriteAt(0, 0)->z, 0);
  layer_->Clear();
  // Removing the sprites leaves the count alone: the two references belong to the forms, not to
  // what is drawn.
  EXPECT_EQ(gBitmapCache->RefCount(image), 2);
  form_->Release();
  form_->Release();
  DeleteForm();  // releases once more, then deletes
  // Three releases by one form take away one reference. If each took one, the image would be lost
  // while the other form still holds it.
  EXPECT_EQ(gBitmapCache->RefCount(image), 1);
  other->Release();
  delete other;
}

}  // namespace
