// GameStartup and GameShutdown: the game's part of commands 1 and 4.
//
// Start-up shows a temporary application, "Load", that belongs to no
// document: a black background, then a layer on which the title card fades
// in over five whole frames, and the loading screen after it over five more;
// meanwhile the story is read and the game made, which is then started.
// Shutdown saves the game in progress, fades the farewell in on top of
// whatever is on screen, waits, fades it out over black, and ends the game. Each fade step renders and presents a whole
// frame at once, inside the command.
#include "game/game_startup.h"

#include "engine/application.h"
#include "engine/heap.h"
#include "engine/ini_file.h"
#include "engine/launcher.h"
#include "engine/ordered_array.h"
#include "engine/random.h"
#include "engine/startup.h"
#include "game/game.h"
#include "game/game_data.h"
#include "game/game_states.h"
#include "game/pool_files.h"
#include "game/startup_pictures.h"
#include "game/world.h"
#include "game/string_pool.h"
#include "gfx/background.h"
#include "gfx/bitmap_cache.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/view.h"
#include "gfx/vt_palm_surface.h"
#include "sound/vt_sound.h"

namespace {
constexpr int32_t kOpaque = 32;
constexpr uint32_t kExitLayerZ = 10000;
constexpr uint32_t kExitBlackZ = 9999;
constexpr uint32_t kExitPauseMs = 800;
constexpr const char* kStoryFolder = "Story";

VTPALMSURFACE* gSurface = nullptr;

// The display mode decides the picture's size; 'L' asks for the wide one.
void CreateSurface() {
  const int32_t height = DisplayModeLetter() == 'L' ? 480 : 320;
  gSurface = new VTPALMSURFACE(1, 320, height);
}

// From here on, pictures that lose their last user stay loaded until a
// purge, so screens that come back find them.
void KeepUnreferencedResources() {
  if (gBitmapCache != nullptr) gBitmapCache->SetKeepUnreferenced(true);
  if (gSpriteDefCache != nullptr) gSpriteDefCache->SetKeepUnreferenced(true);
}

Background* NewBlackBackground() {
  Background* background = new Background;
  background->SetColor(0);
  return background;
}

// ---- start-up -------------------------------------------------------------

// The story from the folder "Story" into the document's World. Without a
// package the world stays empty (the game's start refuses a world without
// a level).
void LoadGameData() {
  GameData* data = new GameData;
  data->GetWorld()->LoadStory(kStoryFolder);
}

// "Story\settings.ini" (the player's copy in the pool first) gives the
// volumes as levels (x 64) and the quality, each 2 when absent; the sound
// starts here unless both volumes are 0. The World keeps the three.
void ConfigureSound() {
  IniFile* settings = new IniFile;
  LoadPlayerIni(settings, "Story\\settings.ini");
  const int32_t music = settings->GetInt(2, "MusicVol", "SETTINGS");
  const int32_t sound = settings->GetInt(2, "SoundVol", "SETTINGS");
  const int32_t quality = settings->GetInt(2, "SndQuality", "SETTINGS");
  gVtSound->Configure(1, VTSOUND::LevelVolume(music), VTSOUND::LevelVolume(sound));
  WorldSettings& kept = gGameData->GetWorld()->Settings();
  kept.musicVolume = music;
  kept.soundVolume = sound;
  kept.soundQuality = quality;
  delete settings;
}

struct LoadScreen {
  Application* app = nullptr;
  View* view = nullptr;
  Background* background = nullptr;
  Layer* layer = nullptr;
  PictureShape shape = kShapeSquare;
};

LoadScreen OpenLoadScreen() {
  LoadScreen screen;
  screen.app = new Application(gSurface, "Load");
  gCurrentApp = screen.app;
  screen.view = screen.app->CreateView();
  screen.background = NewBlackBackground();
  screen.view->AddDrawable(screen.background, 0);
  screen.layer = new Layer;
  screen.view->AddDrawable(screen.layer, 1);
  ShowVersionLabel(screen.layer, "version");
  screen.shape = ShapeOf(gSurface->Width(), gSurface->Height());
  return screen;
}

PictureGroup FadeInFirstPicture(LoadScreen* screen) {
  PictureGroup first = ShowPicture(screen->layer, kFirstLoadPicture, screen->shape);
  FadePicture(&first, nullptr, 0, 8, 5);
  screen->view->DeleteDrawable(screen->background);
  screen->background = nullptr;
  return first;
}

// The title card turns plain and opaque under the loading screen.
PictureGroup FadeInSecondPicture(LoadScreen* screen, PictureGroup* first) {
  first->picture->SetAlpha(kOpaque);
  first->picture->ClearFlags(0xFFFFFFFFu);
  PictureGroup second = ShowPicture(screen->layer, kSecondLoadPicture, screen->shape);
  FadePicture(&second, nullptr, 0, 8, 5);
  return second;
}

// Leaves no current application; the pictures stay cached until the purge.
void CloseLoadScreen(LoadScreen* screen, PictureGroup* first, PictureGroup* second) {
  DeletePicture(screen->layer, first);
  DeletePicture(screen->layer, second);
  screen->view->DeleteDrawable(screen->layer);
  delete screen->app;
  gCurrentApp = nullptr;
}

// ---- shutdown -------------------------------------------------------------

// Where the farewell is shown: the first view of the current application.
// Without one (start-up stopped before the game), a temporary application
// over black stands in and is current only while the picture shows.
struct ExitStage {
  View* view = nullptr;
  Application* temporary = nullptr;
  Application* previous = nullptr;
};

ExitStage OpenExitStage() {
  ExitStage stage;
  stage.previous = gCurrentApp;
  if (gCurrentApp != nullptr && gCurrentApp->Views().Count() > 0) {
    stage.view = gCurrentApp->Views().At(0);
    return stage;
  }
  stage.temporary = new Application(gSurface, "Exit");
  gCurrentApp = stage.temporary;
  stage.view = stage.temporary->CreateView();
  stage.view->AddDrawable(NewBlackBackground(), 0);
  return stage;
}

void CloseExitStage(ExitStage* stage) {
  if (stage->temporary == nullptr) return;
  delete stage->temporary;
  gCurrentApp = stage->previous;
}

void ShowExitPicture() {
  if (gSurface == nullptr) return;  // no start-up ran
  ExitStage stage = OpenExitStage();
  View* view = stage.view;
  Layer* layer = new Layer;
  view->AddDrawable(layer, kExitLayerZ);
  PictureGroup exit = ShowPicture(layer, kExitPicture, ShapeOf(view->W(), view->H()));
  FadePicture(&exit, layer, 0, 4, 9);
  DelayMs(kExitPauseMs);
  Background* black = NewBlackBackground();
  view->AddDrawable(black, kExitBlackZ);
  FadePicture(&exit, layer, kOpaque, -8, 5);
  DeletePieces(layer, &exit);
  view->DeleteDrawable(layer);
  view->DeleteDrawable(black);
  CloseExitStage(&stage);
}

// Definitions first: each releases its bitmap.
void ClearResourceCaches() {
  if (gSpriteDefCache != nullptr) gSpriteDefCache->Clear();
  if (gBitmapCache != nullptr) gBitmapCache->Clear();
}
}  // namespace

VTPALMSURFACE* GameSurface() { return gSurface; }

int GameStartup() {
  CreateSoundManager();
  StringPool::Create();  // before any story text is read
  CreateSurface();
  MemCreateReserve(kHeapReserveBytes);
  SRand(ClockMs());
  KeepUnreferencedResources();
  LoadScreen screen = OpenLoadScreen();
  PictureGroup first = FadeInFirstPicture(&screen);
  LoadGameData();
  RegisterGameStates();
  gGameData->AddApp(new Game(gSurface));
  ConfigureSound();
  PictureGroup second = FadeInSecondPicture(&screen, &first);
  CloseLoadScreen(&screen, &first, &second);
  PurgeGfxCaches();
  gGameData->SwitchApp("Game", 0);
  return 1;
}

// The surface's memory stays with the heap; only the reference is dropped,
// so a later command 4 without a command 1 shows nothing.
int GameShutdown() {
  if (gGameData != nullptr) gGameData->GetWorld()->SaveGameInProgress();
  ShowExitPicture();
  if (gGameData != nullptr) gGameData->EndApp();
  delete gGameData;
  ForgetGameStates();
  ClearResourceCaches();
  StringPool::Destroy();
  DestroySoundManager();
  gSurface = nullptr;
  return 1;
}
