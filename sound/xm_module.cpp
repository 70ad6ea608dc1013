/*
 * Defines the shared placeholder sample and tears a module down, from the blocks inside patterns
 * and instruments out to the arrays holding them. It also works on a half-built module, and the
 * final clearing makes a second call harmless.
 */
#include "sound/xm_module.h"

#include <cstring>

#include "engine/heap.h"

const XmSample kXmInvalidSample = {nullptr, 0, 0, 0, kXmLoopNone, 0, 0, 128, 0, "Invalid Sample"};

namespace {

void FreeSlots(XmInstrument* instrument) {
  for (const XmSample*& slot : instrument->samples) {
    if (slot != nullptr && slot != &kXmInvalidSample) {
      FreeSoundSample(slot->pcm);
      MemFree(const_cast<XmSample*>(slot));
    }
    slot = nullptr;
  }
}

}  // namespace

void FreeXmModule(XmModule* module) {
  if (module->patterns != nullptr) {
    for (uint32_t i = 0; i < module->patternCount; ++i) MemFree(const_cast<XmCell*>(module->patterns[i].cells));
  }
  if (module->instruments != nullptr) {
    for (uint32_t i = 0; i < module->instrumentCount; ++i) FreeSlots(&module->instruments[i]);
  }
  MemFree(module->patterns);
  MemFree(module->instruments);
  // Frees the list alone; FreeSlots has already freed its samples.
  MemFree(module->samples);
  memset(module, 0, sizeof *module);
}
