// Input scripts for the headless launcher, and the recordings the desktop
// launcher writes in the same form: one line each, events delivered as a
// command 3 before the frame they name.
//
//   # comment                     blank lines and '#' comments are skipped
//   at 12 key down 4              launcher key code 4 pressed at frame 12
//   at 14 key up action           or a key by name (host/key_names.h)
//   at 20 pen down 100,120        pen subtypes: down, move, up
//   at 21 pen move 110,121
//   at 22 pen up 110,121
//   at 30 redraw
//   at 40 end                     the run shuts down before frame 40
//
// A clocked script (recordings are) also gives the clock the module saw, in
// milliseconds, and then the clock moves only as the script says:
//
//   start 100000                  commands 0 and 1 at 100000 ms (the first line)
//   ticks 100010 100020           the tick reads inside the command of the
//                                 line above, in order
//   at 0 key down up clock 100050 an event at the clock it was delivered at
//   at 0 clock 100066 100067      frame 0's steps: the first at 100066 ms, the
//                                 second at 100067, the later ones where the
//                                 last value left the clock (1 to 7 values)
//   at 9 end clock 100220         the shutdown at 100220 ms
//
// Frames count from 0 and must not go backwards, nor may clock values; a
// frame's clock line comes after its events, and nothing but its ticks
// follows the end. A bad line is an error naming the file and the line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/key_names.h"

namespace host {

// An event, or the end of the run when `end` is set.
struct ScriptEvent {
  uint32_t frame = 0;
  uint32_t eventWord = 0;  // HostBlock word 1
  uint32_t point = 0;      // HostBlock word 2
  bool clocked = false;    // clockMs holds the clock of its command
  uint32_t clockMs = 0;
  std::vector<uint32_t> reads;  // the tick reads inside its command
};

// The clock of one frame's steps: step k at stepsMs[k], or at the last value
// when there are fewer than seven.
struct FrameClock {
  uint32_t frame = 0;
  std::vector<uint32_t> stepsMs;
  std::vector<uint32_t> reads;  // the tick reads inside the frame's steps
};

struct InputScript {
  std::vector<ScriptEvent> events;
  std::vector<FrameClock> frameClocks;  // ascending frames, one each at most
  bool clocked = false;                 // a 'start' line: commands 0 and 1 at startMs
  uint32_t startMs = 0;
  std::vector<uint32_t> startReads;  // inside command 1
  bool ends = false;                 // `end` holds the end line
  ScriptEvent end;
};

struct ScriptResult : InputScript {
  std::string error;  // "name:line: what was expected", empty when parsed
};

// Far more events than any run needs; a larger file is refused unread.
constexpr uint64_t kMaxScriptBytes = 16u << 20;
// Longer lines are refused (the writer wraps its tick lists well below).
constexpr size_t kMaxScriptLine = 1024;

// Key names stand for the codes they have on `keys`' display.
ScriptResult ParseInputScript(const std::string& text, const std::string& name,
                              const KeyLayout& keys = KeyLayout());
// A script that is not a regular file of at most kMaxScriptBytes gives the
// error "input script PATH <why>".
ScriptResult LoadInputScript(const std::string& path, const KeyLayout& keys = KeyLayout());

}  // namespace host
