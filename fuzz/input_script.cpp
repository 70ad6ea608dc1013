// The headless launcher's input-script parser on arbitrary text (scripts and
// the window's recordings): every line is an event, a clock line or an error
// naming the file and line, never a crash. Seeds: fuzz/corpus/fuzz_input_script/.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const host::ScriptResult r = host::ParseInputScript(text, "fuzz.txt");
  // An error leaves nothing; frames never go backwards, nor do frame clocks,
  // each with one to seven steps that never go back either.
  if (!r.error.empty() && (!r.events.empty() || !r.frameClocks.empty() || r.ends)) __builtin_trap();
  for (size_t i = 1; i < r.events.size(); ++i) {
    if (r.events[i].frame < r.events[i - 1].frame) __builtin_trap();
  }
  for (size_t i = 0; i < r.frameClocks.size(); ++i) {
    const host::FrameClock& f = r.frameClocks[i];
    if (f.stepsMs.empty() || f.stepsMs.size() > 7) __builtin_trap();
    if (i > 0 && f.frame <= r.frameClocks[i - 1].frame) __builtin_trap();
    for (size_t k = 1; k < f.stepsMs.size(); ++k) {
      if (f.stepsMs[k] < f.stepsMs[k - 1]) __builtin_trap();
    }
  }
  if (!r.clocked && (!r.frameClocks.empty() || !r.startReads.empty())) __builtin_trap();
  return 0;
}
