/*
 * Builds a dialogue portrait by painting eight face parts over a head bitmap. FaceOf picks the
 * part numbers from a person's record. ComposeNpcPortrait then loads each part as a temporary
 * sprite, draws it onto the head and deletes it, so that one sprite remains in the layer and in
 * the returned group.
 */
#include "playfield/npc_portrait.h"

#include <cstdio>

#include "game/npc_record.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_ref_list.h"

namespace {

constexpr int32_t kHeadDepth = 10;

struct FacePart {
  const char* pattern;
  uint8_t NpcFace::*number;
  int32_t depth;
};

// The order of the rows, not the depth, decides what covers what, since parts are painted and
// deleted one at a time.
constexpr FacePart kParts[] = {
    {"npc/heads/tatoo_%d.bmp", &NpcFace::tatoo, 20},     {"npc/heads/eyes_%d.bmp", &NpcFace::eyes, 30},
    {"npc/heads/eyebrow_%d.bmp", &NpcFace::eyebrow, 40}, {"npc/heads/mouth_%d.bmp", &NpcFace::mouth, 50},
    {"npc/heads/nose_%d.bmp", &NpcFace::nose, 60},       {"npc/heads/clothes_%d.bmp", &NpcFace::clothes, 70},
    {"npc/heads/hair_%d.bmp", &NpcFace::hair, 80},       {"npc/heads/extra_%d.bmp", &NpcFace::extra, 90},
};

Sprite* AddPart(Layer* layer, const char* pattern, uint8_t number, int32_t x, int32_t y, int32_t z) {
  char path[48];
  snprintf(path, sizeof path, pattern, int(number));
  return layer->AddBitmapSprite(path, x, y, z);
}

}  // namespace

NpcFace FaceOf(const NpcRecord& r) {
  // The values fill NpcFace by position, so both orders must stay the same.
  return NpcFace{r.faceHead,  r.faceTatoo,   r.faceEyes, r.faceBrows, r.faceMouth,
                 r.faceNose,  r.faceClothes, r.faceHair, r.faceExtra};
}

SpriteRefList* ComposeNpcPortrait(World*, Layer* layer, int32_t x, int32_t y, const NpcFace& face) {
  SpriteRefList* group = new SpriteRefList;
  if (layer == nullptr) return group;
  Sprite* head = AddPart(layer, "npc/heads/head_%d.bmp", face.head, x, y, kHeadDepth);
  // Without a bitmap of its own, painting on the head would change pixels that other sprites may
  // share.
  head->MakeUnique();
  for (const FacePart& p : kParts) {
    Sprite* part = AddPart(layer, p.pattern, face.*p.number, x, y, p.depth);
    Sprite::DrawOverKeyed(head, part);
    layer->DeleteSprite(part);
  }
  group->Add(head, kHeadDepth, kUnzoomed, 0, 0);
  return group;
}
