// The light noise of a ground block: a soft pattern of brighter and darker
// pixels, the same for every build of the block. Two sines over the level's
// pixel coordinates, with four coefficients drawn from the shared random
// generator reseeded with the level UID, give a slow wave; random steps
// every 12 pixels (level kinds 0-2, which add to the channels) or 10
// (kinds 3-5, which scale them) and a checkerboard of the pixel parity
// break it up. Level kinds above 5 have no noise.
#pragma once

#include <cstdint>

class Bitmap;

// Adds the noise to the block bitmap whose first cell is (cx, cy).
void AddLightNoise(Bitmap* block, uint32_t levelUid, uint32_t levelKind, int32_t cx, int32_t cy);
