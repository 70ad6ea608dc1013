// SoundOutput: the way from the kit's mix to the launcher's audio. The kit
// opens the registered output in Init (a refusal keeps the kit stopped, with
// kit error 3) and closes it in Close. With none registered the kit still
// runs and mixes whenever SoundKit::Mix is asked.
#pragma once

#include "engine/heap_object.h"

class SoundOutput : public HeapObject {
 public:
  virtual ~SoundOutput() = default;
  // Virtual operations, in this order.
  virtual const char* Name() const = 0;
  // 1 when the output is ready to take the kit's mix, else 0.
  virtual int Init() = 0;
  virtual void Close() = 0;
};
