// RenderFrame: draws the current application's views into the back buffer.
// With RenderBand 1 to 5 it draws one fifth of every view (band 1 also runs
// the application's PreDraw, band 5 its PostDraw); with RenderBand 0 it draws,
// presents and finishes a whole frame at once.
#pragma once

#include <cstdint>

// Rendered frames, counted at the first band or at a whole frame; not the
// frame loop's step counter. Every 200th frame redraws the whole screen.
extern uint32_t FrameCounter;

void RenderFrame();
// RenderFrame with RenderBand 0: draws, presents and finishes one whole frame
// (the start-up and shutdown fades, the redraw event).
void RenderWholeFrame();
