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
do spawn_npc npc:Bram, level:Village, @bram_home

; A new game starts in cut-scene mode: on the start cell the village's
; tune begins, the intro is noted and the player takes over.
[trigger "the intro"]
uid = 0x4030
level = level:Village
if entered @village_start
do music 0, "music/village.xm"
do set_flag flag:intro_seen, 1, 0
do cutscene 0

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
do talk npc:Hermit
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

; Texts of the story on the map, one of each kind.
[trigger "the notice board"]
uid = 0x400A
level = level:Village
repeatable = 1
if acted @village_board
do story "#BNOTICE\nThe mill is hiring hands for the harvest. Ask Dorn.\nLost: an old key, in the hills. Bring it to Mira."

[trigger "the signpost"]
uid = 0x400B
level = level:Village
repeatable = 1
if acted @village_sign
do story "#SEast: the hills\nWest: the mill"

[trigger "the fountain"]
uid = 0x400C
level = level:Village
repeatable = 1
if acted @village_fountain
do story "The fountain has stood on the square for as long as anyone remembers. Children throw pebbles in it and make wishes; the old men say the water comes from deep under the hills, from the same dark that fills the cave in the east."

[trigger "the cave mouth"]
uid = 0x400D
level = level:Hills
if entered @hills_cave_mouth
do story "#TCold air breathes out of the dark.\nSomething down there is awake."

[trigger "the terminal"]
uid = 0x400E
level = level:Upper
repeatable = 1
if acted @upper_terminal
do story "#CSTATION 7 ONLINE\nCRYSTAL ARRAY: 3 OF 12\nWARNING: SEAL OPEN\n> _"

; The leviathan waits in the lower cave (once: a beaten one stays gone).
[trigger "the leviathan"]
uid = 0x400F
level = level:Lower
do spawn_monster monster:Leviathan, level:Lower, @lower_leviathan

; Touching the idol ends the game (as a lost fight will).
[trigger "the cursed idol"]
uid = 0x4010
level = level:Lower
if acted @lower_idol
do story "#TThe idol's eyes burn red.\nThe cold takes you."
do end_game_0

; The storm kit in the Hills' south-east corner: stepping on the cell hands
; it over and calls the Storm witch one cell south.
[trigger "the storm kit"]
uid = 0x4011
level = level:Hills
if entered @hills_storm_kit
do give_item item:"Storm blade"
do give_item item:"Storm spear"
do give_item item:"Storm hammer"
do give_item item:"Venom wand"
do give_item item:"Spirit wand"
do give_item item:"Thunder wand"
do give_item item:"Storm draught"
do give_item item:"Iron draught"
do spawn_monster monster:"Storm witch", level:Hills, @hills_storm_witch
