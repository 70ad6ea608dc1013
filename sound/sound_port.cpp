// The kit's lock pair. Nothing runs beside the main context yet, so there is
// nothing to take; the sound-stream callback's output path fills these in.
#include "sound/sound_port.h"

void SoundPortEnterLock() {}
void SoundPortLeaveLock() {}
