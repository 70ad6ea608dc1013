/*
 * Compiles the text of a tune into an xm::Module, one line at a time. Run strips comments and
 * passes each line to Take, which treats it as a block header, a pattern row or a key with values,
 * depending on the current block. Keys go through tables of setters that read the values of the
 * current line. Instruments are gathered as recipes and built in Finish, which also makes the
 * checks that need the whole tune. Refusals are thrown as a BuildError with the source name and
 * line.
 */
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
    // line_ still holds the last line read, so what Finish refuses is reported there.
    Finish();
    return module_;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw BuildError(where_ + ":" + std::to_string(line_) + ": " + what);
  }

  void Take(const std::string& t) {
    if (t.front() == '[') return Block(t);
    // Rows are taken before the search for '=', so inside a pattern no line is read as a key.
    if (block_ == kPattern) return Row(t);
    const size_t eq = t.find('=');
    if (eq == std::string::npos) Fail("expected key = value, a [block] or a row");
    const std::string key = Trim(t.substr(0, eq));
    // Splits at commas and trims each part: "0, 64, 10, 32" gives four values, and nothing after
    // '=' gives none.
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
    // Stays -1 when the header ends after its kind, as in [pattern]; neither numbering accepts
    // that.
    int number = -1;
    in >> kind >> number;
    std::getline(in, name);
    name = Trim(name);
    if (kind == "instrument") return NewInstrument(number, name);
    if (kind == "pattern") return NewPattern(number);
    Fail("blocks are [instrument N name] and [pattern N]");
  }

  void NewInstrument(int number, const std::string& name) {
    // Instrument N is stored at recipes_[N - 1]. names_ must grow in step with recipes_, because
    // Finish pairs the two by index.
    if (number != int(recipes_.size()) + 1) Fail("instruments are numbered 1, 2, ... in order");
    if (name.empty() || name.size() > 22) Fail("an instrument's name is 1 to 22 characters");
    recipes_.push_back(xm::Recipe{});
    names_.push_back(name);
    block_ = kInstrument;
  }

  void NewPattern(int number) {
    if (number != int(module_.patterns.size())) Fail("patterns are numbered 0, 1, ... in order");
    module_.patterns.push_back(xm::Pattern{});
    // Row counts up from zero here, and Finish refuses a pattern still at zero.
    module_.patterns.back().rows = 0;
    block_ = kPattern;
  }

  void Row(const std::string& t) {
    xm::Pattern& p = module_.patterns.back();
    std::string error;
    if (p.rows == 256) Fail("a pattern has at most 256 rows");
    if (!xm::ParseRow(t, module_.channels, &p.cells, &error)) Fail(error);
    // Looks only at the row just added, relying on ParseRow to append one cell per channel: with 4
    // channels and 40 cells now held, it checks 36 to 39. Instrument 0 passes, and any other must
    // be defined before the first row that uses it.
    for (size_t c = p.cells.size() - module_.channels; c < p.cells.size(); ++c) {
      if (p.cells[c].instrument > recipes_.size()) Fail("instrument " + std::to_string(p.cells[c].instrument) + " is not defined above");
    }
    ++p.rows;
  }

  // ---- values -----------------------------------------------------------------
  int Int(size_t i, int low, int high, const std::string& what) const {
    if (i >= values_.size()) Fail(what + ": value missing");
    // stoi stops at the first character it cannot use, so comparing used with the full length
    // refuses "12x" (2 of 3). A number too large for int makes it throw, which leaves used at 0
    // and is refused the same way.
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
  int One(int low, int high, const std::string& what) const {
    Count(1, 1);
    return Int(0, low, high, what);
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

  // One song key: its name and what it sets (the whole text after '=' for
  // the title, the comma-separated values otherwise).
  struct SongRule {
    const char* key;
    void (*set)(Compiler&, const std::string& whole);
  };

  void SongKey(const std::string& key, const std::string& whole) {
    static const SongRule kRules[] = {
        {"title", [](Compiler& c, const std::string& w) {
           if (w.empty() || w.size() > 20) c.Fail("the title is 1 to 20 characters");
           c.module_.name = w;
         }},
        {"channels", [](Compiler& c, const std::string&) { c.module_.channels = uint16_t(c.One(1, 32, "channels")); }},
        {"speed", [](Compiler& c, const std::string&) { c.module_.speed = uint16_t(c.One(1, 31, "speed")); }},
        {"bpm", [](Compiler& c, const std::string&) { c.module_.bpm = uint16_t(c.One(32, 255, "bpm")); }},
        {"restart", [](Compiler& c, const std::string&) { c.module_.restart = uint16_t(c.One(0, 255, "restart")); }},
        {"frequencies", [](Compiler& c, const std::string&) { c.module_.linear = c.Choice({"amiga", "linear"}) == 1; }},
        {"orders", [](Compiler& c, const std::string&) {
           // An order must fit a byte; whether its pattern exists can only be checked in Finish,
           // as no pattern has been read yet.
           c.Count(1, 256);
           c.module_.orders.clear();
           for (size_t i = 0; i < c.values_.size(); ++i) c.module_.orders.push_back(uint8_t(c.Int(i, 0, 255, "an order")));
         }},
    };
    if (!module_.patterns.empty() || !recipes_.empty()) Fail("song keys come before the blocks");
    for (const SongRule& rule : kRules) {
      if (key == rule.key) return rule.set(*this, whole);
    }
    Fail("unknown song key \"" + key + "\"");
  }

  void Envelope(xm::Recipe& r) {
    // The even count guarantees a level at i + 1 for each tick in the loop.
    if (values_.size() < 4 || values_.size() % 2 != 0 || values_.size() > 24) Fail("envelope takes 2 to 12 pairs: tick, level");
    r.envelope.clear();
    for (size_t i = 0; i < values_.size(); i += 2) {
      const int tick = Int(i, 0, 65535, "an envelope tick"), level = Int(i + 1, 0, 64, "an envelope level");
      if (!r.envelope.empty() && tick <= r.envelope.back()[0]) Fail("envelope ticks must rise");
      r.envelope.push_back({uint16_t(tick), uint16_t(level)});
    }
  }

  // One instrument key and what it sets in the recipe.
  struct InstrumentRule {
    const char* key;
    void (*set)(Compiler&, xm::Recipe&);
  };

  void InstrumentKey(const std::string& key) {
    // level and decay are scaled to at most 32767 in whole numbers: level 50 gives 50 * 32767 /
    // 100 = 16383. The loop words must stay in the order of xm::LoopType, as the index from Choice
    // is cast to it.
    static const InstrumentRule kRules[] = {
        {"wave", [](Compiler& c, xm::Recipe& r) {
           c.Count(1, 1);
           if (!wav::KnownWave(c.values_[0])) c.Fail("wave must be sine, square, triangle, saw, noise or silence");
           r.wave = c.values_[0];
         }},
        {"period", [](Compiler& c, xm::Recipe& r) { r.period = uint32_t(c.One(2, 4096, "period")); }},
        {"cycles", [](Compiler& c, xm::Recipe& r) { r.cycles = uint32_t(c.One(1, 4096, "cycles")); }},
        {"level", [](Compiler& c, xm::Recipe& r) { r.amplitude = c.One(1, 100, "level") * 32767 / 100; }},
        {"decay", [](Compiler& c, xm::Recipe& r) { r.decay = c.One(0, 1000, "decay") * 32767 / 1000; }},
        {"bits", [](Compiler& c, xm::Recipe& r) { r.sixteenBit = c.Choice({"8", "16"}) == 1; }},
        {"loop", [](Compiler& c, xm::Recipe& r) { r.loop = xm::LoopType(c.Choice({"none", "forward", "pingpong"})); }},
        {"volume", [](Compiler& c, xm::Recipe& r) { r.volume = uint8_t(c.One(0, 64, "volume")); }},
        {"finetune", [](Compiler& c, xm::Recipe& r) { r.finetune = int8_t(c.One(-128, 127, "finetune")); }},
        {"relative", [](Compiler& c, xm::Recipe& r) { r.relativeNote = int8_t(c.One(-96, 95, "relative")); }},
        {"envelope", [](Compiler& c, xm::Recipe& r) { c.Envelope(r); }},
        {"sustain", [](Compiler& c, xm::Recipe& r) { r.sustain = c.One(0, 11, "sustain"); }},
        {"envloop", [](Compiler& c, xm::Recipe& r) {
           c.Count(2, 2);
           // Read first because it is the lower bound of the end: "envloop = 3, 2" fails, as the
           // end must then be 3 to 11.
           r.loopStart = c.Int(0, 0, 11, "envloop start");
           r.loopEnd = c.Int(1, r.loopStart, 11, "envloop end");
         }},
        {"fadeout", [](Compiler& c, xm::Recipe& r) { r.fadeout = uint16_t(c.One(0, 4095, "fadeout")); }},
        {"vibrato", [](Compiler& c, xm::Recipe& r) {
           c.Count(4, 4);
           r.vibratoType = uint8_t(c.Int(0, 0, 3, "vibrato type"));
           r.vibratoSweep = uint8_t(c.Int(1, 0, 255, "vibrato sweep"));
           r.vibratoDepth = uint8_t(c.Int(2, 0, 15, "vibrato depth"));
           r.vibratoRate = uint8_t(c.Int(3, 0, 63, "vibrato rate"));
         }},
    };
    for (const InstrumentRule& rule : kRules) {
      // An instrument block is current here, so NewInstrument has already pushed the recipe that
      // back() returns.
      if (key == rule.key) return rule.set(*this, recipes_.back());
    }
    Fail("unknown instrument key \"" + key + "\"");
  }

  // ---- the whole song -----------------------------------------------------------
  void Finish() {
    if (module_.patterns.empty()) Fail("a tune needs a [pattern 0]");
    for (size_t i = 0; i < recipes_.size(); ++i) {
      const xm::Recipe& r = recipes_[i];
      // Checked only now because the envelope key may come after sustain or envloop. Points count
      // from 0, so an envelope of 3 points allows 0 to 2.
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
    // Four orders allow restart 0 to 3; an empty order list fails even with restart 0.
    if (module_.restart >= module_.orders.size()) Fail("restart is past the orders");
  }

  enum Part { kSong, kInstrument, kPattern };
  std::string where_;
  int line_ = 0;
  // Never returns to kSong once a block has begun, so the channel count is fixed before the first
  // row is parsed.
  Part block_ = kSong;
  std::vector<std::string> values_;
  std::vector<xm::Recipe> recipes_;
  std::vector<std::string> names_;
  xm::Module module_;
};

}  // namespace

// Each call has its own Compiler, so no blocks or values carry over from one tune to the next.
xm::Module CompileTune(const std::string& text, const std::string& where) { return Compiler(where).Run(text); }

}  // namespace databuild
