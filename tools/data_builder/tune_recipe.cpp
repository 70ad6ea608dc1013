#include "tools/data_builder/tune_recipe.h"

#include <map>
#include <sstream>

#include "tools/data_builder/build_error.h"
#include "tools/xm_builder/tracker_text.h"
#include "tools/wav/wave_shapes.h"

namespace databuild {
namespace {

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

class Compiler {
 public:
  explicit Compiler(const std::string& where) : where_(where) {}

  xm::Module Run(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    for (int n = 1; std::getline(in, raw); ++n) {
      line_ = n;
      const std::string t = Trim(raw.substr(0, raw.find(';')));
      if (!t.empty()) Take(t);
    }
    Finish();
    return module_;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw BuildError(where_ + ":" + std::to_string(line_) + ": " + what);
  }

  void Take(const std::string& t) {
    if (t.front() == '[') return Block(t);
    if (block_ == kPattern) return Row(t);
    const size_t eq = t.find('=');
    if (eq == std::string::npos) Fail("expected key = value, a [block] or a row");
    const std::string key = Trim(t.substr(0, eq));
    values_.clear();
    std::istringstream v(t.substr(eq + 1));
    for (std::string item; std::getline(v, item, ',');) values_.push_back(Trim(item));
    if (block_ == kSong) SongKey(key, Trim(t.substr(eq + 1)));
    else InstrumentKey(key);
  }

  // ---- blocks --------------------------------------------------------------
  void Block(const std::string& t) {
    if (t.back() != ']') Fail("a block header ends with ]");
    std::istringstream in(t.substr(1, t.size() - 2));
    std::string kind, name;
    int number = -1;
    in >> kind >> number;
    std::getline(in, name);
    name = Trim(name);
    if (kind == "instrument") return NewInstrument(number, name);
    if (kind == "pattern") return NewPattern(number);
    Fail("blocks are [instrument N name] and [pattern N]");
  }

  void NewInstrument(int number, const std::string& name) {
    if (number != int(recipes_.size()) + 1) Fail("instruments are numbered 1, 2, ... in order");
    if (name.empty() || name.size() > 22) Fail("an instrument's name is 1 to 22 characters");
    recipes_.push_back(xm::Recipe{});
    names_.push_back(name);
    block_ = kInstrument;
  }

  void NewPattern(int number) {
    if (number != int(module_.patterns.size())) Fail("patterns are numbered 0, 1, ... in order");
    module_.patterns.push_back(xm::Pattern{});
    module_.patterns.back().rows = 0;
    block_ = kPattern;
  }

  void Row(const std::string& t) {
    xm::Pattern& p = module_.patterns.back();
    std::string error;
    if (p.rows == 256) Fail("a pattern has at most 256 rows");
    if (!xm::ParseRow(t, module_.channels, &p.cells, &error)) Fail(error);
    for (size_t c = p.cells.size() - module_.channels; c < p.cells.size(); ++c) {
      if (p.cells[c].instrument > recipes_.size()) Fail("instrument " + std::to_string(p.cells[c].instrument) + " is not defined above");
    }
    ++p.rows;
  }

  // ---- values -----------------------------------------------------------------
  int Int(size_t i, int low, int high, const std::string& what) const {
    if (i >= values_.size()) Fail(what + ": value missing");
    size_t used = 0;
    int v = 0;
    try {
      v = std::stoi(values_[i], &used);
    } catch (...) {
      used = 0;
    }
    if (used != values_[i].size()) Fail(what + ": \"" + values_[i] + "\" is not a number");
    if (v < low || v > high) Fail(what + " must be " + std::to_string(low) + " to " + std::to_string(high));
    return v;
  }
  void Count(size_t least, size_t most) const {
    if (values_.size() < least || values_.size() > most) Fail("wrong number of values");
  }
  size_t Choice(const std::vector<std::string>& words) const {
    Count(1, 1);
    for (size_t i = 0; i < words.size(); ++i) {
      if (values_[0] == words[i]) return i;
    }
    Fail("\"" + values_[0] + "\" is not one of the choices");
  }

  void SongKey(const std::string& key, const std::string& whole) {
    if (!module_.patterns.empty() || !recipes_.empty()) Fail("song keys come before the blocks");
    if (key == "title") {
      if (whole.empty() || whole.size() > 20) Fail("the title is 1 to 20 characters");
      module_.name = whole;
    } else if (key == "channels") {
      Count(1, 1), module_.channels = uint16_t(Int(0, 1, 32, "channels"));
    } else if (key == "speed") {
      Count(1, 1), module_.speed = uint16_t(Int(0, 1, 31, "speed"));
    } else if (key == "bpm") {
      Count(1, 1), module_.bpm = uint16_t(Int(0, 32, 255, "bpm"));
    } else if (key == "restart") {
      Count(1, 1), module_.restart = uint16_t(Int(0, 0, 255, "restart"));
    } else if (key == "frequencies") {
      module_.linear = Choice({"amiga", "linear"}) == 1;
    } else if (key == "orders") {
      Count(1, 256);
      module_.orders.clear();
      for (size_t i = 0; i < values_.size(); ++i) module_.orders.push_back(uint8_t(Int(i, 0, 255, "an order")));
    } else {
      Fail("unknown song key \"" + key + "\"");
    }
  }

  void Envelope(xm::Recipe& r) {
    if (values_.size() < 4 || values_.size() % 2 != 0 || values_.size() > 24) Fail("envelope takes 2 to 12 pairs: tick, level");
    r.envelope.clear();
    for (size_t i = 0; i < values_.size(); i += 2) {
      const int tick = Int(i, 0, 65535, "an envelope tick"), level = Int(i + 1, 0, 64, "an envelope level");
      if (!r.envelope.empty() && tick <= r.envelope.back()[0]) Fail("envelope ticks must rise");
      r.envelope.push_back({uint16_t(tick), uint16_t(level)});
    }
  }

  void InstrumentKey(const std::string& key) {
    xm::Recipe& r = recipes_.back();
    if (key == "wave") {
      Count(1, 1);
      if (!wav::KnownWave(values_[0])) Fail("wave must be sine, square, triangle, saw, noise or silence");
      r.wave = values_[0];
    } else if (key == "period") {
      Count(1, 1), r.period = uint32_t(Int(0, 2, 4096, "period"));
    } else if (key == "cycles") {
      Count(1, 1), r.cycles = uint32_t(Int(0, 1, 4096, "cycles"));
    } else if (key == "level") {
      Count(1, 1), r.amplitude = Int(0, 1, 100, "level") * 32767 / 100;
    } else if (key == "decay") {
      Count(1, 1), r.decay = Int(0, 0, 1000, "decay") * 32767 / 1000;
    } else if (key == "bits") {
      Count(1, 1), r.sixteenBit = Int(0, 8, 16, "bits") == 16;
    } else if (key == "loop") {
      r.loop = xm::LoopType(Choice({"none", "forward", "pingpong"}));
    } else if (key == "volume") {
      Count(1, 1), r.volume = uint8_t(Int(0, 0, 64, "volume"));
    } else if (key == "finetune") {
      Count(1, 1), r.finetune = int8_t(Int(0, -128, 127, "finetune"));
    } else if (key == "relative") {
      Count(1, 1), r.relativeNote = int8_t(Int(0, -96, 95, "relative"));
    } else if (key == "envelope") {
      Envelope(r);
    } else if (key == "sustain") {
      Count(1, 1), r.sustain = Int(0, 0, 11, "sustain");
    } else if (key == "envloop") {
      Count(2, 2), r.loopStart = Int(0, 0, 11, "envloop start"), r.loopEnd = Int(1, r.loopStart, 11, "envloop end");
    } else if (key == "fadeout") {
      Count(1, 1), r.fadeout = uint16_t(Int(0, 0, 4095, "fadeout"));
    } else if (key == "vibrato") {
      Count(4, 4);
      r.vibratoType = uint8_t(Int(0, 0, 3, "vibrato type")), r.vibratoSweep = uint8_t(Int(1, 0, 255, "vibrato sweep"));
      r.vibratoDepth = uint8_t(Int(2, 0, 15, "vibrato depth")), r.vibratoRate = uint8_t(Int(3, 0, 63, "vibrato rate"));
    } else {
      Fail("unknown instrument key \"" + key + "\"");
    }
  }

  // ---- the whole song -----------------------------------------------------------
  void Finish() {
    if (module_.patterns.empty()) Fail("a tune needs a [pattern 0]");
    for (size_t i = 0; i < recipes_.size(); ++i) {
      const xm::Recipe& r = recipes_[i];
      if (!r.envelope.empty() && (r.sustain >= int(r.envelope.size()) || r.loopEnd >= int(r.envelope.size())))
        Fail("instrument " + std::to_string(i + 1) + ": sustain or envloop names a point past its envelope");
      module_.instruments.push_back(xm::MakeInstrument(r, names_[i]));
    }
    for (const xm::Pattern& p : module_.patterns) {
      if (p.rows == 0) Fail("a pattern without rows");
    }
    for (uint8_t o : module_.orders) {
      if (o >= module_.patterns.size()) Fail("the orders name pattern " + std::to_string(o) + ", which is not there");
    }
    if (module_.restart >= module_.orders.size()) Fail("restart is past the orders");
  }

  enum Part { kSong, kInstrument, kPattern };
  std::string where_;
  int line_ = 0;
  Part block_ = kSong;
  std::vector<std::string> values_;
  std::vector<xm::Recipe> recipes_;
  std::vector<std::string> names_;
  xm::Module module_;
};

}  // namespace

xm::Module CompileTune(const std::string& text, const std::string& where) { return Compiler(where).Run(text); }

}  // namespace databuild
