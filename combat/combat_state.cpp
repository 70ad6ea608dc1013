/*
 * Runs a fight as a screen state laid over the map. Enter records the fighters, seeds the
 * generator and makes empty layers; the first Tick hides the map and builds the scene through
 * Setup, and later ticks step the fade-in and then the phases. The fight_ member carries the
 * generator, world, hero and monster to the rules, while ownedMonster_ records whether this state
 * must delete the monster. Leave tears down in a fixed order: users of the layers first, then the
 * layers, then the map's display, and the monster last.
 */
#include "combat/combat_state.h"

#include <cstdio>
#include <cstring>

#include "combat/action_player.h"
#include "engine/heap.h"
#include "engine/launcher.h"
#include "game/game.h"
#include "game/game_states.h"
#include "game/monster_record.h"
#include "game/world.h"
#include "gfx/bitmap.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "gfx/view.h"
#include "playfield/creature_spawn.h"
#include "playfield/gfx_config.h"
#include "playfield/hero.h"
#include "playfield/map_level.h"
#include "playfield/monster.h"
#include "sound/vt_sound.h"
#include "ui/text_effect_layer.h"
#include "ui/ui_form.h"

using namespace SpriteFlags;

namespace {

constexpr int kCombatStateIndex = 9;
// These place whole layers in the view, while the depths below place sprites inside one layer, so
// the two sets are not comparable: kFighterDepth and kDimDepth are both 100 but belong to
// different layers.
constexpr uint32_t kSpriteZ = 100, kBarZ = 101, kFormZ = 107, kPanelZ = 108, kCoverZ = 965, kTextZ = 2000;
constexpr int32_t kCoverDepth = 1, kBackdropDepth = 0, kFighterDepth = 100;
constexpr int32_t kFrameDepth = 10, kBarDepth = 9, kBackDepth = 8, kHelperDepth = 9, kDimDepth = 100;
constexpr uint16_t kDimColour = 0x39C7;
// Free heap limits: below the first, Enter drops the map blocks at once; below the second, the
// graphics caches are purged before Setup and again on the way out.
constexpr int kBlocksBelowMB = 2, kPurgeBelowMB = 5;
constexpr char kNoAction[] = "<UNDEFINED>";

GameState* MakeCombatState() { return new CombatState; }

Layer* AddLayer(View* view, uint32_t z) {
  Layer* layer = new Layer;
  // The view gets the layer, but the state keeps the pointer and deletes it in DeleteLayers.
  view->AddDrawable(layer, z);
  return layer;
}

// A text that names something: set, not empty and not the marker of none.
bool Named(const char* text) { return text != nullptr && text[0] != 0 && strcmp(text, kNoAction) != 0; }

}  // namespace

// Looked up afresh on each call and possibly null, so callers test the result.
ActionPlayer* CombatState::Player() const { return AsActionPlayer(bound.game->ActionPlayer()); }
int32_t CombatState::ViewW() const { return bound.game->GetView()->W(); }
int32_t CombatState::ViewH() const { return bound.game->GetView()->H(); }

// ---- Enter ----------------------------------------------------------------------

void CombatState::Enter(intptr_t arg) {
  ScreenState::Enter(arg);
  heroSprite_ = nullptr;
  heroFile_[0] = 0;
  if (ActionPlayer* player = Player()) player->ReleaseLayer();
  if (FreeHeapMB() < kBlocksBelowMB) bound.game->ClearMapBlocks();
  bound.game->ReleaseNpcSprites();
  fight_ = CombatFight();
  // Must follow the reset of fight_, which would set the seed back to 0. The copy in startSeed_
  // keeps the starting value, since fight_.random.seed changes with every draw.
  fight_.random.seed = startSeed_ = ClockMs();
  fight_.world = bound.world;
  fight_.hero = bound.hero;
  bound.game->cameraFrozen = true;
  MakeLayers();
  // The state argument is the monster's address; 0 is accepted here, and Tick then does nothing
  // while the phase stays at setup.
  Monster* monster = reinterpret_cast<Monster*>(arg);
  fight_.monster = monster;
  // Ownership is decided once: an encounter's monster is deleted by this state, a map monster
  // stays with the world and must not be.
  ownedMonster_ = monster != nullptr && monster->fromEncounter != 0 ? monster : nullptr;
  monsterOffset_ = CombatMonsterOffset(ViewW(), monster != nullptr ? monster->record->name : nullptr);
  phase_ = nextPhase_ = kPhaseSetup;
  heroPose_ = kNoPose;
  continue_ = 0;
  bound.hero->usedUpItem = 0;
  layout_ = &CombatLayoutFor(ViewW(), ViewH());
  event_ = kEventNone;
  fleeing_ = wait_ = pause_ = 0;
  moveItem_ = nullptr;
  funeral_ = levelUp_ = rewardIcon_ = backdrop_ = nullptr;
}

void CombatState::MakeLayers() {
  View* view = bound.game->GetView();
  textLayer_ = new TextEffectLayer;
  view->AddDrawable(textLayer_, kTextZ);
  panelLayer_ = AddLayer(view, kPanelZ);
  formLayer_ = AddLayer(view, kFormZ);
  spriteLayer_ = AddLayer(view, kSpriteZ);
  barLayer_ = AddLayer(view, kBarZ);
}

// ---- Setup ----------------------------------------------------------------------

void CombatState::Setup() {
  // Needs a monster, which Tick has checked. The order counts: the form and bars must exist before
  // ShowHealth writes to them, both fighters' sprites before the presence action receives them,
  // and form_ and helper_ before StartTools copies their pointers.
  const MonsterRecord* record = fight_.monster->record;
  PlayMonsterMusic();
  BuildCovers();
  form_ = new UiForm(formLayer_, layout_->form);
  form_->Draw();
  BuildBackdrop();
  ChooseHeroSprite(0);
  BuildBars();
  log1_[0] = log2_[0] = 0;
  BuildMonster();
  if (Named(record->combatAction) && Player() != nullptr) {
    presenceId_ = Player()->AddAction(record->combatAction, spriteLayer_, monsterSprite_, heroSprite_, 1, kNoPose);
  } else {
    // Id 0 stands for no presence action; RemovePresence relies on it.
    presenceId_ = 0;
  }
  // Goes before ShowHealth, which scales the bars by these maxima.
  SetMaxHealth(record->health, bound.hero->nHthMax);
  ShowHealth(fight_.monster->nHth, bound.hero->nHth);
  MonsterChooseItem(&fight_);
  bound.hero->RecalcWorkingStats();
  StartTools();
  BuildDimPanel();
  SetInputEnabled(0);
  SetHeroAnimKind();
}

void CombatState::PlayMonsterMusic() {
  const MonsterRecord* record = fight_.monster->record;
  if (record->combatMusic != nullptr && record->combatMusic[0] != 0) {
    bound.game->PlayMusic(record->combatMusic, record->musicOrder);
  }
}

void CombatState::BuildCovers() {
  // Made even when the layout has no cover picture, so coverLayer_ is set after every Setup.
  coverLayer_ = AddLayer(bound.game->GetView(), kCoverZ);
  if (layout_->cover == nullptr) return;
  for (const CombatPoint& at : layout_->covers) {
    coverLayer_->AddSpriteFromFile(layout_->cover, at.x, at.y, kCoverDepth, 0, 0, 0);
  }
}

// The level's backdrop number picks a name of the configuration's list.
void CombatState::BuildBackdrop() {
  const MapLevel* level = bound.world->CurrentLevel();
  const uint32_t number = level != nullptr ? uint32_t(level->value56) : 0;
  const char* name = NameByNumber(bound.world->GfxNames().combatBg, number);
  if (name == nullptr || name[0] == 0) return;
  char path[160];
  snprintf(path, sizeof path, "combat\\background\\%s.bmp", name);
  backdrop_ = spriteLayer_->AddBitmapSprite(path, layout_->backdrop.x, layout_->backdrop.y, kBackdropDepth);
  if (backdrop_ != nullptr) backdrop_->SetFlags(ALPHA_LAYER | ALPHA_AUTO);
}

void CombatState::BuildBars() {
  const CombatLayout& l = *layout_;
  barFrame_ = barLayer_->AddSpriteFromFile("combat\\hpcsikok.spr", l.barFrame.x, l.barFrame.y, kFrameDepth, 0, 0, 0);
  // The two bars are built in opposite ways. ShowHealth moves heroBar_ and monsterBar_ only: the
  // hero's moving part is the black sprite against a fixed red one, the monster's is the red
  // sprite against a fixed black one.
  heroBarBack_ =
      barLayer_->AddSpriteFromFile("combat\\hpcsikred.spr", l.heroBarBack.x, l.heroBarBack.y, kBackDepth, 0, 0, 0);
  heroBar_ = barLayer_->AddSpriteFromFile("combat\\hpcsikblack.spr", l.heroBar.x, l.heroBar.y, kBarDepth, 0, 0, 0);
  monsterBar_ =
      barLayer_->AddSpriteFromFile("combat\\hpcsikred.spr", l.monsterBar.x, l.monsterBar.y, kBarDepth, 0, 0, 0);
  monsterBarBack_ = barLayer_->AddSpriteFromFile("combat\\hpcsikblack.spr", l.monsterBarBack.x, l.monsterBarBack.y,
                                                 kBackDepth, 0, 0, 0);
  helper_ = panelLayer_->AddSpriteFromFile("combat\\helper.spr", l.helperX, l.helperY, kHelperDepth, 0, 0, 0);
}

void CombatState::BuildMonster() {
  const MonsterRecord* record = fight_.monster->record;
  const int32_t x = record->distance + monsterOffset_ + layout_->monsterX;
  monsterSprite_ = spriteLayer_->AddSpriteFromFile(record->sprite, x, layout_->fighterY, kFighterDepth, 0, 0, 0);
}

void CombatState::StartTools() {
  Hero* hero = bound.hero;
  CombatToolParts parts;
  parts.hero = hero;
  parts.monster = fight_.monster;
  parts.tiles = &bound.world->Tiles();
  parts.panel = panelLayer_;
  parts.form = form_;
  parts.helper = helper_;
  parts.sound = gVtSound;
  parts.x0 = layout_->toolX;
  parts.y0 = layout_->toolY;
  // The hooks are plain function pointers, so the state travels as context and is cast back
  // inside. DeleteLayers binds empty parts to cut this link together with the panel and form
  // pointers.
  parts.hooks.context = this;
  parts.hooks.showEvent = [](void* self, int32_t event) { static_cast<CombatState*>(self)->ShowEvent(event); };
  parts.hooks.animateHero = [](void* self) { static_cast<CombatState*>(self)->AnimateHero(); };
  tools_.Bind(parts);
  const int32_t c = tools_.Category();
  // Tries the item remembered for the current category, then the first carried item; a hero with
  // no items ends up holding null, and Resolve makes no move for that.
  CarriedItem* held = c >= 0 ? tools_.FindToolItem(c, &hero->nIdx[c], 1) : nullptr;
  if (held == nullptr && hero->items.Count() > 0) held = hero->items.At(0);
  hero->LastItem = held;
  tools_.InitTools();
  tools_.ShowTool(1);
  tools_.ClearScrollFlags();
  halfRounds_ = 0;
  actionId_ = 0;
  ShowEvent(kEventClear);
  ShowEvent(kEventAppeared);
}

void CombatState::BuildDimPanel() {
  dimPanel_ = new Sprite;
  dimPanel_->CreateBitmap(layout_->dimPanelW, layout_->dimPanelH, false);
  Bitmap* bitmap = dimPanel_->GetBitmap();
  for (int32_t y = 0; y < layout_->dimPanelH; ++y) {
    uint16_t* row = bitmap->Row(y);
    for (int32_t x = 0; x < layout_->dimPanelW; ++x) row[x] = kDimColour;
  }
  panelLayer_->AddSprite(dimPanel_, layout_->dimPanel.x, layout_->dimPanel.y, kDimDepth, 0, ALPHA_LAYER, 0);
  // Starts fully transparent, so the panel is in place but unseen until its alpha is raised.
  dimPanel_->SetAlpha(0);
}

// ---- Tick -----------------------------------------------------------------------

void CombatState::HideMap(uint32_t visible) {
  // Despite the name this works both ways: 0 hides the map and its HUD, 1 shows them again. The
  // HUD layers may be absent and are then skipped.
  Game* game = bound.game;
  game->GroundLayer()->visible = visible;
  game->ObjectLayer()->visible = visible;
  if (Layer* hud = game->Hud().FormLayer()) hud->visible = visible;
  if (Layer* bars = game->Hud().BarLayer()) bars->visible = visible;
}

void CombatState::Tick() {
  if (fight_.monster == nullptr && phase_ == kPhaseSetup) return;  // entered without a monster
  // Setup runs on the first tick rather than in Enter, and falls through so that the fade-in takes
  // its first step in the same tick.
  if (phase_ == kPhaseSetup) {
    HideMap(0);
    bound.game->ClearMapBlocks();
    if (FreeHeapMB() < kPurgeBelowMB) PurgeGfxCaches();
    Setup();
    phase_ = kPhaseFadeIn;
  }
  if (phase_ == kPhaseFadeIn) {
    StepFadeIn();
    return;
  }
  textLayer_->Update();
  // The hero's input counts only in his turn, while waiting for it, or in a timed wait with
  // continue_ set; it is set again on each tick, so a phase change takes effect on the next one.
  const bool open = phase_ == kPhaseHeroTurn || phase_ == kPhaseWaitInput || (phase_ == kPhaseTimedWait && continue_);
  SetInputEnabled(open ? 1 : 0);
  FadeHelper();
  StepPhase();
  // Leaving deletes the layers and unbinds the tools, so the calls below must not run after it.
  if (bound.game->CurrentState() != this) return;  // the phase left the fight
  tools_.RepeatScroll();
  if (ActionPlayer* player = Player()) player->Update();
  tools_.AnimateToolStrip();
}

// ---- leaving --------------------------------------------------------------------

void CombatState::RemovePresence() {
  ActionPlayer* player = Player();
  if (player != nullptr && presenceId_ != 0) player->RemoveAction(player->FindAction(presenceId_));
  presenceId_ = 0;
}

void CombatState::RemoveMonster() {
  Monster* monster = fight_.monster;
  if (monster == nullptr) return;
  // The presence action was given the monster's sprite, so it goes before the sprite is detached
  // and the monster freed.
  RemovePresence();
  monster->DetachSprite();
  fight_.monster = nullptr;
  if (monster == ownedMonster_) {
    // Cleared before the delete so that DropMonster cannot free the same monster again.
    ownedMonster_ = nullptr;
    delete monster;
    return;
  }
  RemoveCreature(bound.world, monster);
}

void CombatState::Leave(const char* nextName) {
  // DeleteLayers nulls spriteLayer_, so a second Leave stops here and the equipment is not worn
  // twice.
  if (spriteLayer_ == nullptr) return;  // never entered, or left already
  // The player's actions and the form use layers deleted below, so both are released first.
  if (ActionPlayer* player = Player()) player->ReleaseLayer();
  WearEquipment(bound.hero);
  if (form_ != nullptr) form_->Release();
  delete form_;
  form_ = nullptr;
  textLayer_->Clear();
  DeleteLayers();
  RestoreGame();
  DropMonster();
  GameState::Leave(nextName);
}

void CombatState::DeleteLayers() {
  DeleteAndForget(&coverLayer_);
  DeleteAndForget(&spriteLayer_);
  DeleteAndForget(&panelLayer_);
  DeleteAndForget(&formLayer_);
  DeleteAndForget(&textLayer_);
  DeleteAndForget(&barLayer_);
  heroSprite_ = monsterSprite_ = funeral_ = levelUp_ = backdrop_ = rewardIcon_ = dimPanel_ = nullptr;
  barFrame_ = monsterBar_ = monsterBarBack_ = heroBar_ = heroBarBack_ = helper_ = nullptr;
  // The tools still hold pointers to the panel, form and helper, which are gone by now.
  tools_.Bind(CombatToolParts());
}

void CombatState::RestoreGame() {
  Game* game = bound.game;
  HideMap(1);
  game->ObjectLayer()->Invalidate();
  game->GroundLayer()->Invalidate();
  game->cameraFrozen = false;
  if (FreeHeapMB() < kPurgeBelowMB) PurgeGfxCaches();
  Hero* hero = bound.hero;
  // Potion bonuses last for one fight; UsePotion sets these values.
  hero->plusDex = hero->plusStr = hero->plusKnw = hero->plusDef = hero->plusRes = 0;
  game->RestoreNpcSprites();
  game->PlayRegionMusic();
  if (!game->Music().Locked() && gVtSound != nullptr) gVtSound->SetMusicOrder(game->savedMusicOrder);
}

// A monster of an encounter the fight still holds (the hero died, or the
// game ended mid-fight) goes with the fight.
void CombatState::DropMonster() {
  if (ownedMonster_ != nullptr) {
    ownedMonster_->DetachSprite();
    delete ownedMonster_;
  }
  ownedMonster_ = nullptr;
  // A map monster is merely let go here and remains in the world.
  fight_.monster = nullptr;
}

void RegisterCombatState() {
  SetStateFactory(kCombatStateIndex, MakeCombatState);
  RegisterActionPlayer();
}

// ---- the health bars -------------------------------------------------------------

void CombatState::SetMaxHealth(int32_t monsterMax, int32_t heroMax) {
  monsterMax_ = monsterMax;
  heroMax_ = heroMax;
}

void CombatState::ShowHealth(int32_t monsterHealth, int32_t heroHealth) {
  const CombatBarBases bases = CombatBarBasesFor(ViewW());
  // The monster bar's width is used to place both bars; without that bar it is 0.
  const int32_t w = monsterBar_ != nullptr ? monsterBar_->w : 0;
  if (monsterBar_ != nullptr) {
    monsterBar_->SetPos(CombatBarX(bases.monster, w, monsterHealth, monsterMax_), kKeepCoord, kKeepCoord);
    monsterBar_->Invalidate();
  }
  if (heroBar_ != nullptr) {
    heroBar_->SetPos(CombatBarX(bases.hero, w, heroHealth, heroMax_), kKeepCoord, kKeepCoord);
    heroBar_->Invalidate();
  }
  CombatMessage label;
  // The text stops at 0, while the bars receive the unclamped health.
  FormatMessage(&label, "%s - %d", MonsterName(), monsterHealth > 0 ? monsterHealth : 0);
  SetControlText(form_, "enemy", label.text);
  FormatMessage(&label, "%s - %d", bound.hero->name, heroHealth > 0 ? heroHealth : 0);
  SetControlText(form_, "hero", label.text);
  form_->Draw();
}
