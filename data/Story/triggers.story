; The triggers: each fires on the level it names, once unless repeatable.

; The village's people take their places when the game starts.
[trigger "the village"]
uid = 0x4001
level = level:Village
do spawn_npc npc:Tobin, level:Village, @tobin_home
do spawn_npc npc:Mira, level:Village, @mira_home
do spawn_npc npc:Pell, level:Village, @pell_home
do spawn_npc npc:Ansa, level:Village, @ansa_home
do spawn_npc npc:Dorn, level:Village, @dorn_home
do spawn_npc npc:Fenna, level:Village, @fenna_home
do spawn_npc npc:Gil, level:Village, @gil_home
do spawn_npc npc:Hew, level:Village, @hew_home

; The lever by the house opens its door.
[trigger "the lever"]
uid = 0x4002
level = level:Village
if acted @village_lever
do switch level:Village, @village_lever, "the lever"
do switch level:Village, @village_door, "the door"

[trigger "the chest"]
uid = 0x4003
level = level:Hills
if acted @hills_chest
do switch level:Hills, @hills_chest, "the chest"
do give_item item:"Old key"

[trigger "the slime"]
uid = 0x4004
level = level:Hills
do spawn_monster monster:Slime, level:Hills, @hills_slime

; Into the cave, remembering the way back for the portal.
[trigger "into the cave"]
uid = 0x4005
level = level:Hills
repeatable = 1
if entered @hills_cave
do set_flag flag:cave_return, level:Hills, @hills_back
do autosave
do travel level:Upper, @upper_entry

; A skippable cut-scene: the hermit steps out of the dark.
[trigger "the hermit"]
uid = 0x4006
level = level:Upper
if entered @upper_scene
do cutscene 1
do spawn_npc npc:Hermit, level:Upper, @hermit_spot
do camera_to @hermit_spot
do wait 500
do npc_walk npc:Hermit, @hermit_end
do camera_back
do cutscene 0

[trigger "stairs down"]
uid = 0x4007
level = level:Upper
repeatable = 1
if entered @upper_stairs
do stairs 0

[trigger "stairs up"]
uid = 0x4008
level = level:Lower
repeatable = 1
if entered @lower_stairs
do stairs 1

[trigger "the portal"]
uid = 0x4009
level = level:Lower
repeatable = 1
if entered @lower_portal
do autosave
do portal flag:cave_return
