// varnolt-form: draws one form of a data archive without the game, as a PNG.
//   varnolt-form --form menus/demo/showcase.def [--size WxH] [--data FILE]
//                [--events FILE] [--event "key 3; pen 40,60; goto SETTINGS"]
//                --out FILE.png
// The size picks the form file's variant ("_480" for a view 480 wide, "_q"
// for one 480 high) as the screens do. Events (see form_view.h) are played
// in order, each followed by a draw; what each answered is printed.
// Exits 1 after a critical error (a missing file, for instance), 2 on bad
// arguments.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/png_writer.h"
#include "tools/form_view/form_view.h"

namespace {

int Usage(const std::string& why) {
  if (!why.empty()) std::fprintf(stderr, "varnolt-form: %s\n", why.c_str());
  std::fprintf(stderr,
               "usage: varnolt-form --form NAME [--size WxH] [--data FILE] [--events FILE]\n"
               "                    [--event TEXT]... --out FILE.png\n"
               "events: key K | pen X,Y | goto PAGE | disable NAME | enable NAME (';' between)\n");
  return 2;
}

bool ParseSize(const std::string& text, int32_t* w, int32_t* h) {
  int a = 0, b = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || x != 'x') return false;
  if (a < 16 || b < 16 || a > 1024 || b > 1024) return false;
  *w = a;
  *h = b;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  formview::FormViewOptions options;
  options.dataPath = VARNOLT_DEFAULT_DATA_ZIP;
  std::string out, events;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--form" && hasValue) options.form = argv[++i];
    else if (a == "--data" && hasValue) options.dataPath = argv[++i];
    else if (a == "--out" && hasValue) out = argv[++i];
    else if (a == "--event" && hasValue) events += std::string(argv[++i]) + "\n";
    else if (a == "--events" && hasValue) {
      std::ifstream in(argv[++i]);
      if (!in) return Usage(std::string("cannot read ") + argv[i]);
      std::ostringstream text;
      text << in.rdbuf();
      events += text.str() + "\n";
    } else if (a == "--size" && hasValue) {
      if (!ParseSize(argv[++i], &options.width, &options.height)) return Usage("--size takes WxH (16..1024)");
    } else {
      return Usage(a == "--help" ? "" : "unknown argument " + a);
    }
  }
  if (options.form.empty() || out.empty()) return Usage("--form and --out are needed");
  std::string error;
  if (!formview::ParseFormEvents(events, &options.events, &error)) return Usage("events: " + error);

  const formview::FormViewResult r = formview::RenderForm(options);
  for (const std::string& line : r.log) std::printf("%s\n", line.c_str());
  if (!r.ok) {
    std::fprintf(stderr, "varnolt-form: %s\n", r.error.c_str());
    return 1;
  }
  if (!host::WritePng565(out, r.pixels.data(), uint32_t(options.width), uint32_t(options.height),
                         uint32_t(options.width))) {
    std::fprintf(stderr, "varnolt-form: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("varnolt-form: %s drawn at %dx%d into %s\n", r.formFile.c_str(), options.width,
              options.height, out.c_str());
  return 0;
}
