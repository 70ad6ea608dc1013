// A person's portrait for the dialogue screen: nine face parts
// ("npc/heads/<part>_<n>.bmp", n the record's number for the part) layered
// into one picture in this order: head, tatoo, eyes, eyebrow, mouth, nose,
// clothes, hair, extra, each later part over the earlier ones by its
// alpha plane (a part without one is clear where it is 0xF81F). The head
// gets a private copy of its bitmap to paint on; the other parts are
// loaded, drawn and deleted again.
#pragma once

#include <cstdint>

class Layer;
class NpcRecord;
class SpriteRefList;
class World;

struct NpcFace {
  uint8_t head, tatoo, eyes, eyebrow, mouth, nose, clothes, hair, extra;
};

NpcFace FaceOf(const NpcRecord& record);

// A new group holding the portrait sprite, placed in layer at (x, y) with
// depth 10 (record words: depth 10, zoom 1024). The group is the caller's,
// the sprite the layer's (Layer::DeleteSpriteList removes both). A
// missing part file is fatal.
SpriteRefList* ComposeNpcPortrait(World* world, Layer* layer, int32_t x, int32_t y, const NpcFace& face);
