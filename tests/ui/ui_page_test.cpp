// Routing events through a form's current page: focus order, hotkeys, pen
// focus and taps, commands and page changes, the command slot.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/form_fixture.h"
#include "ui/ui_selection.h"

namespace {

// Focus order on Main is one, two, left, the selection, blank. The text is passed over because it
// takes no key focus, and hot because it has a hotkey, though the pen can still focus it.
constexpr char kRouting[] = R"(<PAGE NAME=Main>
<BUTTON TITLE="One" PAGE="second" OBJNAME=one>
<BUTTON TITLE="Two" PAGE="*YES" OBJNAME=two>
<TEXT TITLE="words" OBJNAME=words>
<BITMAP SPR="menus/demo/arrow_left.spr" PAGE="*LEFT" OBJNAME=left>
<SELECTION TITLE="Pick" VAR=pick>
<OPTION TITLE=a VALUE=1>
<OPTION TITLE=b VALUE=2>
<BUTTON TITLE="Hot" PAGE="*HOT" HOTKEY=1 OBJNAME=hot>
<BUTTON TITLE="Blank" OBJNAME=blank>
<PAGE NAME=SECOND>
<BUTTON TITLE="Back" PAGE=main OBJNAME=back>
)";

// Each test starts on Main, drawn and without focus. A test that calls Form again replaces this
// form and has to draw it before sending pen points to its controls.
class RoutingTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Form(kRouting);
    form_->Draw();
  }
  // Where a step sends the pen: inside a control, on its left edge, or on
  // the empty right half of the layer.
  intptr_t Point(const std::string& where) {
    if (where == "space") return UiPoint(300, 300);
    // rfind from position 0 is a prefix test; the 5 skips "edge:".
    if (where.rfind("edge:", 0) == 0) {
      const UiControl* c = Control(where.substr(5).c_str());
      return UiPoint(c->placedX, c->placedY + c->placedH / 2);
    }
    return Inside(Control(where.c_str()));
  }
  // Reads both sides of the focus: the page's index and the control's own flag. "unmarked" shows
  // that they disagree, and "select" stands for the focused selection, which has no OBJNAME.
  std::string Focus() const {
    const UiControl* c = Page()->FocusedControl();
    if (Page()->FocusIndex() < 0 || c == nullptr) return "-";
    return c->focused ? (c->ObjName() != nullptr ? c->ObjName() : "select") : "unmarked";
  }
};

// The steps run on one form, each from the focus and page the last one left, so they cannot be
// reordered or dropped singly. A step that expects no command after one that gave one also checks
// that the slot is emptied.
TEST_F(RoutingTest, EventsRouteByFocusHotkeysAndThePen) {
  // Not an event of the form: the loop turns it into a FocusFirst call.
  enum { kFocusFirst = 100 };
  const struct {
    const char* what;
    int event;
    int key;          // the key for event 1
    const char* at;   // the pen's place for events 4 and 5
    int result;
    const char* focus;
    const char* command;
  } steps[] = {
      {"keys do nothing without focus", kUiKey, kUiKeyDown, "", kUiNotHandled, "-", ""},
      {"hotkeys neither", kUiKey, kUiKeyHotkeyA, "", kUiNotHandled, "-", ""},
      {"the screen's FocusFirst", kFocusFirst, 0, "", 0, "one", ""},
      {"up from the first wraps to the last", kUiKey, kUiKeyUp, "", kUiFocusMoved, "blank", ""},
      {"down from the last wraps to the first", kUiKey, kUiKeyDown, "", kUiFocusMoved, "one", ""},
      {"down", kUiKey, kUiKeyDown, "", kUiFocusMoved, "two", ""},
      {"down skips the text; no command on the way", kUiKey, kUiKeyDown, "", kUiFocusMoved, "left", ""},
      {"right on a bitmap moves on", kUiKey, kUiKeyRight, "", kUiFocusMoved, "select", ""},
      {"right on a selection is its own", kUiKey, kUiKeyRight, "", kUiHandled, "select", ""},
      {"hotkey A presses the hotkey control", kUiKey, kUiKeyHotkeyA, "", kUiCommand, "select", "*HOT"},
      {"hotkey B without a control goes to the focus", kUiKey, kUiKeyHotkeyB, "", kUiNotHandled, "select", ""},
      {"down skips the hotkey control", kUiKey, kUiKeyDown, "", kUiFocusMoved, "blank", ""},
      {"left on a button is the button's", kUiKey, kUiKeyLeft, "", kUiNotHandled, "blank", ""},
      {"select on a button without PAGE", kUiKey, kUiKeySelect, "", kUiCommand, "blank", ""},
      {"pen over the focused control", kUiPenMove, 0, "blank", kUiNotHandled, "blank", ""},
      {"pen over another control", kUiPenMove, 0, "two", kUiFocusMoved, "two", ""},
      {"pen over empty space drops the focus", kUiPenMove, 0, "space", kUiFocusMoved, "-", ""},
      {"and then does nothing", kUiPenMove, 0, "space", kUiNotHandled, "-", ""},
      {"pen onto a bitmap leaves its command", kUiPenMove, 0, "left", kUiFocusMoved, "left", "*LEFT"},
      {"pen over the focused bitmap too", kUiPenMove, 0, "left", kUiNotHandled, "left", "*LEFT"},
      {"a press on empty space leaves none", kUiPenMove, 0, "space", kUiFocusMoved, "-", ""},
      {"the pen takes the hotkey control", kUiPenMove, 0, "hot", kUiFocusMoved, "hot", ""},
      {"drop the focus", kUiDropFocus, 0, "", kUiFocusMoved, "-", ""},
      {"drop without focus", kUiDropFocus, 0, "", kUiNotHandled, "-", ""},
      {"a point on the edge is outside", kUiTap, 0, "edge:two", kUiNotHandled, "-", ""},
      {"a tap on text falls through", kUiTap, 0, "words", kUiNotHandled, "-", ""},
      {"a screen command stays on the page", kUiTap, 0, "two", kUiCommand, "-", "*YES"},
      {"a page name goes to the page", kUiTap, 0, "one", kUiCommand, "-", "second"},
      {"the new page has no focus", kUiKey, kUiKeyDown, "", kUiNotHandled, "-", ""},
  };
  for (const auto& s : steps) {
    int result = 0;
    if (s.event == kFocusFirst) {
      form_->FocusFirst();
    } else {
      // Keys carry a key code, pen events a packed point, and dropping the focus has no place, so
      // it sends 0.
      const intptr_t param = s.event == kUiKey ? s.key : s.at[0] != '\0' ? Point(s.at) : 0;
      result = Send(s.event, param);
    }
    // Redrawn so that the next step takes its pen point from the current boxes, also after a page
    // change.
    form_->Draw();
    EXPECT_EQ(result, s.result) << s.what;
    EXPECT_EQ(Focus(), s.focus) << s.what;
    if (s.event != kFocusFirst) {
      EXPECT_EQ(Command(), s.command) << s.what;
    }
  }
  EXPECT_STREQ(Page()->Name(), "SECOND");
  EXPECT_EQ(form_->GetVar("pick"), 2);  // one step right from the first option
}

TEST_F(RoutingTest, PageNamesMatchWithoutCaseAndUnknownOnesStay) {
  form_->GotoPage("nowhere");
  EXPECT_EQ(form_->CurrentPageIndex(), 0);
  form_->GotoPage("SeCoNd");
  EXPECT_EQ(form_->CurrentPageIndex(), 1);
  // The second page has not been drawn yet, so back has no box to tap before this.
  form_->Draw();
  EXPECT_EQ(Send(kUiTap, Inside(Control("back"))), kUiCommand);
  // The page name stays in the slot although the form has already followed it.
  EXPECT_EQ(Command(), "main");
  EXPECT_EQ(form_->CurrentPageIndex(), 0);
  EXPECT_EQ(Page()->FocusIndex(), -1);
}

TEST_F(RoutingTest, TheEmptyCommandNamesNoPage) {
  Form("<PAGE NAME=first>\n<BUTTON TITLE=b OBJNAME=b>\n<PAGE NAME=\"\">\n<TEXT>\n");
  form_->Draw();
  // A button without PAGE still answers kUiCommand; the form must not take that for a page change.
  EXPECT_EQ(Send(kUiTap, Inside(Control("b"))), kUiCommand);
  EXPECT_EQ(Command(), "");
  EXPECT_EQ(form_->CurrentPageIndex(), 0);  // not the page named ""
}

TEST_F(RoutingTest, OneQualifyingControlKeepsTheFocus) {
  Form("<PAGE>\n<TEXT TITLE=t>\n<BUTTON TITLE=b OBJNAME=b>\n<TEXT TITLE=u>\n");
  form_->Draw();
  EXPECT_EQ(form_->FocusFirst(), Control("b"));
  // The search passes both texts, wraps and ends on b again. That still counts as a move, and b
  // must end up marked although it both loses and gains the focus.
  EXPECT_EQ(Send(kUiKey, kUiKeyDown), kUiFocusMoved);
  EXPECT_EQ(Page()->FocusedControl(), Control("b"));
  EXPECT_EQ(Send(kUiKey, kUiKeyUp), kUiFocusMoved);
  EXPECT_EQ(Control("b")->focused, 1);
}

TEST_F(RoutingTest, WithoutQualifyingControlsKeysReachTheFirst) {
  Form("<PAGE>\n<TEXT TITLE=t>\n<EMPTY KEYFOCUS=0 HEIGHT=4>\n");
  EXPECT_EQ(form_->FocusFirst(), nullptr);
  // No control qualifies, yet the index is 0, not -1, which gives keys a receiver without marking
  // it as focused.
  EXPECT_EQ(Page()->FocusIndex(), 0);
  EXPECT_EQ(At(0)->focused, 0);
  EXPECT_EQ(Send(kUiKey, kUiKeySelect), kUiNotHandled);  // the text got it
  EXPECT_EQ(Send(kUiKey, kUiKeyDown), kUiNotHandled);   // nothing to move to
}

TEST_F(RoutingTest, OverlappingControlsAreTappedInPageOrder) {
  Form(R"(<PAGE>
<BITMAP SPR="menus/demo/dial.spr" X=10 Y=10 NOHEIGHT=1>
<EMPTY X=0 Y=0 WIDTH=100 HEIGHT=100 PAGE="*FIRST" NOHEIGHT=1>
<EMPTY X=0 Y=0 WIDTH=100 HEIGHT=100 PAGE="*SECOND">
)");
  form_->Draw();
  // The bitmap without a command answers 1, so the first box gets the tap.
  EXPECT_EQ(Send(kUiTap, UiPoint(15, 15)), kUiCommand);
  EXPECT_EQ(Command(), "*FIRST");
  // The point lies in both boxes, so page order decides. Disabling or hiding a box takes it out of
  // the search, and the tap goes on to the next.
  At(1)->enabled = 0;
  EXPECT_EQ(Send(kUiTap, UiPoint(15, 15)), kUiCommand);
  EXPECT_EQ(Command(), "*SECOND");
  At(2)->visible = 0;
  EXPECT_EQ(Send(kUiTap, UiPoint(15, 15)), kUiNotHandled);
  EXPECT_EQ(Command(), "");
}

TEST_F(RoutingTest, PointsLeftOfOrAboveTheOriginHitNothing) {
  // A box starting left of the layer holds no point, and a negative pen x
  // stays out of y.
  Form("<PAGE>\n<EMPTY X=-1 Y=0 WIDTH=400 HEIGHT=400 PAGE=*ALL>\n<EMPTY X=0 Y=0 WIDTH=400 HEIGHT=400 PAGE=*B>\n");
  form_->Draw();
  // By its numbers the first box spans -1 to 399 and would hold (10, 10), but its negative left
  // edge rules it out and the second gets the tap.
  EXPECT_EQ(Send(kUiTap, UiPoint(10, 10)), kUiCommand);
  EXPECT_EQ(Command(), "*B");
  EXPECT_EQ(UiPointY(UiPoint(-3, 7)), 7u);
  EXPECT_EQ(Send(kUiTap, UiPoint(-3, 7)), kUiNotHandled);
}

TEST_F(RoutingTest, HiddenOrDisabledHotkeysDoNothing) {
  // Without a focus hotkeys do nothing anyway, which would hide what is checked here.
  form_->FocusFirst();
  Control("hot")->enabled = 0;
  EXPECT_EQ(Send(kUiKey, kUiKeyHotkeyA), kUiNotHandled);
  EXPECT_EQ(Command(), "");
  // Enabled again, so that only the hidden state can stop the hotkey.
  Control("hot")->enabled = 1;
  Control("hot")->visible = 0;
  EXPECT_EQ(Send(kUiKey, kUiKeyHotkeyA), kUiNotHandled);
}

TEST_F(RoutingTest, FormsWithoutPagesAnswerOne) {
  Form("; no pages here\n<CONST a=1>\n");
  EXPECT_EQ(form_->PageCount(), 0);
  EXPECT_EQ(Send(kUiTap, UiPoint(1, 1)), kUiNotHandled);
  EXPECT_EQ(Command(), "");
  EXPECT_EQ(form_->FocusFirst(), nullptr);
  form_->Draw();
  EXPECT_EQ(layer_->Count(), 0);
  EXPECT_EQ(form_->HandleEvent(kUiKey, kUiKeyDown, nullptr), kUiNotHandled);
}

TEST_F(RoutingTest, VariablesAndTextReplacement) {
  EXPECT_EQ(form_->GetVar("absent"), 0);
  const int count = form_->VarCount();
  EXPECT_EQ(form_->VarCount(), count);  // GetVar creates nothing
  // SetVar answers the value it replaces: 0 for a new variable, then 7 when FRESH finds the same
  // one.
  EXPECT_EQ(form_->SetVar("fresh", 7), 0);
  EXPECT_EQ(form_->VarCount(), count + 1);
  EXPECT_EQ(form_->SetVar("FRESH", 9), 7);

  UiControl* two = Control("two");
  // Source and target are the same text here, so the old one may not be freed before it is copied.
  SetControlText(form_, "two", two->Text());  // its own text
  EXPECT_STREQ(two->Text(), "Two");
  const char* copy = SetControlTextAlt(form_, "TWO", "Zwei");
  // The answer points at the control's own text, not at the string passed in.
  EXPECT_EQ(copy, two->Text());
  EXPECT_STREQ(copy, "Zwei");
  // Null text empties the control; a null answer is kept for a name that finds nothing.
  EXPECT_STREQ(SetControlTextAlt(form_, "two", nullptr), "");
  EXPECT_EQ(SetControlTextAlt(form_, "nobody", "x"), nullptr);
  SetControlText(form_, "nobody", "x");
  // Controls of other pages are found too; the current page's own lookup
  // does not.
  EXPECT_NE(form_->FindControl("back"), nullptr);
  EXPECT_EQ(Page()->FindControl("back"), nullptr);
  EXPECT_EQ(Page()->SetControlText("back", "x"), nullptr);
  EXPECT_STREQ(Page()->SetControlText("ONE", "Eins"), "Eins");
}

}  // namespace
