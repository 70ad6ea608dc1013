// The walking sprite of a creature: a strip of 32 x 32 frames, three for
// each of eight directions (down, down-left, left, up-left, up, up-right,
// right, down-right) in a full strip of 32 x 768, or one each (the middle
// frame) in a reduced strip of 32 x 256, with 0xF81F transparent.
//
// A strip is a premade figure ("npc/walk_full/<name>.bmp" of the World's
// "npcpremade" list, counted from 1) or is composed from the body, head and
// hair part strips ("npc/walk_parts/<name>.bmp", entry value mod the list's
// length, drawn in that order, 0 none). Composed strips are kept in both
// resource caches as "@npc@<body>@<head>@<hair>@<full 1 or 0>", so that
// creatures of the same look share one bitmap while any of them shows it.
#pragma once

#include <cstdint>

class Layer;
class Sprite;
class World;

// A new sprite, in no layer, bound to the strip of these look parts; the
// caller owns it (a creature keeps it as its sprite bank). layer (not
// null) is a scratch layer the composition draws through. Premade 0 with no parts, or
// a premade number beyond the list, shows the first premade figure; an
// empty list leaves its part out, and without any premade name the strip
// stays blank (all key colour). A missing strip file is fatal.
Sprite* ComposeNpcWalkSprite(World* world, Layer* layer, int32_t premade, int32_t body, int32_t head,
                             int32_t hair, int32_t fullStrip);
