// The walking sprite of a creature: a strip of 32 x 32 frames, three for
// each of eight directions (down, down-left, left, up-left, up, up-right,
// right, down-right) in a full strip of 32 x 768, or one each in a reduced
// strip of 32 x 256, with 0xF81F transparent. The strips are put together
// from the premade and part strips that the graphics configuration names.
#pragma once

#include <cstdint>

class Layer;
class Sprite;
class World;

// A new sprite, in no layer, bound to the strip of these look parts; the
// caller owns it (a creature keeps it as its sprite bank). layer is a
// scratch layer the composition may draw through. For now every strip is
// blank (all key colour) until the strips of the graphics configuration
// are composed.
Sprite* ComposeNpcWalkSprite(World* world, Layer* layer, int32_t premade, int32_t body, int32_t head,
                             int32_t hair, int32_t fullStrip);
