#include "host/headless_runner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "host/png_writer.h"

namespace host {

HeadlessRunner::HeadlessRunner(const RunOptions& options)
    : options_(options), clock_(options.startMs), launcher_(options.launcher, clock_) {}

void HeadlessRunner::Send(uint32_t command, uint32_t word1, uint32_t word2) {
  const uint32_t word0 = launcher_.Send(command, word1, word2);
  if (word0 <= 0x10000) return;
  ++result_.requests[word0];
  if (word0 == kRequestQuit) result_.quitRequested = true;
  if (!options_.quiet && word0 != kRequestFileClosed) {
    printf("varnolt-run: frame %u: request 0x%X\n", result_.framesRun, word0);
  }
}

void HeadlessRunner::RunFrame(uint32_t frame, size_t* nextEvent) {
  clock_.Advance(options_.frameMs);
  const std::vector<ScriptEvent>& script = options_.script;
  while (*nextEvent < script.size() && script[*nextEvent].frame == frame) {
    const ScriptEvent& e = script[(*nextEvent)++];
    Send(kCmdEvent, e.eventWord, e.point);
  }
  for (int step = 0; step < 7 && !result_.quitRequested; ++step) {
    Send(kCmdFrameStep);
    clock_.Advance(options_.stepMs);
  }
}

void HeadlessRunner::Screenshots(uint32_t frame) {
  std::vector<std::string> paths;
  auto it = options_.screenshots.find(frame);
  if (it != options_.screenshots.end()) paths.push_back(it->second);
  if (options_.screenshotEvery != 0 && frame % options_.screenshotEvery == 0) {
    char name[32];
    snprintf(name, sizeof name, "/frame%05u.png", frame);
    paths.push_back(options_.screenshotDir + name);
  }
  const uint32_t w = launcher_.GlobalU32(eg::kScreenWidth);
  const uint32_t h = launcher_.GlobalU32(eg::kScreenHeight);
  for (const std::string& path : paths) {
    if (!WritePng565(path, launcher_.FrameBuffer(), w, h, w)) {
      fprintf(stderr, "varnolt-run: cannot write %s\n", path.c_str());
      result_.exitCode = 1;
    }
  }
}

RunResult HeadlessRunner::Run() {
  if (!options_.screenshotDir.empty()) mkdir(options_.screenshotDir.c_str(), 0755);
  Send(kCmdQuery);
  Send(kCmdInit);
  if (afterInit_) afterInit_(launcher_);
  size_t nextEvent = 0;
  for (uint32_t frame = 0; frame < options_.frames && !result_.quitRequested; ++frame) {
    RunFrame(frame, &nextEvent);
    Screenshots(frame);
    result_.framesRun = frame + 1;
  }
  Send(kCmdShutdown);
  if (!options_.quiet) {
    printf("varnolt-run: %u frames", result_.framesRun);
    for (const auto& [request, count] : result_.requests) printf(", request 0x%X x%u", request, count);
    printf("\n");
  }
  return result_;
}

const char kRunUsage[] =
    "usage: varnolt-run [options]\n"
    "  --frames N             frames to run before the shutdown (default 100)\n"
    "  --mode L               display mode letter: P, L, H, Q, 6, S (default P)\n"
    "  --screen WxH           launcher screen size (default 320x320)\n"
    "  --heap MB              engine heap size in MiB (default 16)\n"
    "  --script FILE          input script (see the README)\n"
    "  --step-ms N            clock advance after each frame step (default 0)\n"
    "  --frame-ms N           clock advance before each frame (default 40)\n"
    "  --screenshot F:PATH    write frame F as a PNG (repeatable)\n"
    "  --screenshot-every N DIR  write every Nth frame into DIR\n"
    "  --quiet                print nothing but errors\n"
    "  --self-check           query, init, shutdown, and report\n"
    "  --help                 this text\n";

namespace {

bool ParseU32(const char* text, uint32_t* out) {
  char* end = nullptr;
  const unsigned long v = strtoul(text, &end, 10);
  if (end == text || *end != 0 || v > 0xFFFFFFFFul) return false;
  *out = uint32_t(v);
  return true;
}

std::string ParseOne(const std::string& flag, const char* value, RunOptions* o, const char* value2) {
  uint32_t n = 0;
  if (flag == "--frames") return ParseU32(value, &o->frames) ? "" : "--frames needs a number";
  if (flag == "--step-ms") return ParseU32(value, &o->stepMs) ? "" : "--step-ms needs a number";
  if (flag == "--frame-ms") return ParseU32(value, &o->frameMs) ? "" : "--frame-ms needs a number";
  if (flag == "--heap") {
    if (!ParseU32(value, &n) || n == 0 || n > 48) return "--heap needs 1..48 (MiB)";
    o->launcher.heapRegions = {n << 20};
    o->launcher.arenaBytes = (n + 16) << 20;
    return "";
  }
  if (flag == "--mode") {
    if (strlen(value) != 1) return "--mode needs one letter";
    o->launcher.displayMode = value[0];
    return "";
  }
  if (flag == "--screen") {
    unsigned w = 0, h = 0;
    if (sscanf(value, "%ux%u", &w, &h) != 2 || w == 0 || h == 0 || w > 1024 || h > 1024) {
      return "--screen needs WxH, each 1..1024";
    }
    o->launcher.screenWidth = w;
    o->launcher.screenHeight = h;
    return "";
  }
  if (flag == "--script") {
    ScriptResult script = LoadInputScript(value);
    o->script = script.events;
    return script.error;
  }
  if (flag == "--screenshot") {
    const char* colon = strchr(value, ':');
    if (colon == nullptr || !ParseU32(std::string(value, colon).c_str(), &n) || colon[1] == 0) {
      return "--screenshot needs FRAME:PATH";
    }
    o->screenshots[n] = colon + 1;
    return "";
  }
  if (flag == "--screenshot-every") {
    if (!ParseU32(value, &o->screenshotEvery) || o->screenshotEvery == 0 || value2 == nullptr) {
      return "--screenshot-every needs N DIR";
    }
    o->screenshotDir = value2;
    return "";
  }
  return "unknown option " + flag;
}

}  // namespace

std::string ParseRunFlags(int argc, char** argv, RunOptions* options, bool* help) {
  *help = false;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help") {
      *help = true;
      continue;
    }
    if (flag == "--quiet" || flag == "--self-check") {
      (flag == "--quiet" ? options->quiet : options->selfCheck) = true;
      continue;
    }
    if (i + 1 >= argc) return flag + " needs a value";
    const bool two = flag == "--screenshot-every";
    const std::string error = ParseOne(flag, argv[i + 1], options, two && i + 2 < argc ? argv[i + 2] : nullptr);
    if (!error.empty()) return error;
    i += two ? 2 : 1;
  }
  return "";
}

}  // namespace host
