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
uid = 0x140E
title = "Bram's lesson"
about = "Bram, the village trainer, showed how a fighter learns."

[quest "The mill wheel"]
uid = 0x1402
title = "Fix the mill wheel"
about = "The miller's wheel stands still: find a new axle."

[quest "Lost sheep"]
uid = 0x1403
title = "Find the lost sheep"
about = "Three sheep ran off into the hills. Bring them home."

[quest "The hermit"]
uid = 0x1404
title = "Visit the hermit"
about = "The hermit on the hill asked to see you again."

[quest "Cave lights"]
uid = 0x1405
title = "Light the cave"
about = "Carry a lamp into the cave and see what moves there."

[quest "The well"]
uid = 0x1406
title = "Clean the well"
about = "Mira's well is choked with leaves and stones."

[quest "Bread for Tobin"]
uid = 0x1407
title = "Bread for Tobin"
about = "Tobin wants fresh bread from the baker by the gate."

[quest "The old road"]
uid = 0x1408
title = "Walk the old road"
about = "Follow the old road east until it ends."

[quest "The lever"]
uid = 0x1409
title = "Pull the lever"
about = "The lever by the square opens something. Find what."

[quest "The bell"]
uid = 0x140A
title = "Ring the chapel bell"
about = "The bell rope broke. Find a new rope."

[quest "Firewood"]
uid = 0x140B
title = "Stack the firewood"
about = "Winter comes: stack wood by every door."

[quest "The letter"]
uid = 0x140C
title = "Deliver the letter"
about = "A letter for the hills' shepherd."

[quest "The fence"]
uid = 0x140D
title = "Mend the fence"
about = "The slime broke the fence by the field."
