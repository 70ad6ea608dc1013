// What the full-screen picture screens (sleep, the end of the game) share:
// a black backdrop under the game's view, and layers holding one picture
// each, faded as a whole. Pictures are 320 pixels wide: on a view 480 wide
// they stand 80 pixels in, else at the left edge. The view owns what is
// added here; DeleteAndForget (gfx/view.h) takes it out again.
#pragma once

#include <cstdint>

class Background;
class Layer;
class View;

// 80 on a view 480 pixels wide, else 0.
int32_t PictureLeft(const View* view);
// A black Background at depth z of the view.
Background* AddBlackBackdrop(View* view, uint32_t z);
// A layer at depth z of the view with the bitmap at (PictureLeft, 0), depth
// pictureZ; its sprites fade with the layer (ALPHA_LAYER | ALPHA_AUTO),
// alpha 0. A missing picture is fatal.
Layer* AddPictureLayer(View* view, uint32_t z, const char* bmpName, int32_t pictureZ);
