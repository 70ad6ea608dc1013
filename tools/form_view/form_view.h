// The headless form view behind varnolt-form and the form picture tests:
// mounts a data archive through the launcher core, builds the real UiForm
// from a form file (the "_480", "_q" or plain variant the view's size
// chooses) on a Layer in a View over a black Background, plays an event
// list the way screens send events, draws through the frame's five bands
// after every step and hands back the picture. Each call sets the module up
// and tears it down again; a critical error ends the call with its lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace formview {

struct FormEvent {
  enum Kind {
    kKey,      // key K: event 1 (focus to the first control when unhandled with none)
    kPen,      // pen X,Y: event 5, then 6 and 4 as for a pen release
    kGoto,     // goto PAGE
    kDisable,  // disable NAME: the control's enabled flag (current page first)
    kEnable,   // enable NAME
  };
  Kind kind;
  int32_t x = 0;  // the key code, or the pen's x
  int32_t y = 0;
  std::string name;
};

// "key 3", "pen 100,40", "goto SETTINGS", "disable CONT", "enable CONT",
// one a line or separated by ';'; '#' starts a comment. On a bad event,
// false with "line N: ..." in *error.
bool ParseFormEvents(const std::string& text, std::vector<FormEvent>* out, std::string* error);

struct FormViewOptions {
  std::string dataPath;  // the data archive
  std::string form;      // the plain form file name ("menus/demo/showcase.def")
  int32_t width = 320;
  int32_t height = 320;
  std::vector<FormEvent> events;
  uint32_t heapBytes = 16u << 20;
};

struct FormViewResult {
  bool ok = false;
  std::string error;      // the critical error's code and lines
  std::string formFile;   // the variant that was read
  std::vector<uint16_t> pixels;  // width x height, RGB565, rows top down
  std::vector<std::string> log;  // one line per event: what it answered
  // Engine heap bytes in use before the view, layer and form were built,
  // and after all were deleted and the caches purged; and HeapVerify then.
  uint32_t heapBefore = 0;
  uint32_t heapAfter = 0;
  int heapVerify = 0;
};

FormViewResult RenderForm(const FormViewOptions& options);

}  // namespace formview
