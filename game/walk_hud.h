// WalkHud: the heads-up display over the map while the hero walks (the
// health bar and the form with the region name and health). Empty until
// the HUD and its form are built: the Game calls these at Start, Exit and
// the cut-scene switch.
#pragma once

class Game;

struct WalkHud {
  // The HUD's layers, sprites and form; 1 when made.
  static int Create(Game*) { return 1; }
  // The form's page: "MAIN", "MAIN2" or "MAIN3".
  static void SelectPage(Game*, const char*) {}
  // The health bar and the texts from the hero and the region.
  static void Refresh(Game*) {}
  // Releases and deletes the form (the layers go with the Game).
  static void Release(Game*) {}
};
