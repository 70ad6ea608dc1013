#include "gfx/render_frame.h"

#include "engine/application.h"
#include "engine/frame_step.h"
#include "gfx/draw_target.h"
#include "gfx/view.h"
#include "gfx/vt_palm_surface.h"

uint32_t FrameCounter = 0;

namespace {
constexpr uint32_t kFullRedrawFrames = 200;

// The clip holds the back buffer's bounds: views never draw outside them.
// Without a surface or a back buffer the clip is empty and nothing is drawn.
DrawTarget BackBufferTarget(const VTPALMSURFACE* surface) {
  DrawTarget target{};
  target.bitsPerPixel = 16;
  if (surface == nullptr || surface->GetBackBuffer() == nullptr) return target;
  target.xStep = surface->backXStep;
  target.yStep = surface->backYStep;
  target.pixels = reinterpret_cast<uint8_t*>(surface->GetBackBuffer());
  target.right = surface->Width();
  target.bottom = surface->Height();
  return target;
}

void FinishWholeFrame(Application* app) {
  if (VTPALMSURFACE* surface = app->Surface()) surface->Present(&app->Grid());
  app->ClearViewDirty();
  app->PostDraw();
}
}  // namespace

void RenderFrame() {
  Application* app = gCurrentApp;
  if (app == nullptr) return;
  if (RenderBand < 2) {
    ++FrameCounter;
    app->PreDraw();
  }
  DrawTarget target = BackBufferTarget(app->Surface());
  if (FrameCounter % kFullRedrawFrames == 0) {
    app->Grid().MarkAll();
    if (app->Views().Count() > 0) app->Views().At(0)->InvalidateAll();
  }
  app->DrawViews(&target);
  if (RenderBand == 0) {
    FinishWholeFrame(app);
  } else if (RenderBand == 5) {
    app->PostDraw();
  }
}

void RenderWholeFrame() {
  RenderBand = 0;
  RenderFrame();
}
