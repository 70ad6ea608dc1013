// The headless launcher's input-script parser on arbitrary text: every line
// is either an event or an error naming the file and line, never a crash.
// Seeds: fuzz/corpus/fuzz_input_script/.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const host::ScriptResult r = host::ParseInputScript(text, "fuzz.txt");
  // An error leaves no events; frames never go backwards.
  if (!r.error.empty() && !r.events.empty()) __builtin_trap();
  for (size_t i = 1; i < r.events.size(); ++i) {
    if (r.events[i].frame < r.events[i - 1].frame) __builtin_trap();
  }
  return 0;
}
