/*
 * Shows the frame buffer through a streaming texture that holds it upright, so a redraw or a
 * read-back needs no new frame buffer. Open builds view, window, renderer and texture, and the
 * drawing methods rely on its success. Show keeps a copy in shown_ and passes on only a changed
 * picture; Compose then lays the texture over black inside view_.viewport and Draw presents it.
 * OnResized works out that viewport again and has to follow a change of the window's size.
 */
#include "host/desktop/presenter.h"

#include <algorithm>

namespace desktop {

namespace {
// Room left on the desktop for the window's frame and title bar.
constexpr int kDecorationMargin = 64;
}  // namespace

// Each object goes before the one it was made from; SDL frees a renderer's textures with it, so
// the other order would destroy the texture twice.
Presenter::~Presenter() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

uint32_t Presenter::DesktopScale() const {
  SDL_Rect usable{0, 0, 1024, 768};
  // Open calls this before there is a window, so the first display is used; the rectangle set
  // above serves if SDL fills in nothing.
  const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
  SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable);
  return LargestScale(usable.w - kDecorationMargin, usable.h - kDecorationMargin,
                      view_.UprightWidth(), view_.UprightHeight());
}

bool Presenter::Open(const PresenterOptions& options, std::string* error) {
  view_.fbWidth = options.fbWidth;
  view_.fbHeight = options.fbHeight;
  view_.turn = options.turn;
  const uint32_t w = view_.UprightWidth(), h = view_.UprightHeight();
  const uint32_t scale = options.scale != 0 ? options.scale : DesktopScale();

  // SDL reads this hint when a texture is made, so it has to be set before SDL_CreateTexture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Varnolt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             int(w * scale), int(h * scale), flags);
  if (window_ == nullptr) {
    *error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, int(w), int(h));
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565,
                                 SDL_TEXTUREACCESS_STREAMING, int(w), int(h));
  }
  if (texture_ == nullptr) {
    *error = SDL_GetError();
    return false;
  }
  OnResized();
  return true;
}

bool Presenter::Changed(const uint16_t* fb) const {
  const size_t n = size_t(view_.fbWidth) * view_.fbHeight;
  // Before the first picture shown_ is empty, and std::equal over an empty range is true; the size
  // test makes that picture count as changed.
  return shown_.size() != n || !std::equal(shown_.begin(), shown_.end(), fb);
}

bool Presenter::Show(const uint16_t* fb) {
  if (!Changed(fb)) return false;
  const size_t n = size_t(view_.fbWidth) * view_.fbHeight;
  shown_.assign(fb, fb + n);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    // SDL gives the pitch in bytes and a pixel takes two, so half of it is the row length in
    // pixels.
    CopyUpright(view_, fb, static_cast<uint16_t*>(pixels), size_t(pitch) / 2);
    SDL_UnlockTexture(texture_);
  }
  Draw();
  return true;
}

void Presenter::Redraw() { Draw(); }

void Presenter::Compose() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dst{view_.viewport.x, view_.viewport.y, view_.viewport.w, view_.viewport.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
}

void Presenter::Draw() {
  Compose();
  SDL_RenderPresent(renderer_);
}

std::vector<uint32_t> Presenter::ReadWindow(int* width, int* height) {
  SDL_GetRendererOutputSize(renderer_, width, height);
  std::vector<uint32_t> pixels(size_t(std::max(*width, 0)) * size_t(std::max(*height, 0)));
  Compose();  // what a present would show; the back buffer is undefined after one
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                           *width * 4) != 0) {
    pixels.clear();
  }
  return pixels;
}

uint32_t Presenter::RefreshUs() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // SDL reports a rate of 0 when it does not know it, which would divide by zero below.
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0 || mode.refresh_rate <= 0) {
    return 1000000 / 60;
  }
  return uint32_t(1000000 / mode.refresh_rate);
}

void Presenter::OnResized() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  view_.viewport = FitPicture(w, h, view_.UprightWidth(), view_.UprightHeight());
}

bool Presenter::Fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Presenter::ToggleFullscreen() {
  const bool full = Fullscreen();
  // Taken while still windowed, since in fullscreen SDL would give the screen's size; put back on
  // the way out.
  if (!full) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (full && windowedW_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
  OnResized();
  Draw();
}

void Presenter::StepScale(int delta) {
  if (Fullscreen()) return;
  const uint32_t w = view_.UprightWidth(), h = view_.UprightHeight();
  // Read back from the viewport: a picture 240 wide shown 720 wide is at 3, and plus asks for 4.
  // One shown smaller than itself counts as 0, so plus gives 1.
  const int now = view_.viewport.w >= int(w) ? view_.viewport.w / int(w) : 0;
  const int scale = std::clamp(now + delta, 1, int(DesktopScale()));
  SDL_SetWindowSize(window_, int(w) * scale, int(h) * scale);
  OnResized();
}

void Presenter::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

std::string Presenter::Title() const { return SDL_GetWindowTitle(window_); }

}  // namespace desktop
