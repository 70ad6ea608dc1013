/*
 * Sets up the drawables of a full-screen picture and hands back pointers to things already in the
 * view.
 */
#include "screens/picture_screen.h"

#include "gfx/background.h"
#include "gfx/layer.h"
#include "gfx/sprite_flags.h"
#include "gfx/view.h"

namespace {

constexpr int32_t kWideView = 480;
constexpr int32_t kWideLeft = 80;
constexpr uint32_t kFaded = SpriteFlags::ALPHA_LAYER | SpriteFlags::ALPHA_AUTO;

}  // namespace

// A null view counts as one that is not wide and gives 0.
int32_t PictureLeft(const View* view) { return view != nullptr && view->W() == kWideView ? kWideLeft : 0; }

Background* AddBlackBackdrop(View* view, uint32_t z) {
  Background* backdrop = new Background;
  backdrop->SetColor(0);
  view->AddDrawable(backdrop, z);
  return backdrop;
}

Layer* AddPictureLayer(View* view, uint32_t z, const char* bmpName, int32_t pictureZ) {
  Layer* layer = new Layer;
  view->AddDrawable(layer, z);
  layer->AddBitmapSprite(bmpName, PictureLeft(view), 0, pictureZ);
  // Flags and alpha follow the sprite, so that they reach it too. The layer starts invisible and
  // the caller has to raise its alpha.
  layer->SetFlagsAll(kFaded);
  layer->SetAlpha(0);
  return layer;
}
