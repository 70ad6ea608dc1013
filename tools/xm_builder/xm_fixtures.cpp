/*
 * Builds test songs in code instead of reading module files. Small functions return a Recipe for
 * one instrument sound, Song turns a list of recipes into a module whose instruments are numbered
 * from 1 in list order, and each fixture function adds patterns written as tracker text, which
 * Rows converts to cells. The patterns name instruments by number, so the recipe list and the text
 * must change together. OracleFixtures gathers the small songs, while StressSong generates its
 * text in loops and SampleKindsSong also edits instruments by hand.
 */
#include "tools/xm_builder/xm_fixtures.h"

#include "tools/xm_builder/tracker_text.h"

namespace xm {
namespace {

// Sets the amplitude alone; wave, length, loop and envelope stay at the Recipe defaults.
Recipe Tri() {
  Recipe r;
  r.amplitude = 6000;
  return r;
}
// An 8-bit sample keeps just the high byte of each frame, so the amplitude of 5000 is stored as
// about 19.
Recipe Square8() {
  Recipe r;
  r.wave = "square";
  r.period = 64;
  r.cycles = 4;
  r.amplitude = 5000;
  r.sixteenBit = false;
  r.volume = 48;
  return r;
}
// With no loop the sound ends when its frames run out, even if no key-off comes.
Recipe Pluck() {
  Recipe r;
  r.wave = "saw";
  r.cycles = 96;
  r.amplitude = 7000;
  r.decay = 70;
  r.loop = kNoLoop;
  return r;
}
// Envelope points are {tick, value} and indices count from 0, so sustain 2 holds the note at tick
// 20, value 40. Key-off lets the envelope run on to tick 60 while the fadeout lowers the volume.
Recipe Pad() {
  Recipe r;
  r.wave = "sine";
  r.period = 64;
  r.cycles = 8;
  r.envelope = {{0, 0}, {8, 64}, {20, 40}, {40, 48}, {60, 20}};
  r.sustain = 2;
  r.fadeout = 1024;
  return r;
}
// Keeps Pad's sine but swaps its envelope. Points 0 to 2 loop, so the volume swings 64, 16, 64
// over 12 ticks; the sustain of -1 turns off the hold that Pad set, and the point at tick 30 lies
// beyond the loop.
Recipe Looper() {
  Recipe r = Pad();
  r.envelope = {{0, 64}, {6, 16}, {12, 64}, {30, 0}};
  r.sustain = -1;
  r.loopStart = 0;
  r.loopEnd = 2;
  r.fadeout = 600;
  return r;
}
Recipe Wobble() {
  Recipe r;
  r.wave = "sine";
  r.vibratoType = 0;
  r.vibratoDepth = 10;
  r.vibratoRate = 8;
  return r;
}

// recipes[0] becomes instrument 01, named "ins1". No pattern is added here, while the default
// order list already names pattern 0, so the caller must push at least one.
Module Song(int channels, const std::vector<Recipe>& recipes) {
  Module m;
  m.channels = uint16_t(channels);
  for (size_t i = 0; i < recipes.size(); ++i) m.instruments.push_back(MakeInstrument(recipes[i], "ins" + std::to_string(i + 1)));
  return m;
}

// Mixes notes that carry an instrument number with ones that don't (D-4 in row 2), an instrument
// without a note (row 5), key-offs, and volumes set by the column and by effect C. Parameters are
// hexadecimal: C20 sets volume 32.
Fixture Notes() {
  Module m = Song(4, {Tri(), Square8(), Pluck()});
  m.patterns.push_back(Rows(4, {
      "C-4 01 ... ... | E-4 02 v20 | G-3 03",
      "... | ... | ...",
      "D-4 .. ... ... | === | ...",
      "... .. v30 | G-4 02 | A-3 03 v28",
      "E-4 01 ... C20 | ... | ...",
      "... 02 | ... .. ... C10 | ===",
      "=== | F-4 | C-4 03",
      "C-5 01 v40 | ... | ... .. ... C00",
      "... | B-3 03 | ...",
      "... | ... | D-5 01",
      "C-3 02 | ... 01 | ...",
      "... | ... | ...",
  }));
  return {"notes", m};
}

// A zero parameter repeats the channel's last one, so 100 after 110 goes on sliding at 16; such
// rows depend on the rows above them. A note beside effect 3, 5 or column M is the target of the
// slide, not a new start.
Fixture Slides() {
  Module m = Song(4, {Tri(), Pluck()});
  m.patterns.push_back(Rows(4, {
      "C-4 01 ... 110 | C-4 01 ... 208 | C-3 02 | G-4 01",
      "... .. ... 100 | ... .. ... 200 | G-3 .. ... 310 | ... .. ... E12",
      "... .. ... 104 | ... .. ... 204 | ... .. ... 300 | ... .. ... E22",
      "C-4 01 ... 300 | E-4 01 ... 500 | C-4 .. ... 320 | ... .. ... X15",
      "G-4 .. ... 308 | C-4 .. ... 50E | ... .. ... 300 | ... .. ... X23",
      "... .. ... 300 | ... .. ... 5E0 | ... .. ... 301 | ... .. ... E10",
      "E-4 .. M4 | ... | C-5 .. ... 3FF | ... .. ... X10",
      "... .. M0 | ... | ... .. ... 300 | ... .. ... 140",
      "... .. M0 | ... | ... | ... .. ... 260",
  }));
  return {"slides", m};
}

// Channel 1 runs vibrato and channel 2 tremolo through nearly the same steps. E41 and E42 (E71 and
// E72 for tremolo) switch the waveform, so the rows after them sound different even at equal speed
// and depth.
Fixture Vibrato() {
  Module m = Song(4, {Tri(), Pad()});
  m.patterns.push_back(Rows(4, {
      "C-4 01 ... 448 | G-4 01 ... 744 | E-4 01 s4 | C-4 02",
      "... .. ... 400 | ... .. ... 700 | ... .. V8 | ... .. ... 434",
      "... .. ... 482 | ... .. ... 7F8 | ... .. V0 | ... .. ... 634",
      "... .. ... E41 | ... .. ... E71 | ... .. ... 4C4 | ... .. ... 602",
      "... .. ... 466 | ... .. ... 766 | ... .. ... 400 | ... .. ... 400",
      "... .. ... E42 | ... .. ... E72 | ... .. ... 6E0 | ...",
      "... .. ... 4A4 | ... .. ... 784 | ... .. ... 600 | ...",
      "D-4 .. ... 400 | ... .. ... 700 | ...| ...",
      "... | ... | ... | ...",
  }));
  return {"vibrato", m};
}

// Channel 4's G and H commands act on the whole song: G20 in row 0 halves every channel (32 of 64)
// and G40 in row 4 restores full volume.
Fixture Volumes() {
  Module m = Song(4, {Tri(), Square8()});
  m.patterns.push_back(Rows(4, {
      "C-4 01 ... A04 | G-4 02 v10 A40 | E-4 01 ... T21 | C-5 01 ... G20",
      "... .. ... A00 | ... .. +4 | ... .. ... T00 | ... .. ... H04",
      "... .. ... A20 | ... .. +2 | ... .. ... T13 | ... .. ... H00",
      "... .. ... EA4 | ... .. -3 | ... .. ... ... | ... .. ... H30",
      "... .. ... EB8 | ... .. d4 | E-4 01 u8 | ... .. ... G40",
      "... .. ... EA0 | ... .. u2 | ... .. d2 | ... .. ... H01",
      "... .. ... A0E | ... .. -F | ... .. ... TF0 | ...",
      "... .. ... 000 | ... .. v40 | ... | ... .. ... G10",
      "... .. ... A30 | ... | ... | ... .. ... H50",
  }));
  return {"volume", m};
}

// 037 steps through the note, 3 semitones up and 7 up. Speed 7 is no multiple of three, so each
// row ends partway through that cycle.
Fixture Arpeggio() {
  Module m = Song(4, {Tri(), Square8()});
  m.speed = 7;
  m.patterns.push_back(Rows(4, {
      "C-4 01 ... 037 | E-4 02 ... 047 | G-3 01 ... 0C0",
      "... .. ... 037 | ... .. ... 000 | ... .. ... 0CC",
      "... .. ... 047 | ... .. ... 0F3 | ... .. ... 010",
      "... .. ... 000 | ... .. ... 035 | ... .. ... 001",
      "D-4 .. ... 037 | ... | ...",
      "... | ... | ...",
  }));
  return {"arpeggio", m};
}

// Speed 8 gives ticks 0 to 7 for the tick parameters to hit: E93 restarts the note at ticks 3 and
// 6, EC7 cuts on the last tick, and ED9 names a tick the row never reaches.
Fixture Retrigs() {
  Module m = Song(4, {Pluck(), Tri()});
  m.speed = 8;
  m.patterns.push_back(Rows(4, {
      "C-4 01 ... E93 | E-4 02 ... R82 | G-4 02 ... EC3 | C-4 02 ... ED3",
      "... .. ... E92 | ... .. ... R03 | ... .. ... ... | E-4 02 ... ED5",
      "... .. ... E90 | ... .. ... RA2 | D-4 02 ... EC0 | G-4 .. ... ED0",
      "... | ... .. ... R12 | ... | C-4 01 v20 ED2",
      "C-4 01 ... R63 | ... .. ... RF4 | C-4 01 ... EC7 | ... .. ... ED9",
      "... | ... .. ... R74 | ... | ...",
  }));
  return {"retrig", m};
}

// At speed 5, Pad reaches its sustain point (tick 20) in row 4, just before the key-off in row 5.
// L14 is hexadecimal for tick 20, that same point, and K03 releases the note at tick 3 of its row.
Fixture Envelopes() {
  Module m = Song(4, {Pad(), Looper(), Wobble()});
  m.speed = 5;
  m.patterns.push_back(Rows(4, {
      "C-4 01 | E-4 02 | G-4 03 | C-3 01",
      "... | ... | ... | ...",
      "... | ... | ... | ... .. ... K03",
      "... | ... | ... | ...",
      "... | ... | ... | ...",
      "=== | ... | ... | ... .. ... L14",
      "... | ... | === | C-4 02",
      "... | === | ... | ...",
      "... | ... | C-4 03 | ... .. ... L02",
      "E-4 01 | ... | ... | ...",
      "... .. ... K02 | ... | ... | ...",
      "... | E-4 | ... | ... .. ... K00",
      "... | ... | ... | ...",
      "... | ... | ... | ...",
  }));
  return {"envelopes", m};
}

// Pattern 0 ends with D02, so order 1 starts at row 2, where B02 soon jumps to order 2. D00 there
// leads to order 3, which plays pattern 1 from row 0 and jumps back to order 2. F values below 20
// hexadecimal set the speed, others the tempo: F04 is speed 4, FAF is 175 BPM.
Fixture Flow() {
  Module m = Song(4, {Pluck(), Tri()});
  m.speed = 3;
  m.orders = {0, 1, 2, 1};
  m.restart = 1;
  m.patterns.push_back(Rows(4, {
      "C-4 01 | ... | ... | ... .. ... F69",
      "E-4 01 ... E60 | ... | ...",
      "G-4 01 | ... .. ... E61",
      "C-5 01 ... E62 | ... .. ... F04",
      "... .. ... EE1 | ... .. ... FAF",
      "... .. ... D02",
  }));
  m.patterns.push_back(Rows(4, {
      "C-3 02 | ... | ...",
      "... | G-3 01 ... F02",
      "D-3 02 ... F7D",
      "... .. ... B02",
  }));
  m.patterns.push_back(Rows(4, {
      "E-3 02 ... F05 | ...",
      "... | C-4 01 ... EE2",
      "G-3 02 ... F93",
      "... | ... .. ... D00",
  }));
  // The 2 is the number of passes, so the comparison also follows the jump back.
  return {"flow", m, 2};
}

// Without linear periods a slide changes the period by a fixed amount, so the same parameter bends
// a high note further than a low one.
Fixture Amiga() {
  Module m = Song(4, {Tri(), Pluck()});
  m.linear = false;
  m.patterns.push_back(Rows(4, {
      "C-4 01 ... 110 | C-5 01 ... 208 | C-3 02 | G-4 01 ... 448",
      "... .. ... 100 | ... .. ... 200 | G-3 .. ... 310 | ... .. ... 400",
      "E-4 01 ... 047 | C-3 01 ... E13 | ... .. ... 300 | ... .. ... X14",
      "... .. ... 047 | ... .. ... E23 | A-3 .. ... 3FF | ... .. ... X22",
      "C-6 01 | D-1 01 | ... | ...",
      "... | ... | ... | ...",
  }));
  return {"amiga", m};
}

Fixture Samples() {
  Recipe ping = Square8();
  ping.loop = kPingPongLoop;
  // A saw sounds different backwards, so the turn of the ping-pong loop shows in the output; a
  // square would hide it.
  ping.wave = "saw";
  Recipe tuned = Tri();
  // Finetune counts 1/128 semitone: -40 with relative note 7 makes C-4 sound as G-4, about 0.31
  // semitone flat.
  tuned.finetune = -40;
  tuned.relativeNote = 7;
  // Target of the sample offsets, which count 256 frames each: 920 starts at frame 8192 and 900
  // reuses the last offset.
  Recipe shot = Pluck();
  shot.sixteenBit = false;
  Module m = Song(4, {ping, tuned, shot, Tri()});
  m.patterns.push_back(Rows(4, {
      "C-4 01 | C-4 02 | C-4 03 ... 920 | C-4 04 ... E5C",
      "... | ... | ... | ...",
      "E-4 01 | D-4 02 ... E54 | C-4 03 ... 940 | D-4 04 ... 901",
      "... | ... | ... | ...",
      "G-4 01 | ... | C-4 03 ... 900 | D-4 04 ... 900",
      "... | ... | ... | ...",
      "... | ... | ... | ...",
  }));
  return {"samples", m};
}

Fixture Panning() {
  Module m = Song(4, {Tri(), Pad()});
  m.instruments[1].panning.points = {{0, 0}, {10, 64}, {20, 32}};
  // Only bit 0 (on) is set, so the pan runs once from left (0) to right (64) to centre (32),
  // without sustain or loop.
  m.instruments[1].panning.type = 1;
  m.patterns.push_back(Rows(4, {
      "C-4 01 ... 800 | E-4 01 p4 | G-4 02 ... P0F | C-3 01 ... 8FF",
      "... .. ... P40 | ... .. l4 | ... .. ... P00 | ... .. r8",
      "... .. ... P04 | ... .. rF | ... .. ... 880 | ... .. pF",
      "... | ... | ... | ...",
  }));
  return {"panning", m};
}

}  // namespace

// The fixture functions are local to this file, so a new one is played only once it is listed
// here.
std::vector<Fixture> OracleFixtures() {
  return {Notes(), Slides(), Vibrato(), Volumes(), Arpeggio(), Retrigs(), Envelopes(), Flow(), Amiga(), Samples(), Panning()};
}

Module StressSong() {
  Module m = Song(16, {Tri(), Pad(), Wobble(), Pluck(), Square8()});
  static const char* kNotes[] = {"C-4", "E-4", "G-4", "C-5", "D-4", "A-3", "F-4", "B-3"};
  static const char* kEffects[] = {"448", "A02", "110", "037", "744", "...", "208", "E93"};
  for (int p = 0; p < 2; ++p) {
    std::vector<std::string> rows;
    for (int r = 0; r < 64; ++r) {
      std::string row;
      for (int c = 0; c < 16; ++c) {
        // Every fourth channel starts a note, four per row; the start shifts by one channel with
        // each row and pattern.
        const bool note = (r + c + p) % 4 == 0;
        // The fixed "0" in front works because the number stays within 1 to 5.
        const std::string ins = "0" + std::to_string(1 + (c + r / 8) % 5);
        // Row 0, channel 4 of pattern 0 gives "D-4 05 ... 744". With 16 channels and 8 effects,
        // each row holds every effect entry twice.
        row += std::string(note ? kNotes[(r + c) % 8] : "...") + " " + (note ? ins : "..") + " ... " + kEffects[(c + r) % 8];
        if (c < 15) row += " | ";
      }
      rows.push_back(row);
    }
    m.patterns.push_back(Rows(16, rows));
  }
  m.orders = {0, 1};
  return m;
}

// The order of the pushes fixes the numbers used in the pattern: Song makes 1 to 3, then come ping
// 4, stereo 5, two samples 6 and the empty instrument 7.
Module SampleKindsSong() {
  Module m = Song(4, {Tri(), Square8(), Pluck()});
  Recipe ping = Square8();
  ping.loop = kPingPongLoop;
  m.instruments.push_back(MakeInstrument(ping, "ping"));
  Instrument stereo = MakeInstrument(Tri(), "stereo");
  stereo.samples[0].right = stereo.samples[0].frames;
  // Inverted and at half level, the second channel differs from the first, so swapped or dropped
  // channels can be told apart. Halving in int keeps even -32768 in range (16384).
  for (int16_t& f : stereo.samples[0].right) f = int16_t(-f / 2);
  m.instruments.push_back(stereo);
  Instrument two = MakeInstrument(Pluck(), "two samples");
  two.samples.push_back(MakeInstrument(Square8(), "b").samples[0]);
  // Index 48 is note 49, so the upper half of the keyboard plays the second sample.
  for (size_t n = 48; n < 96; ++n) two.noteMap[n] = 1;
  m.instruments.push_back(two);
  // Has no samples at all, so C-4 07 is a note with nothing to play.
  m.instruments.push_back(Instrument{});
  m.patterns.push_back(Rows(4, {
      "C-4 01 | C-4 02 | C-4 03 | C-4 04",
      "C-4 05 | C-4 06 | C-5 06 | C-4 07",
      "... | ... | ... | ...",
  }));
  return m;
}

}  // namespace xm
