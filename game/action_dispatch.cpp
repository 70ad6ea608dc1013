/*
 * Runs one script action: Game::ExecuteAction bundles the game, world, hero, action and skipping
 * flag into a ScriptStep, finds the handler by the action's code and calls it. Handlers change the
 * world or hero directly and reach the screens by switching state, with the argument passed as an
 * intptr_t. While skipping, lasting effects still happen, but notices, stories, waits, sounds and
 * walks are left out or replaced by their end result. The pure rules near the end (healing, money,
 * rewards, neighbouring levels) hold the arithmetic the handlers use.
 */
#include "game/action_dispatch.h"

#include <cstring>
#include <initializer_list>

#include "engine/game_state.h"
#include "engine/launcher.h"
#include "engine/random.h"
#include "game/action.h"
#include "game/expression.h"
#include "game/flag.h"
#include "game/game.h"
#include "game/monster_record.h"
#include "game/npc_record.h"
#include "game/price.h"
#include "game/screen_state.h"
#include "game/walk_hud.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "playfield/creature_spawn.h"
#include "playfield/hero.h"
#include "playfield/map.h"
#include "playfield/map_level.h"
#include "playfield/monster.h"
#include "playfield/npc.h"
#include "sound/vt_sound.h"

namespace {

constexpr int32_t kBlockCells = 3;
constexpr int32_t kBlockPixels = kBlockCells * kScriptCellPixels;
// Layers 4 to 7, both ends included, count as object layers when SetCell rebuilds a block.
constexpr uint32_t kFirstObjectLayer = 4;
constexpr uint32_t kLastObjectLayer = 7;
constexpr uint32_t kWallBit = 0x8000;
constexpr int32_t kSampleVolume = 256;
constexpr int32_t kTravelTransition = kFadeOutToBlack;
constexpr intptr_t kTravelByScript = 1;
constexpr intptr_t kWalkFromScript = 1;
constexpr intptr_t kWalkFromTalk = 2;

// ---- what the handlers share ----

bool CurrentIs(const Game* game, const char* name) { return StateIsNamed(game->CurrentState(), name); }

int32_t Pixel(int32_t cell) { return cell * kScriptCellPixels; }

// Shows the notice through "Item"; with no such state the notice is lost
// with the switch, so it is freed here.
void Notice(const ScriptStep& s, uint32_t itemUid, int32_t amount) {
  if (s.skipping) return;
  const GameState* current = s.game->CurrentState();
  ItemNotice* notice = new ItemNotice;
  // Read before the switch, while the state to return to is still the current one.
  notice->returnState = current != nullptr ? current->Name() : nullptr;
  notice->itemUid = itemUid;
  notice->amount = amount;
  // Looked up before the switch: once "Item" has been entered it owns the notice and may already
  // have freed it, so the pointer is not touched again in that case.
  const bool taken = s.game->FindState("Item") != nullptr;
  s.game->SwitchState("Item", intptr_t(notice));
  if (!taken) delete notice;
}

// Switches to "Walking" for the script; the game's walking state, when
// there is one, hears whether the walk began in the talk.
WalkingStateBase* WalkForScript(const ScriptStep& s, intptr_t arg) {
  // Must be asked before SwitchState, which makes "Walking" the current state.
  const bool fromTalk = CurrentIs(s.game, "Talking");
  s.game->SwitchState("Walking", arg);
  WalkingStateBase* walking = s.game->WalkingState();
  if (walking != nullptr) walking->returnToTalk = fromTalk;
  return walking;
}

// Live people can lack a record, so that is tested before the uid. Returns the first match in list
// order, or null when the person is not live.
Npc* FirstLivePerson(World* world, uint32_t npcUid) {
  PtrArray<Npc>& people = world->LiveNpcs();
  for (int i = 0; i < people.Count(); ++i) {
    Npc* npc = people.At(i);
    if (npc->record != nullptr && npc->record->Uid() == npcUid) return npc;
  }
  return nullptr;
}

// Where the script puts a new person or monster: a cell inside the level.
bool SpawnPointIn(const MapLevel* level, uint32_t packed, SpawnPoint* at) {
  const ScriptCell cell = LowCellOf(packed);
  // On false, at is left unset, so callers must stop there. On success both coordinate pairs of
  // the spawn point get the same pixel position.
  if (!level->Contains(cell.x, cell.y)) return false;
  *at = {Pixel(cell.x), Pixel(cell.y), Pixel(cell.x), Pixel(cell.y)};
  return true;
}

// Sprites for creatures the script puts on the hero's level, unless skipping.
Layer* SpawnLayer(const ScriptStep& s, const MapLevel* level) {
  // A null layer means the creature is made without a sprite layer: nothing is drawn for a level
  // the hero is not on.
  return !s.skipping && level == s.hero->level ? s.game->ObjectLayer() : nullptr;
}

// ---- items, money, experience ----

void GiveItem(const ScriptStep& s) {
  // World::GiveItem decides; a refused item brings no notice.
  if (s.world->GiveItem(s.action->a)) Notice(s, s.action->a, 1);
}

// Only an entry really taken is announced.
void TakeItem(const ScriptStep& s) {
  if (s.world->TakeItem(s.action->a)) Notice(s, s.action->a, -1);
}

void GiveMoney(const ScriptStep& s) {
  // Added as unsigned so that a large operand wraps instead of overflowing a signed int. An
  // operand of 0xFFFFFFF6 therefore works as -10, and the notice shows -10 too.
  s.hero->nMoney = int32_t(uint32_t(s.hero->nMoney) + s.action->a);
  Notice(s, 0, int32_t(s.action->a));
}

void TakeMoney(const ScriptStep& s) {
  // The notice shows what was really removed: asked for 50 with 30 in hand, MoneyTaken gives 30,
  // the hero ends at 0 and the notice says -30.
  const uint32_t removed = MoneyTaken(s.action->a, s.hero->nMoney);
  s.hero->nMoney = int32_t(uint32_t(s.hero->nMoney) - removed);
  Notice(s, 0, -int32_t(removed));
}

void AddExperience(const ScriptStep& s) { s.world->AddExperience(s.action->a); }

void WorkReward(const ScriptStep& s) {
  // The draw runs from 0 to 24 and is made even while skipping, as the money is still earned; only
  // the notice is left out.
  const int32_t draw = Rand() % 25;
  const int32_t reward = RoundMoney(s.world, RawWorkReward(draw, s.hero->nHthMax));
  s.hero->nMoney += reward;
  Notice(s, 0, reward);
}

// ---- screens ----

void ShowStory(const ScriptStep& s) {
  if (s.skipping) return;
  const char* text = s.action->Text();
  // The state gets the action's own text pointer, not a copy, and an empty string rather than
  // null.
  s.game->SwitchState("Story", intptr_t(text != nullptr ? text : ""));
}

// The shop opens even without its merchant: it does not use it.
void OpenShop(const ScriptStep& s) {
  // The parameters live in the Game, so the pointer handed to the switch stays valid after this
  // handler returns. Operand b packs two values: 0x00030002 gives category 2 and maxTier 3.
  ShopParams& shop = s.game->ShopArgument();
  shop.merchant = s.world->GetNpc(s.action->a);
  shop.category = s.action->b & 0xFFFF;
  shop.maxTier = s.action->b >> 16;
  shop.buy = s.action->c;
  s.game->SwitchState("Shop", intptr_t(&shop));
}

void Talk(const ScriptStep& s) {
  // An unknown person leaves the current screen as it is.
  if (NpcRecord* npc = s.world->GetNpc(s.action->a)) s.game->SwitchState("Talking", intptr_t(npc));
}

// Only the game's own talking state has a portrait.
void SetPortraitPart(const ScriptStep& s) {
  TalkingStateBase* talking = s.game->TalkingState();
  // The talking state must also be the current one; otherwise the action is ignored.
  if (talking == nullptr || s.game->CurrentState() != talking) return;
  talking->SetPortraitPart(s.action->a, s.action->b);
}

void Sleep(const ScriptStep& s) {
  if (!s.skipping) s.game->SwitchState("Sleep", 0);
}

void ShowStats(const ScriptStep& s) {
  if (!s.skipping) s.game->SwitchState("Stats", 0);
}

// The index is a template parameter so that each ending is a plain function the route table can
// hold. The argument points into the constant kEndings and so outlives the switch.
template <int kEnding>
void EndGame(const ScriptStep& s) {
  s.game->SwitchState("EndOfGame", intptr_t(&kEndings[kEnding]));
}

// ---- the hero ----

void WalkHeroTo(const ScriptStep& s) {
  const ScriptCell cell = CellOf(s.action->b);
  // While skipping there is no walk to watch, so the hero is put straight on the target cell and
  // the state stays the same.
  if (s.skipping) {
    s.hero->PosX = Pixel(cell.x);
    s.hero->PosY = Pixel(cell.y);
    return;
  }
  if (WalkingStateBase* walking = WalkForScript(s, kWalkFromScript)) {
    walking->hasWalkTarget = true;
    walking->walkTargetX = Pixel(cell.x);
    walking->walkTargetY = Pixel(cell.y);
  }
}

void Heal(const ScriptStep& s) { s.hero->nHth = HealedHealth(s.hero->nHth, s.action->a, s.hero->nHthMax); }

void Wait(const ScriptStep& s) {
  if (!s.skipping) DelayMs(s.action->a);
}

void NoteQuest(const ScriptStep& s) {
  // Operand b picks the step: zero adds quest a, anything else marks it done.
  if (s.action->b != 0) s.hero->SetQuestDone(s.action->a); else s.hero->AddQuest(s.action->a);
}

void Refresh(const ScriptStep& s) {
  Hero* hero = s.hero;
  hero->nHth = hero->nHthMax;
  // Each of the five bonuses goes up by one every time, with no upper limit here.
  for (int32_t* plus : {&hero->plusDex, &hero->plusStr, &hero->plusDef, &hero->plusKnw, &hero->plusRes}) ++*plus;
}

// Record 0 is the plain look; the sprite is composed again for it.
void ChangeLook(const ScriptStep& s) {
  const NpcRecord* npc = s.action->a != 0 ? s.world->GetNpc(s.action->a) : nullptr;
  // A non-zero uid with no record changes nothing; only uid 0 itself asks for the plain look.
  if (s.action->a != 0 && npc == nullptr) return;
  Hero* hero = s.hero;
  hero->Premade = npc != nullptr ? npc->walkPremade : 0;
  hero->Body = npc != nullptr ? npc->walkBody : 0;
  hero->Head = npc != nullptr ? npc->walkHead : 0;
  hero->Hair = npc != nullptr ? npc->walkHair : 0;
  // The look fields are set before this, since attaching builds the new sprite from them.
  hero->DetachSprite();
  hero->AttachSprite(s.game->ObjectLayer(), s.world->CurrentLevel());
}

void Cutscene(const ScriptStep& s) { s.game->SetCutsceneMode(int(s.action->a != 0)); }
void Autosave(const ScriptStep& s) { s.world->Autosave(); }
void Nothing(const ScriptStep&) {}

// ---- flags ----

void EvaluateFlag(const ScriptStep& s) {
  const Expression* expression = s.action->GetExpression();
  Flag* flag = s.world->GetFlag(s.action->a);
  if (expression == nullptr || flag == nullptr) return;
  // The result is stored as unsigned, so -1 becomes 0xFFFFFFFF. The high value is cleared, which
  // drops whatever SetFlag had put there.
  flag->nValue = uint32_t(expression->Evaluate(s.world));
  flag->nHiValue = 0;
}

void SetFlag(const ScriptStep& s) {
  Flag* flag = s.world->GetFlag(s.action->a);
  if (flag == nullptr) return;
  flag->nValue = s.action->b;
  flag->nHiValue = s.action->c;
}

// ---- travel and the camera ----

void TravelAlongMap(const ScriptStep& s) {
  const MapLevel* here = s.hero->level;
  const bool previous = s.action->a != 0;
  const MapLevel* target = NeighbourLevel(here, previous);
  // Also covers a hero without a level: NeighbourLevel returns null for a null level, so here is
  // not followed below.
  if (target == nullptr) return;
  const ScriptCell cell = HeroTravelCell(s.hero->PosX, s.hero->PosY);
  const int32_t side = here->ArrivalSide(cell.x, cell.y);
  // The side offset is mirrored by direction: from cell 5 with a side of 2, the next level is
  // entered at 7 and the previous one at 3.
  const int32_t x = previous ? cell.x - side : cell.x + side;
  s.game->StartTransition(kTravelTransition, kTravelByScript, intptr_t(target->Uid()), intptr_t(PackCell(x, cell.y)));
}

void TravelTo(const ScriptStep& s) {
  s.game->StartTransition(kTravelTransition, kTravelByScript, intptr_t(s.action->a), intptr_t(s.action->b));
}

void TravelByFlag(const ScriptStep& s) {
  const Flag* flag = s.world->GetFlag(s.action->a);
  if (flag == nullptr) return;
  // The flag serves as a stored destination: its low value is the level uid and its high value the
  // packed cell, the same pair TravelTo takes from a and b.
  s.game->StartTransition(kTravelTransition, kTravelByScript, intptr_t(flag->nValue), intptr_t(flag->nHiValue));
}

// Waypoints are given also while skipping, where the person is placed.
void WalkPerson(const ScriptStep& s) {
  Npc* person = FirstLivePerson(s.world, s.action->a);
  if (person == nullptr) return;
  if (s.skipping) {
    const ScriptCell cell = CellOf(s.action->b);
    person->PosX = Pixel(cell.x);
    person->PosY = Pixel(cell.y);
  } else {
    // Chosen before WalkForScript, which leaves the talk. The walking state then keeps a pointer
    // to the person in followed; see ForgetRemovedPerson.
    const intptr_t arg = CurrentIs(s.game, "Talking") ? kWalkFromTalk : kWalkFromScript;
    if (WalkingStateBase* walking = WalkForScript(s, arg)) walking->followed = person;
  }
  person->waypoints.Add(s.action->b);
}

void CameraToCell(const ScriptStep& s) {
  const ScriptCell cell = CellOf(s.action->b);
  // The override comes first so that the target update two lines on already sees the new cell.
  s.game->SetCameraOverride(Pixel(cell.x), Pixel(cell.y));
  s.game->StartCameraEase();
  s.game->UpdateCameraTarget();
  WalkForScript(s, kWalkFromScript);
}

void CameraToHero(const ScriptStep& s) {
  s.game->ClearCameraOverride();
  s.game->StartCameraEase();
  s.game->UpdateCameraTarget();
  WalkForScript(s, kWalkFromScript);
}

// ---- the map ----

// Only the loaded level has blocks; a cell outside the level changes nothing.
void SetCell(const ScriptStep& s) {
  MapLevel* level = s.world->GetLevel(s.action->a);
  const ScriptCell cell = CellOf(s.action->b);
  if (level == nullptr || !level->Contains(cell.x, cell.y)) return;
  // Operand c holds the layer in its low half and the new cell value in its high half: 0x00120005
  // writes 18 into layer 5, an object layer.
  const uint32_t layer = s.action->c & 0xFFFF;
  level->SetCell(cell.x, cell.y, layer, s.action->c >> 16, 1);
  // The cell itself is changed on whichever level was named; only the drawn blocks depend on the
  // level being loaded.
  if (level != s.game->LoadedLevel()) return;
  const bool objects = layer >= kFirstObjectLayer && layer <= kLastObjectLayer;
  s.game->RebuildMapBlock(cell.x / kBlockCells, cell.y / kBlockCells, objects);
}

void SetSwitch(const ScriptStep& s) {
  MapLevel* level = s.world->GetLevel(s.action->a);
  if (level == nullptr) return;
  const ScriptCell cell = LowCellOf(s.action->b);
  // The bit is inverted: wall is 1 when bit 15 of b is clear and 0 when it is set.
  const int wall = (s.action->b & kWallBit) == 0 ? 1 : 0;
  const Expression* expression = s.action->GetExpression();
  // Without an expression the switch is simply set to state 1.
  const int state = expression != nullptr ? expression->Evaluate(s.world) : 1;
  if (level->SetSwitchState(cell.x, cell.y, wall, state) && level == s.hero->level) s.game->ResetMapBlocks(0);
}

void SpawnPerson(const ScriptStep& s) {
  NpcRecord* record = s.world->GetNpc(s.action->a);
  MapLevel* level = s.world->GetLevel(s.action->b);
  SpawnPoint at;
  if (record == nullptr || level == nullptr || !SpawnPointIn(level, s.action->c, &at)) return;
  if (SpawnCreature(s.world, record, level, at, SpawnLayer(s, level)) == nullptr) return;
  // Saved only once the creature exists, so a failed spawn leaves no entry. The position is
  // narrowed to 16 bits and written twice, once for each pair in the record.
  const uint16_t x = uint16_t(at.x), y = uint16_t(at.y);
  s.world->SavedNpcs().Add(SavedNpcPosition{s.action->a, s.action->b, x, y, x, y});
}

void SpawnMonster(const ScriptStep& s) {
  MonsterRecord* record = s.world->GetMonster(s.action->a);
  MapLevel* level = s.world->GetLevel(s.action->b);
  SpawnPoint at;
  if (record == nullptr || level == nullptr || !SpawnPointIn(level, s.action->c, &at)) return;
  // Unlike SpawnPerson, nothing is added to the saved positions here.
  SpawnCreature(s.world, record, level, at, SpawnLayer(s, level));
}

void RemovePeople(const ScriptStep& s) {
  PtrArray<Npc>& people = s.world->LiveNpcs();
  // Both lists are walked from the end, so removing an entry does not make the loop pass over one
  // it has yet to look at.
  for (int i = people.Count() - 1; i >= 0; --i) {
    Npc* npc = people.At(i);
    if (npc->record != nullptr && npc->record->Uid() == s.action->a) RemoveCreature(s.world, npc);
  }
  ValueArray<SavedNpcPosition>& saved = s.world->SavedNpcs();
  for (int i = saved.Count() - 1; i >= 0; --i) {
    if (saved.At(i).npcUid == s.action->a) saved.RemoveAt(i);
  }
}

// ---- sound ----

void PlaySound(const ScriptStep& s) {
  const char* name = s.action->Text();
  if (s.skipping || name == nullptr || gVtSound == nullptr) return;
  gVtSound->PlaySample(name, kSampleVolume, -1, 0);
}

void PlayMusic(const ScriptStep& s) { s.game->PlayMusic(s.action->Text(), int32_t(s.action->b)); }
void StopMusic(const ScriptStep& s) { s.game->StopMusic(); }

void PlayLockedMusic(const ScriptStep& s) {
  // The tune is requested before the lock is set; UnlockMusic likewise lifts the lock before it
  // stops the music.
  PlayMusic(s);
  s.game->Music().SetLocked(true);
}

void UnlockMusic(const ScriptStep& s) {
  s.game->Music().SetLocked(false);
  s.game->StopMusic();
}

// One row per code, searched from the top, so a code must appear only once. Codes run in groups
// whose high byte is 1 to 6 and whose low byte counts from 1: 513 is 0x0201. Rows with Nothing are
// known codes without effect, while a code with no row gives a null handler.
constexpr ActionRoute kActionRoutes[] = {
    {257, GiveItem},        {258, TakeItem},       {259, GiveMoney},       {260, TakeMoney},
    {261, AddExperience},   {513, ShowStory},      {514, OpenShop},        {515, Talk},
    {516, SetPortraitPart}, {517, WalkHeroTo},     {518, Heal},            {519, Wait},
    {520, Sleep},           {521, NoteQuest},          {522, Refresh},         {523, EndGame<0>},
    {524, EndGame<1>},      {525, EndGame<2>},     {526, ChangeLook},      {527, Cutscene},
    {528, Nothing},         {529, WorkReward},     {530, ShowStats},       {531, Autosave},
    {769, EvaluateFlag},    {770, SetFlag},        {1025, TravelAlongMap}, {1026, TravelTo},
    {1027, TravelByFlag},   {1028, WalkPerson},    {1029, CameraToCell},   {1030, CameraToHero},
    {1281, SetCell},        {1282, SetSwitch},     {1283, SpawnPerson},    {1284, Nothing},
    {1285, SpawnMonster},   {1286, RemovePeople},  {1537, PlaySound},      {1538, PlayMusic},
    {1539, StopMusic},      {1540, PlayLockedMusic}, {1541, UnlockMusic},
};

}  // namespace

ActionHandler ActionHandlerOf(uint16_t code) {
  for (const ActionRoute& route : kActionRoutes) {
    if (route.code == code) return route.run;
  }
  return nullptr;
}

// ---- the shared rules ----

int32_t HealedHealth(int32_t health, uint32_t a, int32_t maximum) {
  // Summed in 64 bits, as a can be as large as 0xFFFFFFFF. Health 80 healed by 50 with a maximum
  // of 100 gives 100; health already above the maximum comes down to it.
  const int64_t healed = int64_t(health) + int64_t(a);
  return healed < maximum ? int32_t(healed) : maximum;
}

uint32_t MoneyTaken(uint32_t a, int32_t money) { return a < uint32_t(money) ? a : uint32_t(money); }

int32_t RawWorkReward(int32_t draw, int32_t maximumHealth) {
  // Computed in 64 bits, with each division dropping its remainder: at maximum health 100, draw 0
  // gives 25000 / 100 / 8 = 31 and draw 24 gives 37000 / 100 / 8 = 46. The result is clamped
  // before it is narrowed.
  const int64_t raw = (int64_t(50) + draw) * maximumHealth * 5 / 100 / 8;
  return raw > INT32_MAX ? INT32_MAX : raw < INT32_MIN ? INT32_MIN : int32_t(raw);
}

ScriptCell HeroTravelCell(int32_t x, int32_t y) {
  // Measures from a point 16 right of and 26 below the hero's position, so the cell can differ
  // from the one holding PosX and PosY.
  return {(x + 16) / kScriptCellPixels, (y + 26) / kScriptCellPixels};
}

MapLevel* NeighbourLevel(const MapLevel* level, bool previous) {
  if (level == nullptr || level->map == nullptr) return nullptr;
  const PtrArray<MapLevel>& levels = level->map->levels;
  for (int i = 0; i < levels.Count(); ++i) {
    if (levels.At(i) != level) continue;
    // Neighbours follow the order of the map's own list. The first level has no previous one and
    // the last no next; both give null, as does a level its map does not list.
    const int j = previous ? i - 1 : i + 1;
    return j >= 0 && j < levels.Count() ? levels.At(j) : nullptr;
  }
  return nullptr;
}

// ---- the Game's side ----

int Game::ExecuteAction(const Action* action) {
  if (action != nullptr && world_ != nullptr && GetHero() != nullptr) {
    // The skipping flag is copied into the step, so a handler sees one value throughout. An
    // unknown code is passed over silently, and the HUD is refreshed either way.
    if (ActionHandler run = ActionHandlerOf(action->code)) run(ScriptStep{this, world_, GetHero(), action, skipping_});
  }
  RefreshHud();
  return 0;
}

void Game::RebuildMapBlock(int32_t column, int32_t row, bool objects) {
  // The old block is freed first so that the update builds it anew from the changed cells. The
  // update is aimed at the block's top left pixel: column 2 starts at cell 6.
  blocks_.FreeBlock(Site(), column, row, objects);
  UpdateMapBlocks(column * kBlockPixels, row * kBlockPixels, 0, 1);
  groundLayer_->Invalidate();
  objectLayer_->Invalidate();
}

void Game::PlayRegionMusic() {
  const Hero* hero = GetHero();
  // With no hero the player is still called, with a null level.
  music_.PlayRegion(hero != nullptr ? hero->level : nullptr);
}

void Game::ForgetRemovedPerson(const Creature* person) {
  // The walking state may still point at this person through followed, so it is told here that the
  // person is going. Does nothing without a game or a walking state.
  if (gGame != nullptr && gGame->walking_ != nullptr) gGame->walking_->ForgetPerson(person);
}
