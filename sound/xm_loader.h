// The XM module loader: a whole file image into an XmModule, or a refusal
// with the kit's error code (11 bad or short data, 12 not enough memory).
// Every count is checked against the format's limits and every length
// against the bytes left before anything is allocated, so allocations stay
// within a small multiple of the image; a refusal frees all it built.
#pragma once

#include <cstdint>

#include "sound/sound_song.h"
#include "sound/xm_module.h"

// Fills *module (which must be zeroed) and returns 0, or frees what it
// built, leaves *module zeroed and returns 11 or 12.
int LoadXmModule(const uint8_t* image, uint32_t size, XmModule* module);

// The kit's song loader (SoundKit::SetSongLoader): an XmSong, or null with
// the kit's error set.
SoundSong* LoadXmSong(const uint8_t* image, uint32_t size);
