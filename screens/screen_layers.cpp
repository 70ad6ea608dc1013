/*
 * Small helpers that add a placed layer to a view, delete it again and play the click.
 */
#include "screens/screen_layers.h"

#include "gfx/layer.h"
#include "gfx/view.h"
#include "sound/vt_sound.h"

namespace {

constexpr int32_t kClickVolume = 190;

}  // namespace

Layer* AddScreenLayer(View* view, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t z) {
  Layer* layer = new Layer;
  view->AddDrawableAt(layer, x, y, w, h, z);
  return layer;
}

void DeleteScreenLayer(Layer** layer) { DeleteAndForget(layer); }

void PlayClick() {
  // Without a sound manager the click is simply left out.
  if (gVtSound != nullptr) gVtSound->PlaySample("sfx\\switchon.wav", kClickVolume, -1, 0);
}
