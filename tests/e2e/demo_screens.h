// The three screens the end-to-end runs cover, and a headless run over the
// demo archive on one of them: a square 320 x 320 picture, a 480-wide one
// (mode 'L') and a 480-high one (mode 'Q'); the golden tables' check.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/startup_pictures.h"
#include "host/display_layout.h"
#include "host/headless_runner.h"
#include "tests/support/demo_module.h"

struct Screen {
  const char* name;
  char mode;
  uint32_t width, height;
  PictureShape shape;
};

inline void PrintTo(const Screen& screen, std::ostream* out) {
  *out << screen.mode << " on " << screen.width << "x" << screen.height;
}

inline const Screen kSquare = {"Square", 'P', 320, 320, kShapeSquare};
inline const Screen kWide = {"Wide", 'L', 480, 320, kShapeWide};
inline const Screen kTall = {"Tall", 'Q', 320, 480, kShapeTall};

inline host::RunOptions DemoRun(const Screen& screen) {
  host::RunOptions o;
  o.launcher = DemoOptions(screen.mode, screen.width, screen.height);
  o.frames = 3;
  o.quiet = true;
  return o;
}

// The logical picture as the launcher's frame buffer shows it.
inline std::vector<uint16_t> PictureOf(host::Launcher& launcher, const Screen& screen) {
  const host::DisplayLayout layout =
      host::LayoutDisplay(screen.mode, screen.width, screen.height, false);
  std::vector<uint16_t> out;
  const uint16_t* fb = launcher.FrameBuffer();
  for (uint32_t y = 0; y < layout.pictureHeight; ++y) {
    for (uint32_t x = 0; x < layout.pictureWidth; ++x) out.push_back(fb[PicturePixel(layout, x, y)]);
  }
  return out;
}

// A golden table's spelling of a picture's CRC-32: "0x%08X".
inline std::string HashText(uint32_t crc) {
  char text[16];
  snprintf(text, sizeof text, "0x%08X", crc);
  return text;
}

// An input script of the end-to-end runs: tests/e2e/scripts/<name>.txt.
inline std::string ScriptPath(const std::string& name) { return VARNOLT_SOURCE_DIR "/tests/e2e/scripts/" + name + ".txt"; }

// Where a run writes a frame's picture: varnolt_<kind>_<name>_<mode>_<frame>.png
// in the test's temporary folder.
inline std::string ShotPath(const char* kind, const std::string& name, const Screen& screen, uint32_t frame) {
  return testing::TempDir() + "varnolt_" + kind + "_" + name + "_" + screen.mode + "_" + std::to_string(frame) + ".png";
}

// The launcher's keys as the scripts name them, on that screen.
inline host::KeyLayout KeysOf(const Screen& screen) {
  host::KeyLayout keys;
  keys.mode = screen.mode;
  keys.screenHeight = screen.height;
  return keys;
}

// A quiet run of the script `script` to its end on that screen, in the
// walks' arena; the frames of `shots` are hashed and written as
// ShotPath(kind, shotName, ...).
inline host::RunOptions ScriptRun(const Screen& screen, const std::string& script, const std::vector<uint32_t>& shots,
                                  const char* kind, const std::string& shotName) {
  host::RunOptions o;
  o.launcher = DemoOptions(screen.mode, screen.width, screen.height);
  o.launcher.arenaBytes = 48u << 20;
  o.launcher.heapRegions = {24u << 20};
  o.quiet = true;
  const host::ScriptResult loaded = host::LoadInputScript(ScriptPath(script), KeysOf(screen));
  EXPECT_TRUE(loaded.error.empty()) << loaded.error;
  o.script = loaded;
  o.frames = loaded.end.frame;
  for (uint32_t f : shots) {
    o.hashes.frames.insert(f);
    o.screenshots.emplace(f, ShotPath(kind, shotName, screen, f));
  }
  return o;
}

// A golden table's row: frames and the CRC-32s of their pictures.
using GoldenHashes = std::vector<std::pair<uint32_t, uint32_t>>;

// Checks a run's hashes against a row of a golden table, or with print
// writes the row anew (head, then each frame with the hash the run got); a
// mismatch names the picture where(frame) wrote.
template <typename Where>
void CheckGolden(const std::string& head, const GoldenHashes& want, const std::map<uint32_t, uint32_t>& got, bool print,
                 Where where) {
  std::string row = head + "{";
  for (const auto& [frame, crc] : want) {
    const auto it = got.find(frame);
    const uint32_t value = it != got.end() ? it->second : 0;
    row += "{" + std::to_string(frame) + ", " + HashText(value) + "}, ";
    if (!print) {
      EXPECT_EQ(HashText(value), HashText(crc)) << head << " frame " << frame << ": " << where(frame);
    }
  }
  if (print) printf("%s}},\n", row.substr(0, row.size() - 2).c_str());
}
