// RectList: a growable array of Rect on the engine heap, filled by the dirty
// grids and read in order by the present and the views. Rects are appended at
// the end; Clear keeps the storage for the next fill.
#pragma once

#include "engine/value_array.h"
#include "gfx/rect.h"

class RectList : public ValueArray<Rect> {};
