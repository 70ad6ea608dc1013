; The regions, in the game's order: the first region's first map's first
; level is where a new game begins (story.txt starts there too).
[region "Greenvale"]
uid = 0x0100
maps = map:Village, map:Overworld

[region "Deepcave"]
uid = 0x0101
maps = map:Cave

; Set when a new game's intro has played.
[flag "intro_seen"]
uid = 0x1330

; Where the cave's portal leads: set when the hero walks in, and valid
; from the start.
[flag "cave_return"]
uid = 0x1301
value = level:Hills
hi = @hills_back

[flag "key_asked"]
uid = 0x1302

[flag "key_returned"]
uid = 0x1303

[flag "amulet_given"]
uid = 0x1304

; Set to 2 once Mira showed the well: her topic stays on offer.
[flag "well_shown"]
uid = 0x1305

; Set once Bram gave his lesson: he trains from then on.
[flag "lesson_taken"]
uid = 0x1306

[quest "The old key"]
uid = 0x1401
title = "Mira's old key"
about = "Mira lost her old key somewhere in the hills east of the village."

; The leviathan's reward flag: beating it reaches the next level.
[flag "leviathan_slain"]
uid = 0x1307

[quest "Bram's lesson"]
uid = 0x1402
title = "Bram's lesson"
about = "Bram, the village trainer, showed how a fighter learns."
