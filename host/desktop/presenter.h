// The desktop window: shows the handheld's frame buffer, turned upright,
// through an RGB565 streaming texture at an integer scale (the largest that
// fits the desktop unless one is asked for), windowed or fullscreen. Owns the
// SDL window, renderer and texture; lives as long as the launcher.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/desktop/screen_view.h"

namespace desktop {

struct PresenterOptions {
  uint32_t fbWidth = 320, fbHeight = 320;
  host::Turn turn = host::Turn::kNone;
  uint32_t scale = 0;  // 0: the largest that fits the desktop
  bool fullscreen = false;
};

class Presenter {
 public:
  Presenter() = default;
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;
  ~Presenter();

  // Needs SDL's video subsystem; false with `error` when no window opens.
  bool Open(const PresenterOptions& options, std::string* error);

  // Uploads and draws the frame buffer when it differs from the picture
  // shown, so that a still game does not redraw the window; true when it
  // drew. Changed tells without drawing.
  bool Show(const uint16_t* fb);
  bool Changed(const uint16_t* fb) const;
  void Redraw();                  // the last picture again
  void OnResized();
  // Draws at once either way. Back in the window, the window gets the size
  // it had before (no window manager may be there to give it back).
  void ToggleFullscreen();
  void StepScale(int delta);  // windowed: one whole-number scale bigger or smaller
  void SetTitle(const std::string& title);
  std::string Title() const;
  // The display's refresh period; 60 Hz when the display does not say.
  uint32_t RefreshUs() const;

  // What the window shows, as 0xAARRGGBB rows of *width pixels (tests).
  std::vector<uint32_t> ReadWindow(int* width, int* height);

  const ScreenView& view() const { return view_; }

 private:
  uint32_t DesktopScale() const;
  bool Fullscreen() const;
  void Compose();  // the picture into the renderer's back buffer
  void Draw();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  ScreenView view_;
  std::vector<uint16_t> shown_;  // the frame buffer as last uploaded
  int windowedW_ = 0, windowedH_ = 0;  // the window's size before fullscreen
};

}  // namespace desktop
