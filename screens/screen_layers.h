// What the screens do alike with their layers and their click: a layer
// added to the view and deleted again, and the "sfx\switchon.wav" that a
// pressed key or a pen-down plays.
#pragma once

#include <cstdint>

class Layer;
class View;

// A new layer in view at (x, y), w x h, depth z; the view owns it.
Layer* AddScreenLayer(View* view, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t z);
// Takes the layer out of its view and deletes it; null is forgotten.
void DeleteScreenLayer(Layer** layer);
// The click of a pressed key or a pen-down, at volume 190.
void PlayClick();
