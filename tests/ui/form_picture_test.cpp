// The demo forms drawn by the real code over build/data.zip through the
// headless form view, against committed pictures in tests/assets/ui/. A
// picture that differs is written beside its golden as NAME.actual.png.
// After a change that is meant to move pictures, regenerate them with
//   VARNOLT_UPDATE_GOLDEN=1 build/tests/ui_tests --gtest_filter='FormPicture*'
// and say why in the commit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/png_writer.h"
#include "tests/support/demo_module.h"
#include "tests/support/png_reader.h"
#include "tools/form_view/form_view.h"

namespace {

// Renders forms without a screen, optionally after a script of events, and compares the pixels
// with stored pictures or rewrites those when VARNOLT_UPDATE_GOLDEN is set. Each Picture is one
// case; Render turns it into view options and parses its script, and the parameterized test checks
// the outcome and the heap before it looks at pixels. The two scripts form a sequence, the second
// carrying on from the state the first leaves. The remaining tests check the event log, the choice
// of form file by width, and the errors of the script parser.
const std::string kGoldenDir = VARNOLT_SOURCE_DIR "/tests/assets/ui/";

// The showcase driven the way a screen drives a form: a page change by a
// command, a slider tap, the focus by keys, a radio button, a multi-state
// box with its focus overlay, both hotkeys, an option image.
constexpr char kSettingsEvents[] =
    "pen 160,86    # the Settings button names a page\n"
    "pen 150,148   # the slider\n"
    "key 3; key 3  # the first control, then the next: the radio Easy\n"
    "key 6\n"
    "key 3; key 3  # Quality\n"
    "key 6\n";
// Appended to kSettingsEvents wherever it is used: the hotkeys act on the page that script opened,
// and the tap at 160,98 needs the return to MAIN first.
constexpr char kPicturesEvents[] =
    "key 9         # hotkey B: *DONE\n"
    "key 8         # hotkey A: back to MAIN\n"
    "pen 160,98    # Pictures\n"
    "key 3; key 1  # the selection, the next picture\n"
    "key 3; key 3  # the left arrow\n";

struct Picture {
  // Serves as the file name without its extension and as the gtest case name, so it must be unique
  // and hold only letters, digits and underscores.
  const char* golden;
  const char* form;
  int32_t width, height;
  // Empty draws the form untouched. It is a std::string because one case joins both scripts at run
  // time.
  std::string events;
};

void PrintTo(const Picture& p, std::ostream* out) { *out << p.golden; }

class FormPicture : public ::testing::TestWithParam<Picture> {};

formview::FormViewResult Render(const Picture& p) {
  formview::FormViewOptions o;
  o.dataPath = DemoArchive();
  o.form = p.form;
  o.width = p.width;
  o.height = p.height;
  std::string error;
  // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void. A bad
  // script marks the test as failed, but the form is still rendered.
  EXPECT_TRUE(formview::ParseFormEvents(p.events, &o.events, &error)) << error;
  return formview::RenderForm(o);
}

TEST_P(FormPicture, MatchesItsGolden) {
  const Picture& p = GetParam();
  const formview::FormViewResult r = Render(p);
  // Stops here on a failed run, before a picture could be compared or written over the stored one.
  ASSERT_TRUE(r.ok) << r.error;
  // The run can succeed and still log this text, so the log is searched as well.
  for (const std::string& line : r.log) EXPECT_EQ(line.find("still referenced"), std::string::npos);
  EXPECT_EQ(r.heapAfter, r.heapBefore) << "the form and its layer left memory behind";
  EXPECT_EQ(r.heapVerify, 0);

  const std::string golden = kGoldenDir + p.golden + ".png";
  if (std::getenv("VARNOLT_UPDATE_GOLDEN") != nullptr) {
    // The last argument is the row stride in pixels, equal to the width because the rows are
    // packed.
    ASSERT_TRUE(host::WritePng565(golden, r.pixels.data(), uint32_t(p.width), uint32_t(p.height), uint32_t(p.width)));
    return;
  }
  uint32_t w = 0, h = 0;
  const std::vector<uint16_t> want = ReadPng565(golden, &w, &h);
  // The sizes are compared as well as the pixels: 320 x 480 and 480 x 320 both hold 153600 pixels,
  // so equal vectors alone would not prove equal shape.
  const bool same = w == uint32_t(p.width) && h == uint32_t(p.height) && want == r.pixels;
  if (!same) {
    const std::string actual = kGoldenDir + p.golden + ".actual.png";
    host::WritePng565(actual, r.pixels.data(), uint32_t(p.width), uint32_t(p.height), uint32_t(p.width));
    ADD_FAILURE() << p.golden << " differs; the picture drawn is " << actual;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Showcase, FormPicture,
    ::testing::Values(Picture{"showcase_320x320", "menus/demo/showcase.def", 320, 320, ""},
                      Picture{"showcase_480x320", "menus/demo/showcase.def", 480, 320, ""},
                      Picture{"showcase_320x480", "menus/demo/showcase.def", 320, 480, ""},
                      Picture{"showcase_settings_after_events", "menus/demo/showcase.def", 320, 320,
                              kSettingsEvents},
                      Picture{"showcase_pictures_after_events", "menus/demo/showcase.def", 320, 320,
                              std::string(kSettingsEvents) + kPicturesEvents},
                      Picture{"confirm_reset_203x106", "menus/io/confirm_reset.def", 203, 106, ""}),
    [](const ::testing::TestParamInfo<Picture>& info) { return std::string(info.param.golden); });

TEST(FormView, TheEventsAnswerAsAScreenSeesThem) {
  // The picture name is empty because Render does not use it.
  const formview::FormViewResult r =
      Render(Picture{"", "menus/demo/showcase.def", 320, 320, std::string(kSettingsEvents) + kPicturesEvents});
  ASSERT_TRUE(r.ok) << r.error;
  // One line for each of the 15 events, 8 from the first script and 7 from the second. A pen event
  // logs three answers and a key one, followed by the command in quotes where there is one.
  const std::vector<std::string> want = {
      "pen 160,86 -> 6, 6, 3 \"Settings\"", "pen 150,148 -> 6, 6, 3 \"*VOLUME\"",
      "key 3 -> 1",  "key 3 -> 6", "key 6 -> 4", "key 3 -> 6", "key 3 -> 6", "key 6 -> 4",
      "key 9 -> 3 \"*DONE\"", "key 8 -> 3 \"MAIN\"", "pen 160,98 -> 6, 6, 3 \"pictures\"",
      "key 3 -> 1", "key 1 -> 4", "key 3 -> 1", "key 3 -> 6"};
  EXPECT_EQ(r.log, want);
  EXPECT_EQ(r.formFile, "menus/demo/showcase.def");
}

TEST(FormView, VariantsFollowTheViewAndMissingFilesEndTheRun) {
  formview::FormViewOptions o;
  o.dataPath = DemoArchive();
  o.form = "menus/demo/nothing.def";
  o.width = 480;
  const formview::FormViewResult r = formview::RenderForm(o);
  EXPECT_FALSE(r.ok);
  // The width picks the variant: 480 puts _480 before the extension, while the 320 wide run above
  // kept the plain name.
  EXPECT_EQ(r.formFile, "menus/demo/nothing_480.def");
  EXPECT_NE(r.error.find("nothing_480.def"), std::string::npos) << r.error;
  // The module is usable again afterwards.
  o.form = "menus/io/message.def";
  // The same options are reused, so dataPath carries over and only the form and the size change.
  o.width = 203;
  o.height = 106;
  EXPECT_TRUE(formview::RenderForm(o).ok);
}

TEST(FormView, EventListsAreCheckedLineByLine) {
  std::vector<formview::FormEvent> events;
  std::string error;
  // Semicolons and line ends both separate events, '#' starts a comment, blanks around the comma
  // are allowed and an empty line adds nothing, which leaves 5 events.
  EXPECT_TRUE(formview::ParseFormEvents("key 3; pen 4 , 5 # c\n\ngoto A B\ndisable X; enable X", &events, &error));
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[1].kind, formview::FormEvent::kPen);
  EXPECT_EQ(events[1].y, 5);
  // The name is the rest of the statement, inner blank included.
  EXPECT_EQ(events[2].name, "A B");
  const char* bad[] = {"key", "key x", "pen 4", "pen 4,", "goto", "jump 3", "key 70000"};
  for (const char* text : bad) {
    events.clear();
    EXPECT_FALSE(formview::ParseFormEvents(std::string("key 1\n") + text, &events, &error)) << text;
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
  }
}

}  // namespace
