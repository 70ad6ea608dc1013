// Reading form files: pages, depth numbering, page defaults, variables,
// options, skipped lines and the fatal missing files.
#include <gtest/gtest.h>

#include <string>

#include "gfx/font.h"
#include "tests/ui/form_fixture.h"
#include "ui/ui_bitmap.h"
#include "ui/ui_check.h"
#include "ui/ui_selection.h"
#include "ui/ui_text.h"

namespace {

using FormLoadTest = FormTest;

// A control without Z takes the depth of the one before it plus 1, starting at 1 on each page.
// Z=10 on d moves the count, so e gets 11 rather than 5, and f on page B is back at 1.
TEST_F(FormLoadTest, DepthCountsPerPageAndContinuesAfterAnExplicitZ) {
  Form(R"(<PAGE NAME=A>
<TEXT TITLE=a>
<TEXT TITLE=b>
<TEXT TITLE=c>
<TEXT TITLE=d Z=10>
<TEXT TITLE=e>
<PAGE NAME=B>
<TEXT TITLE=f>
)");
  ASSERT_EQ(form_->PageCount(), 2);
  const int32_t expected[] = {1, 2, 3, 10, 11};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(form_->PageAt(0)->ControlAt(i)->z, expected[i]) << i;
  EXPECT_EQ(form_->PageAt(1)->ControlAt(0)->z, 1);
}

// ALIGN, WIDTH and FONT of a page pass to controls that do not set their own: t takes right, 50
// and genfont, while own overrides all three. Tag and attribute names are read in lower case as
// well.
TEST_F(FormLoadTest, PagesAndTheirDefaults) {
  Form(R"(<PAGE>
<PAGE
<page name="Second" align=right width=50 font=genfont img="">
<text objname=t>
<TEXT OBJNAME=own ALIGN=justify WIDTH=80 FONT=bigfont>
)");
  ASSERT_EQ(form_->PageCount(), 2);  // "<PAGE" without '>' is no tag
  EXPECT_STREQ(form_->PageAt(0)->Name(), "unnamed");
  EXPECT_STREQ(form_->PageAt(1)->Name(), "Second");
  EXPECT_EQ(form_->PageAt(1)->ImageName(), nullptr);  // an empty IMG is no image
  EXPECT_EQ(form_->FindPage("SECOND"), 1);
  auto* t = static_cast<UiText*>(Control("T"));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->align, kUiAlignRight);
  EXPECT_EQ(t->width, 50);
  EXPECT_EQ(t->font, form_->GetFont("GENFONT"));
  auto* own = static_cast<UiText*>(Control("own"));
  EXPECT_EQ(own->align, kUiAlignJustify);
  EXPECT_EQ(own->width, 80);
  EXPECT_EQ(own->font, form_->GetFont("bigfont"));
  EXPECT_NE(own->font, t->font);
}

TEST_F(FormLoadTest, CommonAttributesOfControls) {
  Form(R"(<PAGE NAME=A ALIGN=CENTER>
<BUTTON OBJNAME=b X=-5 Y=-20 NOHEIGHT=2 HEIGHT=9 HOTKEY=3 KEYFOCUS=0>
<BUTTON OBJNAME=c X=12px Y=abc HOTKEY=1 KEYFOCUS>
)");
  UiControl* b = Control("b");
  EXPECT_EQ(b->x, -5);
  EXPECT_EQ(b->y, -20);
  EXPECT_EQ(b->noHeight, 2);
  EXPECT_EQ(b->height, 9);
  EXPECT_EQ(b->width, -1);
  EXPECT_EQ(b->align, kUiAlignCentre);
  EXPECT_EQ(b->keyFocusable, 0);
  UiControl* c = Control("c");
  EXPECT_EQ(c->x, 12);  // trailing letters ignored
  EXPECT_EQ(c->y, 0);   // no digits read 0
  EXPECT_EQ(c->keyFocusable, 1);  // KEYFOCUS without a value is absent
  EXPECT_EQ(Page()->hotkeyA, c);  // a later hotkey bit replaces an earlier one
  EXPECT_EQ(Page()->hotkeyB, b);
}

// The raw string hands the form a backslash and an n as two characters. In a\b\\n the \b stays as
// written, and of the two backslashes before n only the second joins it, so a backslash is no
// escape for itself.
TEST_F(FormLoadTest, TitlesTurnBackslashNIntoLineBreaksOnly) {
  Form(R"(<PAGE>
<TEXT OBJNAME=two TITLE="one\ntwo">
<TEXT OBJNAME=other TITLE="a\b\\n">
<BUTTON OBJNAME=quote TITLE="open to the end > still)");
  EXPECT_STREQ(Control("two")->Text(), "one\ntwo");
  EXPECT_STREQ(Control("other")->Text(), "a\\b\\\n");
  // The quote hides the '>' from the search for the end of the tag, and the value runs to the end
  // of the line, here also the end of the file.
  EXPECT_STREQ(Control("quote")->Text(), "open to the end > still");  // an unclosed quote
}

TEST_F(FormLoadTest, ConstMakesNumberAndTextVariables) {
  Form(R"(<CONST n=5 t="x y" bare empty="" neg=-3>
<PAGE>
<CHECK VAR=N>
<CONST n=9 fresh=4>
)");
  EXPECT_EQ(form_->GetVar("N"), 5);  // a later CONST of a used name changes nothing
  // Asking for the other type converts nothing: a text variable reads 0 as a number, and a number
  // has no text.
  EXPECT_EQ(form_->GetVar("t"), 0);
  EXPECT_STREQ(form_->GetVarText("T"), "x y");
  EXPECT_EQ(form_->GetVar("bare"), 0);
  EXPECT_STREQ(form_->GetVarText("empty"), "");
  EXPECT_EQ(form_->GetVarText("n"), nullptr);
  EXPECT_EQ(form_->GetVar("neg"), -3);
  EXPECT_EQ(form_->GetVar("fresh"), 4);
  EXPECT_EQ(form_->VarCount(), 7);
}

TEST_F(FormLoadTest, LinesBeforeTheFirstPageAreSkippedButConst) {
  Form(R"(<BUTTON OBJNAME=early TITLE=x>
<OPTION TITLE=o>
<CONST early=3>
<KEYFOCUS X=4>
<PAGE>
<TEXT OBJNAME=t>
)");
  ASSERT_EQ(form_->PageCount(), 1);
  EXPECT_EQ(Page()->ControlCount(), 1);
  EXPECT_EQ(Control("early"), nullptr);
  EXPECT_EQ(form_->GetVar("early"), 3);
}

TEST_F(FormLoadTest, AnOptionJoinsTheLastSelectionEvenOfAnEarlierPage) {
  Form(R"(<PAGE NAME=A>
<OPTION TITLE=none>
<SELECTION TITLE=s VAR=v>
<OPTION TITLE=one VALUE=1 NextBmp=1>
<PAGE NAME=B>
<OPTION TITLE=two VALUE=2 IMG="menus/demo/sun.bmp" NextBmp=1>
<OPTION TITLE=three VALUE=3 IMG="">
<TEXT TITLE=t>
)");
  auto* s = static_cast<UiSelection*>(form_->PageAt(0)->ControlAt(0));
  // The option "none" came before any selection and is dropped, leaving one, two and three.
  ASSERT_EQ(s->OptionCount(), 3);
  EXPECT_STREQ(s->OptionAt(0)->title, "one");
  EXPECT_EQ(s->OptionAt(0)->nextBmp, 0);  // NextBmp counts only with an image
  EXPECT_STREQ(s->OptionAt(1)->image, "menus/demo/sun.bmp");
  EXPECT_EQ(s->OptionAt(1)->nextBmp, 1);
  EXPECT_EQ(s->OptionAt(2)->image, nullptr);
  // Options live in their selection, not in the page's control list, so B counts its text alone.
  EXPECT_EQ(form_->PageAt(1)->ControlCount(), 1);
}

TEST_F(FormLoadTest, LinesTooLongForTheBufferAreSkippedWhole) {
  const std::string head = "<TEXT OBJNAME=fits TITLE=\"";
  // The head has 26 characters and the end 2, so 2019 x's fill the line to exactly 2047, a length
  // that must still be read.
  const std::string fits = head + std::string(2047 - head.size() - 2, 'x') + "\">";
  ASSERT_EQ(fits.size(), 2047u);
  const std::string cut = "<TEXT OBJNAME=long TITLE=\"" + std::string(3000, 'y') + "\">";
  // The carriage return does not count against the 2047. The long line must be dropped to its end,
  // or its tail would be read as a line of its own.
  Form("<PAGE>\r\n" + fits + "\r\n" + cut + "\n<TEXT OBJNAME=after>\n");
  EXPECT_NE(Control("fits"), nullptr);
  EXPECT_EQ(Control("long"), nullptr);
  EXPECT_NE(Control("after"), nullptr);
  EXPECT_EQ(Page()->ControlCount(), 2);
}

TEST_F(FormLoadTest, ControlsOfOneVariableShareIt) {
  Form(R"(<PAGE>
<CHECK TITLE=a VAR=level VALUE=0>
<CHECK TITLE=b VAR=LEVEL VALUE=1>
<CHECK TITLE=c>
<SELECTLINE TITLE=d>
)");
  int32_t* level = form_->VarRef("Level");
  int32_t* unnamed = form_->VarRef("");
  // Four controls make two variables: a and b meet in level despite the case, c and d share the
  // one for controls without VAR.
  EXPECT_EQ(form_->VarCount(), 2);
  // Many more variables: the references the controls hold stay where they are.
  for (int i = 0; i < 100; ++i) form_->SetVar(("v" + std::to_string(i)).c_str(), i);
  EXPECT_EQ(form_->VarRef("level"), level);
  EXPECT_EQ(form_->VarRef(""), unnamed);
  EXPECT_EQ(form_->VarRef(nullptr), nullptr);
  EXPECT_EQ(static_cast<UiCheck*>(At(0))->value, 0);
  EXPECT_EQ(static_cast<UiCheck*>(At(2))->value, -1);  // CHECK's own VALUE default
}

TEST_F(FormLoadTest, RulerIsABitmapOfTheRulerImage) {
  Form("<PAGE>\n<RULER IMG=other.bmp PAGE=*X OBJNAME=r>\n");
  UiControl* r = At(0);
  // The tag's own IMG, PAGE and OBJNAME have no effect: the image is fixed, and there is neither a
  // command nor a name to find the control by, hence At(0).
  EXPECT_EQ(r->kind, kUiKindBitmap);
  EXPECT_STREQ(r->Text(), "ruler.zbm");
  EXPECT_EQ(r->ObjName(), nullptr);
  form_->Draw();
  EXPECT_GT(r->placedW, 0);
  EXPECT_EQ(r->HandleEvent(kUiTap, Inside(r), nullptr), kUiNotHandled);  // no command
}

TEST_F(FormLoadTest, MissingFilesAreFatal) {
  const struct {
    const char* text;  // null: the form file itself is missing
    const char* name;
  } cases[] = {
      {nullptr, "nowhere.def"},
      {"<PAGE IMG=\"menus/none.bmp\">", "menus/none.bmp"},
      {"<PAGE FONT=nofont>\n<TEXT>", "nofont"},
      {"<PAGE>\n<BITMAP SPR=\"gone.spr\">", "gone.spr"},
      {"<PAGE>\n<CHECK IMG=\"ui\\gone.spr\">", "gone.spr"},
  };
  for (const auto& c : cases) {
    DeleteForm();
    if (c.text != nullptr) WritePool("test.def", c.text);
    // In the first case the missing name is the form path itself; the others load an existing
    // test.def that refers to something missing.
    const char* path = c.text != nullptr ? "test.def" : c.name;
    UiForm* leaked = nullptr;
    // The error jumps out of the constructor, so the assignment does not happen and leaked must
    // still be null.
    EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(leaked = new UiForm(layer_, path))) << c.name;
    EXPECT_EQ(leaked, nullptr);
    EXPECT_EQ(halt_.code, 1);
    EXPECT_NE(halt_.line1.find(c.name), std::string::npos) << halt_.line1;
    // The heap holds what the jump abandoned; start over for the next case.
    SetUp();
  }
}

}  // namespace
