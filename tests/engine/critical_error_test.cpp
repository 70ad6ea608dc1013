#include "engine/critical_error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/debug_font.h"
#include "engine/debug_text.h"
#include "engine/launcher_abi.h"
#include "tests/support/module_fixture.h"

namespace {

constexpr uint16_t kUntouched = 0x1234;

class CriticalErrorTest : public ModuleTest {
 protected:
  void SetUp() override { StartScreen(320, 320); }
  void TearDown() override { SetDebugRowWidth(kDebugRowWidthNarrow); }

  void StartScreen(uint32_t width, uint32_t height) {
    host::LauncherOptions o = SmallOptions();
    o.screenWidth = width;
    o.screenHeight = height;
    StartLauncher(o);
    width_ = width;
    height_ = height;
    for (uint32_t i = 0; i < width * height; ++i) launcher_->FrameBuffer()[i] = kUntouched;
  }

  uint16_t Pixel(int x, int y) const { return launcher_->FrameBuffer()[y * width_ + x]; }

  // True when the 8x8 block at (x, y) shows glyph `code` exactly.
  ::testing::AssertionResult ShowsGlyph(int x, int y, uint8_t code) const {
    const uint8_t* glyph = DebugGlyph(code);
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        const uint16_t want = (glyph[row] & (0x80 >> col)) ? 0xFFFF : 0x0000;
        if (Pixel(x + col, y + row) != want) {
          return ::testing::AssertionFailure()
                 << "glyph " << int(code) << " at (" << x << "," << y << ") differs at pixel ("
                 << col << "," << row << ")";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult ShowsText(int x, int y, const std::string& text) const {
    for (size_t i = 0; i < text.size(); ++i) {
      auto r = ShowsGlyph(x + 8 * int(i), y, uint8_t(text[i]));
      if (!r) return r << " (character " << i << " of \"" << text << "\")";
    }
    return ::testing::AssertionSuccess();
  }

  uint32_t width_ = 0, height_ = 0;
};

TEST_F(CriticalErrorTest, ScreenFillsPanelAndRuleAndWritesEveryLine) {
  ASSERT_TRUE(ENDS_IN_CRITICAL_ERROR(CriticalError(3, "IO error", "RWVFS pool full")));
  EXPECT_EQ(halt_.code, 3);
  EXPECT_EQ(halt_.line1, "IO error");
  EXPECT_EQ(halt_.line2, "RWVFS pool full");

  // Grey panel where no text stands, the white rule, then the launcher's.
  EXPECT_EQ(Pixel(0, 0), 0x3333);
  EXPECT_EQ(Pixel(319, 112), 0x3333);
  EXPECT_EQ(Pixel(300, 30), 0x3333);
  for (int y = 113; y < 116; ++y) EXPECT_EQ(Pixel(160, y), 0xFFFF) << y;
  EXPECT_EQ(Pixel(0, 116), kUntouched);
  EXPECT_EQ(Pixel(319, 319), kUntouched);

  EXPECT_TRUE(ShowsText(4, 4, "Varnolt:QAL PalmOS Extender v2.0"));
  EXPECT_TRUE(ShowsText(4, 16, "Critical error."));
  EXPECT_TRUE(ShowsText(4, 28, "msg:IO error"));
  EXPECT_TRUE(ShowsText(4, 52, "m2:RWVFS pool full"));
  EXPECT_TRUE(ShowsText(4, 76, "Error code: #3"));
  EXPECT_TRUE(ShowsText(4, 88, "Please contact Tessarn support at:"));
  EXPECT_TRUE(ShowsText(4, 100, std::string(SupportContact()) + " . Press reset!"));
}

TEST_F(CriticalErrorTest, TheScreenShowsTheAddressTheBuildWasConfiguredWith) {
  ASSERT_TRUE(ENDS_IN_CRITICAL_ERROR(CriticalError(1, "x", nullptr)));
  EXPECT_STREQ(SupportContact(), VARNOLT_CONFIGURED_SUPPORT_CONTACT);
  EXPECT_TRUE(
      ShowsText(4, 100, std::string(VARNOLT_CONFIGURED_SUPPORT_CONTACT) + " . Press reset!"));
}

TEST_F(CriticalErrorTest, MissingMessagesLeaveTheirLinesGrey) {
  ASSERT_TRUE(ENDS_IN_CRITICAL_ERROR(CriticalError(9001, nullptr, nullptr)));
  EXPECT_EQ(halt_.code, 9001);
  EXPECT_EQ(Pixel(4, 28), 0x3333);
  EXPECT_EQ(Pixel(4, 52), 0x3333);
  EXPECT_TRUE(ShowsText(4, 76, "Error code: #9001"));
}

TEST_F(CriticalErrorTest, LineFeedsOfTheFatalMessageDrawAsGlyph10) {
  ASSERT_TRUE(ENDS_IN_CRITICAL_ERROR(FailedToOpenFile("fonts/big.fnt")));
  EXPECT_EQ(halt_.code, 1);
  EXPECT_EQ(halt_.line1, "Failed to open file:\nfonts/big.fnt\nexiting application.");
  EXPECT_TRUE(ShowsText(4, 28, "msg:Failed to open file:\nfonts/big.fnt\n"));
  EXPECT_TRUE(ShowsGlyph(4 + 8 * 24, 28, 10));
  EXPECT_EQ(Pixel(4, 52), 0x3333);  // no second message
}

TEST_F(CriticalErrorTest, LongMessageWrapsEveryRowWidthTwelvePixelsDown) {
  std::string message;
  for (int i = 0; i < 300; ++i) message += char('A' + i % 26);
  ASSERT_TRUE(ENDS_IN_CRITICAL_ERROR(CriticalError(1, message.c_str(), nullptr)));
  const std::string line = "msg:" + message;
  // Character i sits at p = 4 + 8i: columns p mod 320, rows 12 x (p / 320).
  // (Rows 2, 4, 5 and 6 of the wrap lie under the later lines.)
  for (int i : {0, 38, 40, 41, 78, 80, 120, 303}) {
    const int p = 4 + 8 * i;
    EXPECT_TRUE(ShowsGlyph(p % 320, 28 + 12 * (p / 320), uint8_t(line[i]))) << i;
  }
  // Character 39 straddles the row end: its left half is drawn, the right
  // half is dropped rather than spilled onto the next row's left edge.
  EXPECT_EQ(Pixel(0, 29), 0x3333);
  // Rows 4 to 7 run under the second message line and below the rule.
  EXPECT_TRUE(ShowsGlyph((4 + 8 * 303) % 320, 28 + 12 * 7, uint8_t(line[303])));
}

TEST_F(CriticalErrorTest, CharacterCodesAbove127DrawTheirOwnGlyphs) {
  ASSERT_TRUE(ENDS_IN_CRITICAL_ERROR(CriticalError(2, "\xC8\x80", nullptr)));
  EXPECT_TRUE(ShowsGlyph(4 + 8 * 4, 28, 200));
  EXPECT_TRUE(ShowsGlyph(4 + 8 * 5, 28, 128));
}

TEST_F(CriticalErrorTest, PureVirtualCallIsAFatalError) {
  ASSERT_TRUE(ENDS_IN_CRITICAL_ERROR(PureVirtualCalled()));
  EXPECT_EQ(halt_.code, 1);
  EXPECT_EQ(halt_.line1, "Pure virtual method called");
  EXPECT_TRUE(ShowsText(4, 28, "msg:Pure virtual method called"));
}

TEST_F(CriticalErrorTest, WideDisplaySpansFourHundredEightyPixels) {
  StartScreen(480, 320);
  SetDebugRowWidth(kDebugRowWidthWide);
  std::string message(70, 'W');
  ASSERT_TRUE(ENDS_IN_CRITICAL_ERROR(CriticalError(2, message.c_str(), "m")));
  EXPECT_EQ(Pixel(479, 0), 0x3333);
  EXPECT_EQ(Pixel(479, 114), 0xFFFF);
  EXPECT_EQ(Pixel(479, 116), kUntouched);
  const std::string line = "msg:" + message;
  EXPECT_TRUE(ShowsGlyph(4 + 8 * 58, 28, 'W'));   // still on the first row
  EXPECT_TRUE(ShowsGlyph(4, 40, uint8_t(line[60])));  // 4 + 480 wraps to 4
}

TEST_F(CriticalErrorTest, SmallFrameBufferIsNeverWrittenPastItsEnd) {
  StartScreen(320, 60);
  uint8_t* fb = reinterpret_cast<uint8_t*>(launcher_->FrameBuffer());
  uint8_t* after = fb + 320 * 60 * 2;
  std::vector<uint8_t> before(after, after + 4096);
  ASSERT_TRUE(ENDS_IN_CRITICAL_ERROR(CriticalError(2, std::string(400, 'x').c_str(), "y")));
  EXPECT_EQ(std::vector<uint8_t>(after, after + 4096), before);
  EXPECT_EQ(Pixel(0, 59), 0x3333);  // the last row that exists is filled
}

TEST_F(CriticalErrorTest, TooWideRowWidthStaysInsideTheBuffer) {
  // The row width is the module's belief, not the buffer's: 480 over a
  // 320 x 320 buffer still ends at the buffer's last pixel.
  SetDebugRowWidth(kDebugRowWidthWide);
  uint8_t* fb = reinterpret_cast<uint8_t*>(launcher_->FrameBuffer());
  uint8_t* after = fb + 320 * 320 * 2;
  std::vector<uint8_t> before(after, after + 4096);
  ASSERT_TRUE(ENDS_IN_CRITICAL_ERROR(CriticalError(2, "x", "y")));
  EXPECT_EQ(std::vector<uint8_t>(after, after + 4096), before);
}

TEST_F(CriticalErrorTest, DebugPrintAtFormatsAndWraps) {
  DebugPrintAt(4, 200, "n=%d", 42);
  EXPECT_TRUE(ShowsText(4, 200, "n=42"));
  DebugPrintAt(312, 220, "ab");  // 'a' at 312, 'b' wraps to column 0
  EXPECT_TRUE(ShowsGlyph(312, 220, 'a'));
  EXPECT_TRUE(ShowsGlyph(0, 232, 'b'));
  SetDebugRowWidth(0);  // refused
  EXPECT_EQ(DebugRowWidth(), kDebugRowWidthNarrow);
}

TEST(SupportContactTest, FitsTheLastLineOfTheScreen) {
  // "<contact> . Press reset!" at x = 4 must not wrap on a 320-pixel row.
  EXPECT_GT(strlen(SupportContact()), 0u);
  EXPECT_LE(4 + 8 * (strlen(SupportContact()) + strlen(" . Press reset!")), 320u);
}

}  // namespace
